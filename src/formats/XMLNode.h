#pragma once
// Nodes of the XML document model: elements, texts and comments in ordered
// child lists. A list owns its nodes; a node knows the list that holds it.
// Names and attribute names are compared exactly (letter case counts).
//
// Deep trees are freed and written without recursion.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/XMLTypes.h"

namespace pelmora {

class TXMLSave;
class TXMLSubItemsClass;
class TXMLElementClass;
class TXMLCharDataClass;
class TXMLCommentClass;

enum class TXMLNodeKind { Object, Comment, CharData, Element };

// Base of all nodes. Not copyable: nodes live in exactly one list.
class TXMLObjectClass {
 public:
  TXMLObjectClass() = default;
  TXMLObjectClass(const TXMLObjectClass&) = delete;
  TXMLObjectClass& operator=(const TXMLObjectClass&) = delete;
  virtual ~TXMLObjectClass() = default;

  TXMLNodeKind Kind() const { return kind_; }
  // The element whose child list holds this node; nullptr at the top level
  // and for a node that is in no list.
  TXMLElementClass* Parent() const;
  // The list that holds this node, or nullptr.
  TXMLSubItemsClass* List() const { return list_; }

  TXMLElementClass* AsElement();
  TXMLCharDataClass* AsCharData();
  TXMLCommentClass* AsComment();
  const TXMLElementClass* AsElement() const;
  const TXMLCharDataClass* AsCharData() const;
  const TXMLCommentClass* AsComment() const;

  // Writes the node. The base version raises EXMLError
  // "Die Prozedur WriteToXMLSave() darf nicht direkt aufgerufen werden.".
  virtual void WriteToXMLSave(TXMLSave& save) const;

 protected:
  explicit TXMLObjectClass(TXMLNodeKind kind) : kind_(kind) {}

 private:
  friend class TXMLSubItemsClass;
  TXMLNodeKind kind_ = TXMLNodeKind::Object;
  TXMLSubItemsClass* list_ = nullptr;
};

class TXMLCommentClass : public TXMLObjectClass {
 public:
  explicit TXMLCommentClass(std::string text = {}) : TXMLObjectClass(TXMLNodeKind::Comment), text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // <!--text-->
  void WriteToXMLSave(TXMLSave& save) const override;

 private:
  std::string text_;
};

class TXMLCharDataClass : public TXMLObjectClass {
 public:
  TXMLCharDataClass(std::string text, bool isCData)
      : TXMLObjectClass(TXMLNodeKind::CharData), text_(std::move(text)), isCData_(isCData) {}
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  bool IsCData() const { return isCData_; }
  void SetIsCData(bool isCData) { isCData_ = isCData; }
  // Nothing for an empty text; a CDATA section (text unchanged) or the
  // escaped text otherwise.
  void WriteToXMLSave(TXMLSave& save) const override;

 private:
  std::string text_;
  bool isCData_ = false;
};

// The attribute list of one element. Names need not be unique: lookups take
// the first entry whose name matches exactly. An entry with an empty name is
// a deleted attribute and is never written.
class TXMLElementAttrsClass {
 public:
  int Count() const { return static_cast<int>(attrs_.size()); }
  const TXMLElementAttrs& Records() const { return attrs_; }
  TXMLElementAttrs& Records() { return attrs_; }

  // Appends, also when the name exists already; returns the new index.
  int Add(std::string_view name, std::string_view value);
  int AddRecord(const TXMLElementAttr& attr);
  // Index of the first entry named exactly so, or -1.
  int IndexOf(std::string_view name) const;
  // Value of the first match; def when there is none, or when EmptyIsMissing
  // is on and the value is empty.
  std::string Get(std::string_view name, std::string_view def = {}) const;
  // Changes the first match, else appends.
  void Set(std::string_view name, std::string_view value);
  void SetInt(std::string_view name, std::int64_t value);
  // Replaces the whole first entry named attr.Name, else appends.
  void SetRecord(const TXMLElementAttr& attr);
  // Empties the name of the first match (the entry stays, unwritten).
  void Delete(std::string_view name);

  static TXMLElementAttr MakeAttr(std::string_view name, std::string_view value);
  // Value "yyyy-mm-dd hh:nn:ss".
  static TXMLElementAttr MakeDateAttr(std::string_view name, XMLDateTime when);

 private:
  TXMLElementAttrs attrs_;
};

// Ordered child list of an element, or the top-level list of a document.
// It carries a cursor shared by all its users: FindElement, GetText,
// FindOrAddElement and FindElementWithAttr reset it and so end any iteration
// in progress over the same list. Name searches skip texts and comments.
class TXMLSubItemsClass {
 public:
  explicit TXMLSubItemsClass(TXMLElementClass* owner = nullptr) : owner_(owner) {}
  TXMLSubItemsClass(const TXMLSubItemsClass&) = delete;
  TXMLSubItemsClass& operator=(const TXMLSubItemsClass&) = delete;
  ~TXMLSubItemsClass();

  TXMLElementClass* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(nodes_.size()); }
  const std::vector<std::unique_ptr<TXMLObjectClass>>& Nodes() const { return nodes_; }

  // Appends a new empty element / a text child; returns its index.
  int AddElement(std::string_view name);
  int AddCharData(std::string_view text, bool isCData);
  // Appends a node (for example one handed out by RemoveAt); returns its index.
  int AddNode(std::unique_ptr<TXMLObjectClass> node);
  // Appends a new empty element and returns it.
  TXMLElementClass& AppendElement(std::string_view name);

  // Raises EXMLError "Der angegebene Index %d ist ung\xFCltig." outside 0..Count-1.
  TXMLObjectClass& Item(int index) const;
  bool HasElements() const;
  // Frees all children; the cursor goes back to -1.
  void Clear();

  int Cursor() const { return cursor_; }
  void SetCursor(int index) { cursor_ = index; }
  // The node found by the last search or step, or nullptr.
  TXMLObjectClass* Current() const { return current_; }

  // Steps the cursor forward from Cursor+1 to the next element named exactly
  // so, which becomes Current. nullptr when none is left (the cursor then
  // stands at Count).
  TXMLElementClass* FindNextElement(std::string_view name);
  // Cursor to -1, then FindNextElement.
  TXMLElementClass* FindElement(std::string_view name);
  // FindNextElement until the element's attribute equals value exactly. An
  // element without the attribute (or, under EmptyIsMissing, with an empty
  // one) never matches, not even value "".
  TXMLElementClass* FindNextElementWithAttr(std::string_view name, std::string_view attrName,
                                            std::string_view value);
  TXMLElementClass* FindElementWithAttr(std::string_view name, std::string_view attrName,
                                        std::string_view value);
  // FindElement, else a new element (the cursor of this list is reset).
  TXMLElementClass& FindOrAddElement(std::string_view name);
  // FindElementWithAttr, else a new element carrying that one attribute.
  TXMLElementClass& FindOrAddElementWithAttr(std::string_view name, std::string_view attrName,
                                             std::string_view value);

  // Steps the cursor forward to the next text child, which becomes Current.
  TXMLCharDataClass* NextCharData();
  // Text of NextCharData joined with the text children that directly follow
  // it (a text split over several CDATA sections, or text next to CDATA, is
  // one value); the cursor stands on the last of them. def when there is
  // none, or when EmptyIsMissing is on and the text is empty.
  std::string NextText(std::string_view def = {});
  // Cursor to -1, then NextText: the first text child, i.e. an element's content.
  std::string GetText(std::string_view def = {});

  // Hands the child out of the list without freeing it. When index <= Cursor
  // the cursor moves back by one, so that FindNextElement continues with the
  // child that moved into the freed place. Raises EXMLError on a bad index.
  std::unique_ptr<TXMLObjectClass> RemoveAt(int index);

  // Writes every child in order.
  void WriteAll(TXMLSave& save) const;

 private:
  // Joins the texts of the run of text children that starts at index;
  // index ends on the last of them, which becomes Current.
  std::string JoinedText(int& index);

  TXMLElementClass* owner_;
  std::vector<std::unique_ptr<TXMLObjectClass>> nodes_;
  int cursor_ = -1;
  TXMLObjectClass* current_ = nullptr;
};

class TXMLElementClass : public TXMLObjectClass {
 public:
  explicit TXMLElementClass(std::string name)
      : TXMLObjectClass(TXMLNodeKind::Element), name_(std::move(name)), items_(this) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TXMLElementAttrsClass& Attrs() { return attrs_; }
  const TXMLElementAttrsClass& Attrs() const { return attrs_; }
  TXMLSubItemsClass& Items() { return items_; }
  const TXMLSubItemsClass& Items() const { return items_; }

  // Removes this element from the list that holds it and frees it; the
  // object is gone afterwards. Does nothing for an element in no list.
  void RemoveAndFree();

  // Start tag (an empty-element tag when there are no children), the
  // children, and the end tag; the subtree is walked without recursion.
  void WriteToXMLSave(TXMLSave& save) const override;

 private:
  std::string name_;
  TXMLElementAttrsClass attrs_;
  TXMLSubItemsClass items_;
};

}  // namespace pelmora
