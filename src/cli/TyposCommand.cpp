/*
 * Implements typos list, set and remove on the session's global typo list. All argument counts are
 * checked before the session is asked for the list, so usage errors never reach it. set and remove
 * save the list right after the change. Any std::exception from getting, changing or saving the
 * list is logged and printed, and the command exits 1.
 */
#include "cli/TyposCommand.h"

#include <exception>
#include <ostream>

#include "app/Application.h"
#include "formats/Cp1252.h"
#include "generation/TypoList.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

std::string_view TyposCommand::Details() const {
  return "The typo list is one list for all projects, kept in mistakes.xml in the data folder;\n"
         "changes are saved at once. See doc/mistakes-xml.md.\n"
         "Actions:\n"
         "  list           one line per pair: correct TAB wrong\n"
         "  set FROM TO    the letters FROM are misspelt as TO (changes the pair of FROM, or appends one)\n"
         "  remove FROM    delete the pair of FROM";
}

int TyposCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.empty()) return UsageError(context, "typos needs an ACTION");
  const std::string& action = args[0];
  if (action == "list") {
    if (args.size() != 1) return UsageError(context, "list takes no arguments");
  } else if (action == "set") {
    if (args.size() != 3) return UsageError(context, "set takes FROM and TO");
    // Only set refuses an empty FROM.
    if (args[1].empty()) return UsageError(context, "FROM must not be empty");
  } else if (action == "remove") {
    if (args.size() != 2) return UsageError(context, "remove takes FROM");
  } else {
    return UsageError(context, "unknown action \"" + action + "\"");
  }

  EngineSession& session = context.Session();
  Application& app = session.App();
  try {
    TypoList& list = session.Typos();
    if (action == "list") {
      for (const TypoPair& pair : list.Pairs()) {
        context.Out() << Cp1252ToUtf8(pair.from) << '\t' << Cp1252ToUtf8(pair.to) << '\n';
      }
      return kExitOk;
    }
    // args[1] exists here: list has already returned, and set and remove were checked for at least
    // two arguments.
    const std::string from = Utf8ToCp1252(args[1]);
    if (action == "set") {
      list.Set(from, Utf8ToCp1252(args[2]));
    } else if (!list.Remove(from)) {
      context.PrintError("\"" + from + "\" steht nicht in der Fehlerliste.");
      return kExitFailed;
    }
    session.SaveTypos();
    return kExitOk;
  } catch (const std::exception& error) {
    app.Log().LogError(error);
    context.PrintError(Utf8ToCp1252(error.what()));
    return kExitFailed;
  }
}

}  // namespace pelmora::cli
