#include "cli/PagesCommand.h"

#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "formats/XMLNode.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {
namespace {

// One page per line: a title's own line breaks and TABs become blanks.
void AppendField(std::string& line, const std::string& value) {
  for (const char c : value) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

std::string_view PagesCommand::Details() const {
  return "Prints one line per downloaded page, in the order they were stored:\n"
         "rel_url TAB rel_fn TAB title (rel_fn below the project's www folder, with \"\\\").";
}

int PagesCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  if (auto problem = Arguments().Required("project NAME", &name).Parse(args))
    return UsageError(context, *problem);
  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  std::string text;
  for (TXMLElementClass* page : store->Current().DownloadedPages().Records()) {
    const auto& attributes = page->Attrs();
    AppendField(text, attributes.Get("rel_url"));
    text += '\t';
    AppendField(text, attributes.Get("rel_fn"));
    text += '\t';
    AppendField(text, attributes.Get("title"));
    text += '\n';
  }
  context.Out() << Cp1252ToUtf8(text);
  return kExitOk;
}

}  // namespace pelmora::cli
