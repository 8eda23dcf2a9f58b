#include "cli/PagesCommand.h"

#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "formats/PageCharset.h"
#include "formats/XMLNode.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {
namespace {

// One page per line: a field's own line breaks and TABs become blanks.
std::string OneLine(std::string value) {
  for (char& c : value)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return value;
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
  std::string text;  // UTF-8
  for (TXMLElementClass* page : store->Current().DownloadedPages().Records()) {
    const auto& attributes = page->Attrs();
    text += Cp1252ToUtf8(OneLine(attributes.Get("rel_url"))) + '\t';
    text += Cp1252ToUtf8(OneLine(attributes.Get("rel_fn"))) + '\t';
    // The characters a title keeps as references are shown as such.
    text += StoredTitleToUtf8(OneLine(attributes.Get("title"))) + '\n';
  }
  context.Out() << text;
  return kExitOk;
}

}  // namespace pelmora::cli
