#pragma once
// An XML document in memory: prolog and the top-level node list, read from
// and written to files. Files declared as UTF-8 (the default) are converted
// to and from Windows-1252 at the file boundary.
//
// Typical use:
//   TXMLFile doc(path);                       // or TXMLFile doc; doc.LoadFromFile(path);
//   auto& root = doc.Items().FindOrAddElement("qnl");
//   auto& opts = root.Items().FindOrAddElement("options");
//   std::string url = opts.Items().FindOrAddElement("website").Attrs().Get("url");
//   doc.SaveToFile(path);

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/XMLNode.h"
#include "formats/XMLParser.h"
#include "formats/XMLTypes.h"

namespace pelmora {

class TXMLFile {
 public:
  // An empty document.
  TXMLFile();
  // An empty document, then LoadFromFile(path) unless the path is empty.
  explicit TXMLFile(const std::filesystem::path& path);
  TXMLFile(const TXMLFile&) = delete;
  TXMLFile& operator=(const TXMLFile&) = delete;

  // Declaration "1.0", UTF-8, not standalone; no doctype, style sheets,
  // instructions or items.
  void Clear();

  // Clears the document and builds it from the file. Reader errors raise
  // EXMLError and keep what was built up to then; a file that cannot be
  // opened raises std::filesystem::filesystem_error. Sets LoadTimeMs.
  void LoadFromFile(const std::filesystem::path& path);
  // The same from text in memory (file bytes, not yet converted).
  void LoadFromText(std::string_view text);
  void LoadFromStream(std::istream& input);

  // What the loads ask of the reader (TXMLParser::MaxDepth and
  // RequireWholeDocument); the defaults read as tolerantly as ever.
  int MaxDepth = TXMLParser::kDefaultMaxDepth;
  bool RequireWholeDocument = false;

  // Declaration, instructions and all top-level nodes. The doctype and the
  // style sheets are not written. SaveToFile replaces the file atomically; a
  // failure raises std::filesystem::filesystem_error and keeps the old file.
  void SaveToFile(const std::filesystem::path& path) const;
  std::string SaveToText() const;

  std::int64_t LoadTimeMs() const { return loadTimeMs_; }
  TXMLDeclaration& Declaration() { return declaration_; }
  const TXMLDeclaration& Declaration() const { return declaration_; }
  TXMLDoctype& Doctype() { return doctype_; }
  std::vector<TXMLStyleSheet>& StyleSheets() { return styleSheets_; }
  // Processing instructions of the prolog, in order.
  std::vector<TXMLElement>& Instructions() { return instructions_; }
  const std::vector<TXMLElement>& Instructions() const { return instructions_; }
  TXMLSubItemsClass& Items() { return items_; }
  const TXMLSubItemsClass& Items() const { return items_; }

 private:
  template <typename Feed>
  void Load(Feed&& feed);

  std::int64_t loadTimeMs_ = 0;
  TXMLDeclaration declaration_;
  TXMLDoctype doctype_;
  std::vector<TXMLStyleSheet> styleSheets_;
  std::vector<TXMLElement> instructions_;
  TXMLSubItemsClass items_;
};

}  // namespace pelmora
