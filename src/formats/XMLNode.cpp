/*
 * Holds the node tree. Each TXMLSubItemsClass owns its nodes through unique_ptr, and each node
 * keeps a back pointer list_ to its list, which gives Parent and lets RemoveAndFree find itself. A
 * list also keeps a search cursor (cursor_ and current_) shared by the Find, NextCharData and text
 * methods: FindElement, FindElementWithAttr and GetText restart at the front, each Next call goes
 * on after the last hit. Clearing and writing walk the tree with explicit work lists, so the depth
 * of nesting is not limited by the call stack.
 */
#include "formats/XMLNode.h"

#include <utility>

#include "formats/XMLError.h"
#include "formats/XMLSave.h"
#include "platform/Translation.h"

namespace pelmora {

// --- TXMLObjectClass -------------------------------------------------------

TXMLElementClass* TXMLObjectClass::Parent() const { return list_ ? list_->Owner() : nullptr; }

// The kind_ tag is checked before the static_cast; any other kind gives nullptr instead of a wrong
// cast.
TXMLElementClass* TXMLObjectClass::AsElement() {
  return kind_ == TXMLNodeKind::Element ? static_cast<TXMLElementClass*>(this) : nullptr;
}
TXMLCharDataClass* TXMLObjectClass::AsCharData() {
  return kind_ == TXMLNodeKind::CharData ? static_cast<TXMLCharDataClass*>(this) : nullptr;
}
TXMLCommentClass* TXMLObjectClass::AsComment() {
  return kind_ == TXMLNodeKind::Comment ? static_cast<TXMLCommentClass*>(this) : nullptr;
}
const TXMLElementClass* TXMLObjectClass::AsElement() const {
  return kind_ == TXMLNodeKind::Element ? static_cast<const TXMLElementClass*>(this) : nullptr;
}
const TXMLCharDataClass* TXMLObjectClass::AsCharData() const {
  return kind_ == TXMLNodeKind::CharData ? static_cast<const TXMLCharDataClass*>(this) : nullptr;
}
const TXMLCommentClass* TXMLObjectClass::AsComment() const {
  return kind_ == TXMLNodeKind::Comment ? static_cast<const TXMLCommentClass*>(this) : nullptr;
}

// Each concrete node kind overrides this; reaching the base version raises EXMLError.
void TXMLObjectClass::WriteToXMLSave(TXMLSave&) const {
  throw EXMLError(Tr("Die Prozedur WriteToXMLSave() darf nicht direkt aufgerufen werden."));
}

void TXMLCommentClass::WriteToXMLSave(TXMLSave& save) const { save.WriteComment(text_); }

void TXMLCharDataClass::WriteToXMLSave(TXMLSave& save) const { save.WriteCharData(text_, isCData_); }

// --- TXMLElementAttrsClass -------------------------------------------------

int TXMLElementAttrsClass::Add(std::string_view name, std::string_view value) {
  // Add never checks for the name, so it can create duplicates; Set and SetRecord replace the
  // first match instead. The return value is the new record's index.
  attrs_.push_back(MakeAttr(name, value));
  return Count() - 1;
}

int TXMLElementAttrsClass::AddRecord(const TXMLElementAttr& attr) {
  attrs_.push_back(attr);
  return Count() - 1;
}

int TXMLElementAttrsClass::IndexOf(std::string_view name) const {
  // Exact-case comparison; with duplicates the first record wins, and -1 means none.
  for (std::size_t i = 0; i < attrs_.size(); ++i)
    if (attrs_[i].Name == name) return static_cast<int>(i);
  return -1;
}

std::string TXMLElementAttrsClass::Get(std::string_view name, std::string_view def) const {
  const int i = IndexOf(name);
  if (i < 0) return std::string(def);
  const std::string& value = attrs_[static_cast<std::size_t>(i)].Value;
  // A present but empty value counts as absent when EmptyIsMissing() says so, and def is returned.
  if (value.empty() && EmptyIsMissing()) return std::string(def);
  return value;
}

void TXMLElementAttrsClass::Set(std::string_view name, std::string_view value) {
  const int i = IndexOf(name);
  if (i < 0)
    Add(name, value);
  else
    attrs_[static_cast<std::size_t>(i)].Value = value;
}

void TXMLElementAttrsClass::SetInt(std::string_view name, std::int64_t value) { Set(name, std::to_string(value)); }

void TXMLElementAttrsClass::SetRecord(const TXMLElementAttr& attr) {
  const int i = IndexOf(attr.Name);
  if (i < 0)
    AddRecord(attr);
  else
    attrs_[static_cast<std::size_t>(i)] = attr;
}

void TXMLElementAttrsClass::Delete(std::string_view name) {
  const int i = IndexOf(name);
  // Only the name is cleared: the record keeps its place, Count stays the same, and IndexOf of
  // that name no longer finds this record.
  if (i >= 0) attrs_[static_cast<std::size_t>(i)].Name.clear();
}

TXMLElementAttr TXMLElementAttrsClass::MakeAttr(std::string_view name, std::string_view value) {
  return TXMLElementAttr{std::string(name), std::string(value)};
}

TXMLElementAttr TXMLElementAttrsClass::MakeDateAttr(std::string_view name, XMLDateTime when) {
  return TXMLElementAttr{std::string(name), FormatXMLDate(false, when)};
}

// --- TXMLSubItemsClass -----------------------------------------------------

TXMLSubItemsClass::~TXMLSubItemsClass() { Clear(); }

void TXMLSubItemsClass::Clear() {
  // Free the subtree breadth-first through one work list: a node is only
  // destroyed once its own children have been moved out, so freeing a chain
  // of a million nested elements never recurses.
  std::vector<std::unique_ptr<TXMLObjectClass>> pending = std::move(nodes_);
  // A moved-from vector is only valid, not surely empty; clear makes it empty before any node is
  // freed.
  nodes_.clear();
  // Resets the search cursor, since the nodes it pointed into are being freed.
  cursor_ = -1;
  current_ = nullptr;
  while (!pending.empty()) {
    std::unique_ptr<TXMLObjectClass> node = std::move(pending.back());
    pending.pop_back();
    // Children are moved out before node is destroyed, so the element's own list is empty and its
    // destructor's Clear has nothing left to do.
    if (TXMLElementClass* element = node->AsElement()) {
      auto& children = element->Items().nodes_;
      for (auto& child : children) pending.push_back(std::move(child));
      children.clear();
    }
  }
}

int TXMLSubItemsClass::AddNode(std::unique_ptr<TXMLObjectClass> node) {
  // Setting list_ first is what lets Parent and RemoveAndFree work for the new node.
  node->list_ = this;
  nodes_.push_back(std::move(node));
  return Count() - 1;
}

int TXMLSubItemsClass::AddElement(std::string_view name) {
  return AddNode(std::make_unique<TXMLElementClass>(std::string(name)));
}

TXMLElementClass& TXMLSubItemsClass::AppendElement(std::string_view name) {
  // AsElement cannot be null for a node just made as an element. The reference stays valid when
  // later nodes are added, since the vector moves only the pointer, not the element.
  return *nodes_[static_cast<std::size_t>(AddElement(name))]->AsElement();
}

int TXMLSubItemsClass::AddCharData(std::string_view text, bool isCData) {
  return AddNode(std::make_unique<TXMLCharDataClass>(std::string(text), isCData));
}

TXMLObjectClass& TXMLSubItemsClass::Item(int index) const {
  if (index < 0 || index >= Count())
    throw EXMLError(Tr("Der angegebene Index ") + std::to_string(index) + Tr(" ist ung\xFCltig."));
  return *nodes_[static_cast<std::size_t>(index)];
}

bool TXMLSubItemsClass::HasElements() const {
  for (const auto& node : nodes_)
    if (node->Kind() == TXMLNodeKind::Element) return true;
  return false;
}

TXMLElementClass* TXMLSubItemsClass::FindNextElement(std::string_view name) {
  const int count = Count();
  // The search starts after the cursor. After a miss the cursor is set to Count, so later Next
  // calls find nothing until a FindElement or GetText resets it.
  for (int i = (cursor_ < -1 ? -1 : cursor_) + 1; i < count; ++i) {
    TXMLElementClass* element = nodes_[static_cast<std::size_t>(i)]->AsElement();
    if (element && element->Name() == name) {
      cursor_ = i;
      current_ = element;
      return element;
    }
  }
  cursor_ = count;
  current_ = nullptr;
  return nullptr;
}

TXMLElementClass* TXMLSubItemsClass::FindElement(std::string_view name) {
  cursor_ = -1;
  return FindNextElement(name);
}

TXMLElementClass* TXMLSubItemsClass::FindNextElementWithAttr(std::string_view name, std::string_view attrName,
                                                             std::string_view value) {
  // Each candidate moves the cursor through FindNextElement: on a hit it rests on the match, after
  // no hit at Count.
  while (TXMLElementClass* element = FindNextElement(name)) {
    const TXMLElementAttrsClass& attrs = element->Attrs();
    const int i = attrs.IndexOf(attrName);
    if (i < 0) continue;
    const std::string& found = attrs.Records()[static_cast<std::size_t>(i)].Value;
    // With EmptyIsMissing() an empty value is skipped, so then a search for "" matches nothing.
    if (found.empty() && EmptyIsMissing()) continue;
    if (found == value) return element;
  }
  return nullptr;
}

TXMLElementClass* TXMLSubItemsClass::FindElementWithAttr(std::string_view name, std::string_view attrName,
                                                         std::string_view value) {
  cursor_ = -1;
  return FindNextElementWithAttr(name, attrName, value);
}

TXMLElementClass& TXMLSubItemsClass::FindOrAddElement(std::string_view name) {
  if (TXMLElementClass* found = FindElement(name)) return *found;
  return AppendElement(name);
}

TXMLElementClass& TXMLSubItemsClass::FindOrAddElementWithAttr(std::string_view name, std::string_view attrName,
                                                              std::string_view value) {
  if (TXMLElementClass* found = FindElementWithAttr(name, attrName, value)) return *found;
  TXMLElementClass& added = AppendElement(name);
  // A new element gets the searched attribute, so a later FindElementWithAttr with the same
  // arguments finds it.
  added.Attrs().Add(attrName, value);
  return added;
}

TXMLCharDataClass* TXMLSubItemsClass::NextCharData() {
  const int count = Count();
  for (int i = (cursor_ < -1 ? -1 : cursor_) + 1; i < count; ++i) {
    if (TXMLCharDataClass* text = nodes_[static_cast<std::size_t>(i)]->AsCharData()) {
      cursor_ = i;
      current_ = text;
      return text;
    }
  }
  cursor_ = count;
  current_ = nullptr;
  return nullptr;
}

std::string TXMLSubItemsClass::NextText(std::string_view def) {
  const TXMLCharDataClass* text = NextCharData();
  if (text == nullptr) return std::string(def);
  // cursor_ is passed by reference, so after the call it rests on the last joined node and the
  // next NextText starts after the whole run.
  std::string joined = JoinedText(cursor_);
  if (joined.empty() && EmptyIsMissing()) return std::string(def);
  return joined;
}

std::string TXMLSubItemsClass::JoinedText(int& index) {
  std::string joined;
  const int count = Count();
  for (; index < count; ++index) {
    TXMLCharDataClass* text = nodes_[static_cast<std::size_t>(index)]->AsCharData();
    if (text == nullptr) break;
    joined += text->Text();
    current_ = text;
  }
  // The loop stops at the first non-text node or the end; stepping back leaves index on the last
  // joined node. For [text "a", CDATA "b", element] from index 0, the result is "ab" and index
  // ends at 1.
  --index;
  return joined;
}

std::string TXMLSubItemsClass::GetText(std::string_view def) {
  cursor_ = -1;
  return NextText(def);
}

std::unique_ptr<TXMLObjectClass> TXMLSubItemsClass::RemoveAt(int index) {
  if (index < 0 || index >= Count())
    throw EXMLError(Tr("Der angegebene Index ") + std::to_string(index) + Tr(" ist ung\xFCltig."));
  auto it = nodes_.begin() + index;
  std::unique_ptr<TXMLObjectClass> node = std::move(*it);
  nodes_.erase(it);
  // A removed node no longer names a list, so its Parent is null and RemoveAndFree on it does
  // nothing.
  node->list_ = nullptr;
  // Keeps the cursor on the same node: with cursor 3, removing index 1 gives 2. Removing the
  // cursor node itself gives 2 as well, so the next search starts at the node that moved into its
  // place.
  if (index <= cursor_) --cursor_;
  // current_ must not point at a node the caller now owns and may free.
  if (current_ == node.get()) current_ = nullptr;
  return node;
}

void TXMLSubItemsClass::WriteAll(TXMLSave& save) const {
  for (const auto& node : nodes_) node->WriteToXMLSave(save);
}

// --- TXMLElementClass ------------------------------------------------------

void TXMLElementClass::RemoveAndFree() {
  // Not being in a list means there is nothing to remove. Once RemoveAt returns, the temporary
  // owner destroys this element, so no member may be used after that call.
  TXMLSubItemsClass* list = List();
  if (!list) return;
  const auto& nodes = list->Nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].get() == this) {
      list->RemoveAt(static_cast<int>(i));  // the returned owner frees this element
      return;
    }
  }
}

void TXMLElementClass::WriteToXMLSave(TXMLSave& save) const {
  // Depth-first walk with an explicit stack of (element, next child) so that
  // deeply nested documents do not exhaust the call stack.
  struct Frame {
    const TXMLElementClass* element;
    std::size_t next;
  };
  std::vector<Frame> stack;
  const auto open = [&](const TXMLElementClass& element) {
    // An element without children is written as one empty tag and never pushed, so it gets no
    // separate end tag.
    const bool empty = element.items_.Count() == 0;
    save.WriteStartTag(element.name_, element.attrs_.Records(), empty);
    if (!empty) stack.push_back({&element, 0});
  };
  open(*this);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const auto& children = top.element->items_.Nodes();
    // All children written: close the element and resume its parent's frame.
    if (top.next == children.size()) {
      save.WriteEndTag(top.element->name_);
      stack.pop_back();
      continue;
    }
    // next is advanced before open, because open may push a frame and make the top reference
    // invalid; top is not used after this line.
    const TXMLObjectClass& child = *children[top.next++];
    if (const TXMLElementClass* element = child.AsElement())
      open(*element);
    else
      child.WriteToXMLSave(save);
  }
}

}  // namespace pelmora
