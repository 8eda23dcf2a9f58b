#pragma once
// Tolerant HTML tag parser: turns a page into a tree of TKvTagInfo nodes.
//
// The parser never rejects a page and never changes it. It records where
// every element, its content and its attributes lie, so that callers can
// rewrite a separate working copy of the page by position (HtmlParserEdit.h)
// and everything the parser did not understand survives byte for byte.
// The content of script and style elements is text up to their own end tag,
// as browsers read it: markup written in a script string makes no nodes.
//
// Positions are 1-based indexes into the parsed text: position p is the
// character text[p - 1]; 0 means "none". The largest position is
// text.size() + 1 (the end of an element that is still open when the text
// ends, and the empty body of a page that has none).
//
// Depth: nesting is unlimited. The scanner keeps its own stack on the heap,
// works in time linear in the length of the text whatever the nesting, and
// trees are destroyed without recursion.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Kind codes; callers compare against these numbers, so they never change.
enum TKvTagKind : std::uint8_t {
  tkOther = 0,  // any other name, also the document node "file"
  tkText = 1,   // text nodes
  tkHtml = 2,
  tkHead = 3,
  tkTitle = 4,
  tkMeta = 5,
  tkBody = 6,
  tkH1 = 7,
  tkH2 = 8,
  tkH3 = 9,
  tkH4 = 10,
  tkH5 = 11,
  // 12 is not used.
  tkP = 13,
  tkBr = 14,
  tkTable = 15,
  tkTh = 16,
  tkTr = 17,
  tkTd = 18,
  tkImg = 19,
  tkA = 20,
};

// The kind of a (lower-case) element name.
TKvTagKind TagKindOfName(std::string_view lowerName);

// One attribute of a start tag.
struct TKvTagOption {
  std::string Name;         // lower-cased
  std::string Value;        // as written, quotes included; without '=' the whole attribute text
  std::int32_t StartPos = 0;  // the separator character just before the attribute text
  std::int32_t EndPos = 0;    // the attribute's last character
};

// One node of the tree. The document node ("file") is owned by the caller;
// every other node is owned by its parent's Children.
struct TKvTagInfo {
  TKvTagInfo() = default;
  TKvTagInfo(const TKvTagInfo&) = delete;
  TKvTagInfo& operator=(const TKvTagInfo&) = delete;
  ~TKvTagInfo();  // frees the subtree without recursion

  std::string Name;  // lower-cased once the element is finished; "text", "file"
  TKvTagKind Kind = tkOther;
  std::vector<TKvTagOption> Options;
  // Element without child elements: its content as written, comments left
  // out. Text node: its text. Otherwise the trailing run that did not become
  // a text node.
  std::string Text;
  std::vector<std::unique_ptr<TKvTagInfo>> Children;
  TKvTagInfo* Parent = nullptr;
  std::int32_t TagStart = 0;      // the '<' of the start tag
  std::int32_t TagEnd = 0;        // where the element ends (normally the '>' of its end tag)
  std::int32_t ContentStart = 0;  // first position after the start tag; 0 for an empty element
  std::int32_t ContentEnd = 0;    // last position of the content; 0 for an empty element

  TKvTagInfo& AddChild(std::unique_ptr<TKvTagInfo> child);
};

// Nodes of finished trees, kept with the buffers of their texts and lists for
// the next parse: a run that parses page after page then allocates almost
// nothing. Owned by whoever parses many pages; not shared between threads.
class TagNodePool {
 public:
  // Takes a whole tree apart into the pool (beyond the pool's limit, nodes
  // are freed).
  void Recycle(std::unique_ptr<TKvTagInfo> tree);
  // A node as if new: empty, kind tkOther, no parent, positions 0.
  std::unique_ptr<TKvTagInfo> Take();

 private:
  static constexpr std::size_t kMostNodesKept = 50000;
  std::vector<std::unique_ptr<TKvTagInfo>> nodes_;
};

// Parses any text. The result is the document node: name "file", kind
// tkOther, spanning 1 .. size. The tree always holds a node of kind tkBody;
// a page without one gets an empty body at size + 1 as the last child of
// the document node.
std::unique_ptr<TKvTagInfo> ParseHtml(std::string_view text);
// The same, taking the nodes from the pool; hand the tree back with Recycle.
std::unique_ptr<TKvTagInfo> ParseHtml(std::string_view text, TagNodePool& pool);

// Releases a tree (or a subtree the caller owns). Trees also free
// themselves when their owner goes out of scope; this names the point.
void FreeTagTree(std::unique_ptr<TKvTagInfo> tree);

}  // namespace pelmora
