/*
 * Adds to the keyword list every keyword named in a "keywords" meta tag of the project's
 * downloaded pages. HarvestMetaKeywords loads each page record's file and parses it into a tag
 * tree. HarvestTree then cuts each meta tag's content with MetaKeywordPieces and adds each piece
 * with the page's rel_url. The progress window and the cancel flag are reset when the walk ends.
 */
#include "keywords/MetaKeywordHarvest.h"

#include <algorithm>

#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "app/ProgressWindow.h"
#include "formats/Cp1252.h"
#include "formats/HtmlParserUnit.h"
#include "formats/PageCharset.h"
#include "formats/TextHelpers.h"
#include "formats/XMLNode.h"
#include "keywords/BestPage.h"
#include "keywords/KeywordList.h"
#include "keywords/PageText.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Walks depth first on an explicit stack. A matching meta tag's children are not visited, because
// its content attribute already carries the keywords.
void HarvestTree(const TKvTagInfo& root, KeywordList& list, const std::string& relUrl, const std::string& charset) {
  std::vector<const TKvTagInfo*> stack{&root};
  while (!stack.empty()) {
    const TKvTagInfo* node = stack.back();
    stack.pop_back();
    if (node->Kind == tkMeta && SameTextNoCase(GetTagOptionValue(*node, "name", ""), "keywords")) {
      // Read as the page's title is: by the page's charset, "&nbsp;" as a
      // blank that keeps words apart, references as their characters.
      const std::string content = DecodePageText(TrimControl(GetTagOptionValue(*node, "content", "")), charset);
      for (const std::string& piece : MetaKeywordPieces(content)) {
        list.AddOrUpdateKeyword(piece, relUrl, true, false);
      }
      continue;
    }
    // Children in reverse, so that they come off the stack in document order.
    for (auto child = node->Children.rbegin(); child != node->Children.rend(); ++child) stack.push_back(child->get());
  }
}

}  // namespace

std::vector<std::string> MetaKeywordPieces(std::string_view content) {
  std::vector<std::string> pieces;
  if (content.empty()) return pieces;
  std::size_t start = 0;
  // Running up to and including the end lets the piece after the last separator be read; an empty
  // piece, as after a trailing ",", is dropped. "a, b;;c" gives a, b and c.
  while (start <= content.size()) {
    std::size_t end = content.find_first_of(",;", start);
    if (end == std::string_view::npos) end = content.size();
    std::string piece = TrimControl(content.substr(start, end - start));
    if (!piece.empty()) {
      std::replace_if(piece.begin(), piece.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
      ReplaceAllText(piece, "  ", " ");
      pieces.push_back(std::move(piece));
    }
    start = end + 1;
  }
  return pieces;
}

std::size_t HarvestMetaKeywords(KeywordList& list, const BestPageEnvironment& env) {
  // Cleared first so that a cancel left over from an earlier task does not stop this walk at its
  // first page.
  env.flags.CancelRequested = false;
  const std::size_t countBefore = list.Count();
  env.log.LogLine(Tr("Die \"keywords\" der Website werden eingef\xFCgt..."), {.NewParagraph = true, .BlankAfter = true});
  Project& project = list.OwnerProject();
  const std::vector<TXMLElementClass*> records = project.DownloadedPages().Records();
  ProgressWindow& progress = env.progress;
  progress.SetText("");
  progress.SetMaximum(static_cast<int>(records.size()));
  progress.SetPosition(0);
  progress.ShowBar(true);
  progress.Show();
  // Hides the window and clears the flag on every way out of the function, a cancel or an
  // exception included.
  struct EndOfHarvest {
    ProgressWindow& progress;
    ProgramFlags& flags;
    ~EndOfHarvest() {
      progress.Hide();
      flags.CancelRequested = false;
    }
  } end{progress, env.flags};
  TagNodePool treeNodes;  // page after page, the parse reuses the nodes of the one before
  for (TXMLElementClass* record : records) {
    const std::string text = LoadPageText(PageFilePath(project, record->Attrs().Get("rel_fn")));
    // An unreadable or empty page adds nothing but still moves the bar on.
    if (!text.empty()) {
      std::unique_ptr<TKvTagInfo> tree = ParseHtml(text, treeNodes);
      HarvestTree(*tree, list, record->Attrs().Get("rel_url"), EffectivePageCharset(text));
      treeNodes.Recycle(std::move(tree));
    }
    progress.Advance();
    // Lets a click on Cancel be handled between pages. Because the flag is checked only after
    // this, a cancel takes effect once the current page is done.
    env.ui.ProcessPendingEvents();
    if (env.flags.CancelRequested) break;
  }
  // This is the growth in the list's size, not the number of pieces read.
  const std::size_t added = list.Count() - countBefore;
  env.log.LogLine(std::to_string(added) + Tr(" neue Schlagw\xF6rter wurden eingef\xFCgt."),
                  {.NewParagraph = true, .BlankAfter = true});
  return added;
}

}  // namespace pelmora
