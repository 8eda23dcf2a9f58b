#pragma once
// A list of records in the project document (downloaded_pages/page,
// doorway_files/file, doorway_website/file), looked up by @rel_url through an
// index, so that finding one among ten thousand costs no walk over the list.
// Records stay in document order.
//
// Records must be added and removed through this class (their other
// attributes may be set on the element directly); changing the list behind its
// back leaves the index stale.
//
// The keys of the file lists (doorway_files, doorway_website) are paths on the
// site with "/" between folders. Such a list turns a "\" in a key into "/" on
// every lookup and on every key it stores, and rewrites keys of that older
// form when it first reads the list, so that writers and readers that build
// the key either way meet on the same record.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora {

class TXMLElementClass;

// The normal form of a file record's key: "/" between folders.
std::string FileRecordKey(std::string_view relUrl);

enum class RecordKeyForm {
  Exact,     // the key as given (downloaded page addresses)
  SitePath,  // FileRecordKey of the key (file records)
};

class RecordList {
 public:
  // root: the document's root element; the list element (listName) is created
  // on the first addition, as a new child at the end of root.
  RecordList(TXMLElementClass& root, std::string listName, std::string itemName,
             RecordKeyForm keyForm = RecordKeyForm::Exact);

  const std::string& ListName() const { return listName_; }

  // The first record whose @rel_url equals relUrl (both in the list's key
  // form); a record without that attribute, or with an empty one, never
  // matches. nullptr when none.
  TXMLElementClass* Find(std::string_view relUrl);
  // Find, else a new record carrying only that @rel_url, appended.
  TXMLElementClass& FindOrAdd(std::string_view relUrl);
  // A new record appended without looking for an existing one.
  TXMLElementClass& Append(std::string_view relUrl);

  // The records in document order (their keys in the list's key form).
  std::vector<TXMLElementClass*> Records();
  std::size_t Count();

  // Removes and frees one record.
  void Remove(TXMLElementClass& record);
  // Removes and frees every record for which drop returns true, in one pass;
  // drop sees the records in document order.
  void RemoveIf(const std::function<bool(TXMLElementClass&)>& drop);
  // Removes every record (the list element stays).
  void Clear();

 private:
  TXMLElementClass* ListElement();
  TXMLElementClass& EnsureListElement();
  void EnsureIndex();
  void IndexRecord(TXMLElementClass& record);
  void UnindexRecord(TXMLElementClass& record);
  std::string Key(std::string_view relUrl) const;

  TXMLElementClass& root_;
  std::string listName_;
  std::string itemName_;
  RecordKeyForm keyForm_;
  TXMLElementClass* list_ = nullptr;
  bool indexed_ = false;
  // rel_url -> records with that key, in document order.
  std::unordered_map<std::string, std::vector<TXMLElementClass*>> index_;
};

}  // namespace pelmora
