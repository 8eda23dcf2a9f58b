/*
 * Keeps one list element under the root and a hash index from @rel_url to its item elements. The
 * list element pointer and the index are found or built lazily, on first use (ListElement,
 * EnsureIndex). Append and Remove keep the index in step, while RemoveIf only marks it stale, so
 * the next lookup rebuilds it. In SitePath lists, backslashes become slashes in lookup keys and
 * stored keys, and, on a rebuild, in the records already present.
 */
#include "project/RecordList.h"

#include <algorithm>
#include <memory>

#include "formats/XMLNode.h"

namespace pelmora {
namespace {

constexpr std::string_view kKey = "rel_url";

// The key as the record list matches it: present and not empty.
const std::string* KeyOf(const TXMLElementClass& record) {
  const int index = record.Attrs().IndexOf(kKey);
  if (index < 0) return nullptr;
  const std::string& value = record.Attrs().Records()[static_cast<std::size_t>(index)].Value;
  // Returning nullptr for an empty value keeps such records out of the index, so a record with
  // rel_url="" is never found.
  return value.empty() ? nullptr : &value;
}

}  // namespace

std::string FileRecordKey(std::string_view relUrl) {
  std::string key(relUrl);
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

RecordList::RecordList(TXMLElementClass& root, std::string listName, std::string itemName, RecordKeyForm keyForm)
    : root_(root), listName_(std::move(listName)), itemName_(std::move(itemName)), keyForm_(keyForm) {}

std::string RecordList::Key(std::string_view relUrl) const {
  return keyForm_ == RecordKeyForm::SitePath ? FileRecordKey(relUrl) : std::string(relUrl);
}

TXMLElementClass* RecordList::ListElement() {
  // The first child named listName_ is cached for good; a second element of that name is never
  // read.
  if (list_ == nullptr) {
    for (const auto& node : root_.Items().Nodes()) {
      TXMLElementClass* element = node->AsElement();
      if (element != nullptr && element->Name() == listName_) {
        list_ = element;
        break;
      }
    }
  }
  return list_;
}

TXMLElementClass& RecordList::EnsureListElement() {
  if (ListElement() == nullptr) list_ = &root_.Items().AppendElement(listName_);
  return *list_;
}

void RecordList::IndexRecord(TXMLElementClass& record) {
  // Several records may share a key; they are pushed in the order they are indexed, which is
  // document order, and Find returns the first.
  if (const std::string* key = KeyOf(record)) index_[*key].push_back(&record);
}

void RecordList::UnindexRecord(TXMLElementClass& record) {
  const std::string* key = KeyOf(record);
  if (key == nullptr) return;
  const auto found = index_.find(*key);
  if (found == index_.end()) return;
  auto& records = found->second;
  records.erase(std::remove(records.begin(), records.end(), &record), records.end());
  // Dropping a key whose vector became empty means the map holds no empty vectors, which lets Find
  // call front() without a check.
  if (records.empty()) index_.erase(found);
}

void RecordList::EnsureIndex() {
  if (indexed_) return;
  index_.clear();
  if (TXMLElementClass* list = ListElement()) {
    for (const auto& node : list->Items().Nodes()) {
      TXMLElementClass* element = node->AsElement();
      if (element == nullptr || element->Name() != itemName_) continue;
      if (keyForm_ == RecordKeyForm::SitePath) {
        const std::string* key = KeyOf(*element);
        // The attribute is rewritten in the document itself, for example "img\a.png" becomes
        // "img/a.png", so the next write stores the normal form.
        if (key != nullptr && key->find('\\') != std::string::npos) element->Attrs().Set(kKey, FileRecordKey(*key));
      }
      IndexRecord(*element);
    }
  }
  indexed_ = true;
}

TXMLElementClass* RecordList::Find(std::string_view relUrl) {
  // An empty key can never match, because KeyOf leaves empty keys out of the index, so the rebuild
  // is skipped.
  if (relUrl.empty()) return nullptr;
  EnsureIndex();
  const auto found = index_.find(Key(relUrl));
  return found == index_.end() ? nullptr : found->second.front();
}

TXMLElementClass& RecordList::FindOrAdd(std::string_view relUrl) {
  if (TXMLElementClass* record = Find(relUrl)) return *record;
  return Append(relUrl);
}

TXMLElementClass& RecordList::Append(std::string_view relUrl) {
  EnsureIndex();
  // The record goes to the end of the list, so pushing it to the back of its key's vector keeps
  // that vector in document order.
  TXMLElementClass& record = EnsureListElement().Items().AppendElement(itemName_);
  record.Attrs().Set(kKey, Key(relUrl));
  IndexRecord(record);
  return record;
}

std::vector<TXMLElementClass*> RecordList::Records() {
  EnsureIndex();  // brings keys of the older form into the list's form
  std::vector<TXMLElementClass*> records;
  if (TXMLElementClass* list = ListElement()) {
    records.reserve(static_cast<std::size_t>(list->Items().Count()));
    for (const auto& node : list->Items().Nodes()) {
      TXMLElementClass* element = node->AsElement();
      if (element != nullptr && element->Name() == itemName_) records.push_back(element);
    }
  }
  return records;
}

// Count walks the whole list on every call.
std::size_t RecordList::Count() { return Records().size(); }

void RecordList::Remove(TXMLElementClass& record) {
  EnsureIndex();
  // Unindexing has to come before the free, because KeyOf reads the record's attribute to find its
  // entry.
  UnindexRecord(record);
  record.RemoveAndFree();
}

void RecordList::RemoveIf(const std::function<bool(TXMLElementClass&)>& drop) {
  TXMLElementClass* list = ListElement();
  if (list == nullptr) return;
  // Taking every node off the end and putting the kept ones back keeps the
  // pass linear, however many records go.
  auto& items = list->Items();
  std::vector<std::unique_ptr<TXMLObjectClass>> nodes;
  nodes.reserve(static_cast<std::size_t>(items.Count()));
  while (items.Count() > 0) nodes.push_back(items.RemoveAt(items.Count() - 1));
  // Nodes were taken off from the end, so reversing restores document order before drop sees them.
  std::reverse(nodes.begin(), nodes.end());
  for (auto& node : nodes) {
    TXMLElementClass* element = node->AsElement();
    // Nodes that are not items of this list are always put back; the dropped ones are freed when
    // nodes goes out of scope.
    if (element != nullptr && element->Name() == itemName_ && drop(*element)) continue;
    items.AddNode(std::move(node));
  }
  items.SetCursor(-1);
  // The index still holds pointers to freed records, so it is marked stale and rebuilt on the next
  // lookup.
  indexed_ = false;
}

void RecordList::Clear() {
  // Only the list's items are removed; the list element itself stays, and list_ stays valid.
  RemoveIf([](TXMLElementClass&) { return true; });
}

}  // namespace pelmora
