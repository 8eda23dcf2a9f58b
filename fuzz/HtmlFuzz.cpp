// Any bytes: the tag parser builds a well-formed tree that agrees with the
// plain recursive scanner (also when it reuses the nodes of an earlier tree), and position-based edits made in ascending order
// produce exactly the text that splicing the original would.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/formats/HtmlReferenceScanner.h"
#include "formats/HtmlParserUnit.h"

namespace {

using pelmora::TKvTagInfo;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Walks the tree without recursion, unlike the reference scanner. Children are pushed in reverse
// so they pop in document order, giving a preorder list.
std::vector<const TKvTagInfo*> AllNodes(const TKvTagInfo& root) {
  std::vector<const TKvTagInfo*> nodes;
  std::vector<const TKvTagInfo*> stack{&root};
  while (!stack.empty()) {
    const TKvTagInfo* node = stack.back();
    stack.pop_back();
    nodes.push_back(node);
    for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it) stack.push_back(it->get());
  }
  return nodes;
}

// The root is a parentless node named "file", every child points back to its parent, and every
// position lies in 0..n+1. At least one body node must exist for any input, including empty input.
void CheckInvariants(const TKvTagInfo& root, std::int32_t n) {
  Check(root.Parent == nullptr && root.Name == "file");
  bool body = false;
  // Positions are 1-based, so n+1 is one past the last byte and 0 stays allowed.
  auto inText = [n](std::int32_t p) { return p >= 0 && p <= n + 1; };
  for (const TKvTagInfo* node : AllNodes(root)) {
    body = body || node->Kind == pelmora::tkBody;
    for (const auto& child : node->Children) Check(child->Parent == node);
    Check(inText(node->TagStart) && inText(node->TagEnd) && inText(node->ContentStart) && inText(node->ContentEnd));
    for (const auto& option : node->Options) Check(inText(option.StartPos) && inText(option.EndPos));
  }
  Check(body);
}

// One edit in tree positions: `count` characters from `start` give way to `text`.
struct Edit {
  const TKvTagInfo* node;
  int kind;  // 0 content, 1 attribute, 2 new tag
  std::int32_t start;
  std::int32_t count;
  std::string text;
  std::string name;
};

void CheckEdits(const std::string& page, const TKvTagInfo& root, const std::string& filler) {
  const auto n = static_cast<std::int32_t>(page.size());
  std::vector<Edit> edits;
  for (const TKvTagInfo* node : AllNodes(root)) {
    // Picks one edit kind per node from its start and name length, so a given input always yields
    // the same edits; for example, start 2 with name "p" gives (62+1)%3 = 0, a content edit.
    const std::size_t pick = (static_cast<std::size_t>(node->TagStart) * 31u + node->Name.size()) % 3;
    if (pick == 0 && node->Children.empty() && node->ContentStart > 0 && node->ContentEnd <= n &&
        node->ContentEnd >= node->ContentStart - 1) {
      edits.push_back({node, 0, node->ContentStart, node->ContentEnd - node->ContentStart + 1, filler, ""});
    } else if (pick == 1 && node->Parent != nullptr) {
      const std::string name = node->Options.empty() ? "alt" : node->Options.front().Name;
      const std::string attribute = name + "=\"" + filler + "\"";
      const pelmora::TKvTagOption found = pelmora::FindTagOption(*node, name);
      // An EndPos of 0 means the attribute is absent; otherwise it is replaced from StartPos+1
      // over EndPos-StartPos bytes.
      if (found.EndPos != 0) {
        if (found.StartPos >= 0 && found.EndPos <= n)
          edits.push_back({node, 1, found.StartPos + 1, found.EndPos - found.StartPos, attribute, name});
      } else {
        // A new attribute goes just before the tag's closing position, taken from ContentStart-1
        // or, without content, from TagEnd.
        const std::int32_t close = node->ContentStart != 0 ? node->ContentStart - 1 : node->TagEnd;
        if (close >= 1 && close <= n) edits.push_back({node, 1, close, 0, " " + attribute, name});
      }
    } else if (pick == 2 && node->TagStart >= 1 && node->TagStart <= n + 1) {
      edits.push_back({node, 2, node->TagStart, 0, filler.empty() ? "<i />" : "<i>" + filler + "</i>", ""});
    }
  }
  // A stable sort keeps traversal order for equal starts, so the first edit at a position is
  // applied and later ones are skipped as overlapping.
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });

  std::string work = page;
  std::int32_t offset = 0;
  std::string expected;
  std::int32_t copied = 1;  // next original position not yet in `expected`
  for (const Edit& e : edits) {
    if (e.start < copied) continue;  // would overlap an earlier edit
    // Builds the expected text by splicing the untouched page between edits; copied-1 turns the
    // 1-based position into a string index.
    expected.append(page, static_cast<std::size_t>(copied - 1), static_cast<std::size_t>(e.start - copied));
    expected += e.text;
    copied = e.start + e.count;
    switch (e.kind) {
      // The tree edits take positions from the original page and shift them by offset, which each
      // call grows by the length it added.
      case 0: pelmora::ReplaceTagContent(*e.node, work, offset, e.text); break;
      case 1: pelmora::SetTagOption(*e.node, work, offset, e.name, filler); break;
      default: pelmora::InsertTag(work, offset, e.start, "i", {}, filler, false, false); break;
    }
  }
  expected.append(page, static_cast<std::size_t>(copied - 1), std::string::npos);
  Check(work == expected);
  // Afterwards offset must equal the net growth of the text.
  Check(offset == static_cast<std::int32_t>(work.size()) - n);

  // Positions outside the text must be harmless.
  std::string other = page;
  std::int32_t d = 0;
  pelmora::InsertTag(other, d, n + 7, "br", {}, "", true, true);
  pelmora::InsertTag(other, d, -3, "br", {{"a", filler, 0, 0}}, "", false, false);
  // The node positions refer to the original page while other has already changed, so these calls
  // only need to end normally.
  for (const TKvTagInfo* node : AllNodes(root)) {
    pelmora::ReplaceTagContent(*node, other, d, filler);
    pelmora::SetTagOption(*node, other, d, "x", filler);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  auto tree = pelmora::ParseHtml(page);
  const auto n = static_cast<std::int32_t>(size);
  CheckInvariants(*tree, n);
  // The plain scanner recurses per element; keep it to moderate sizes.
  if (size <= 8192) {
    const auto expected = pelmora::html_reference::ReferenceParse(page);
    // Both trees must dump identically, nesting and positions included.
    Check(pelmora::html_reference::DumpTagTree(*tree) == pelmora::html_reference::DumpTagTree(*expected));
  }
  // The filler is the page's first up to six bytes, so edit text can also hold quotes or angle
  // brackets from the input.
  CheckEdits(page, *tree, page.substr(0, std::min<std::size_t>(size, 6)));
  // Parsing again with the nodes of this tree recycled gives the same tree.
  const std::string dump = pelmora::html_reference::DumpTagTree(*tree);
  pelmora::TagNodePool pool;
  pool.Recycle(std::move(tree));
  auto again = pelmora::ParseHtml(page, pool);
  CheckInvariants(*again, n);
  Check(pelmora::html_reference::DumpTagTree(*again) == dump);
  pool.Recycle(std::move(again));

  const std::string encoded = pelmora::EncodeHtmlText(page);
  // Encoded text must be pure ASCII and free of the four characters that break markup or attribute
  // values.
  for (const char c : encoded) Check(static_cast<unsigned char>(c) < 128 && c != '<' && c != '>' && c != '"' && c != '\'');
  // The result is discarded; decoding only has to end normally.
  pelmora::DecodeHtmlEntities(page);
  return 0;
}
