#include "cli/LinksCommand.h"

#include <charconv>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/KeywordCommandSupport.h"
#include "formats/Cp1252.h"
#include "generation/ExternalLinks.h"

namespace pelmora::cli {
namespace {

std::optional<long long> ParseNumber(const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view LinksCommand::Details() const {
  return "Every \"%link_extern%\" in a doorway page text takes the next link that still has uses\n"
         "left in the generation run, going round the list.\n"
         "Actions:\n"
         "  list                       one line per link: index TAB address TAB text TAB maximum uses\n"
         "  add URL [TEXT] [--max N]   append a link (N from 0 to 999, default 20)\n"
         "  remove INDEX               delete the link at INDEX (as list shows it, from 1)";
}

int LinksCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() < 2) return UsageError(context, "links needs a project NAME and an ACTION");
  const std::string& action = args[1];
  std::vector<std::string> words;
  int max = kDefaultExternalLinkMax;
  std::size_t removeIndex = 0;
  if (action == "list") {
    if (args.size() != 2) return UsageError(context, "list takes no arguments");
  } else if (action == "add") {
    std::string url;
    std::optional<std::string> text;
    if (auto problem = Arguments()
                           .Required("URL", &url)
                           .Optional("TEXT", &text)
                           .Option("--max", "N",
                                   [&max](const std::string& value) -> std::optional<std::string> {
                                     const auto number = ParseNumber(value);
                                     if (!number || *number < 0 || *number > 999)
                                       return "--max needs a number from 0 to 999";
                                     max = static_cast<int>(*number);
                                     return std::nullopt;
                                   })
                           .Parse(args, 2))
      return UsageError(context, *problem);
    words.push_back(url);
    if (text) words.push_back(*text);
  } else if (action == "remove") {
    const auto value = args.size() == 3 ? ParseNumber(args[2]) : std::nullopt;
    if (!value || *value < 1) return UsageError(context, "remove takes an INDEX from 1");
    removeIndex = static_cast<std::size_t>(*value - 1);
  } else {
    return UsageError(context, "unknown action \"" + action + "\"");
  }

  OpenKeywordProject opened(context, args[0]);
  if (!opened.Ok()) return kExitFailed;
  Project& project = opened.CurrentProject();
  if (action == "list") {
    std::size_t index = 0;
    for (const ExternalLink& link : project.links) {
      context.Out() << ++index << '\t' << Cp1252ToUtf8(link.url) << '\t' << Cp1252ToUtf8(link.label) << '\t'
                    << ExternalLinkMax(link) << '\n';
    }
    return kExitOk;
  }
  if (action == "add") {
    const std::string url = Utf8ToCp1252(words[0]);
    const std::string text = words.size() > 1 ? Utf8ToCp1252(words[1]) : url;
    if (!AddExternalLink(project, url, text, max)) {
      context.PrintError("Die Adresse \"" + url + "\" ist unvollst\xE4ndig.");
      return kExitFailed;
    }
    return opened.Save();
  }
  if (removeIndex >= project.links.size()) {
    context.PrintError("Es gibt keinen Link Nummer " + std::to_string(removeIndex + 1) + ".");
    return kExitFailed;
  }
  RemoveExternalLink(project, removeIndex);
  return opened.Save();
}

}  // namespace pelmora::cli
