/*
 * Turns page records into text. PageFilePath maps a record's rel_fn to a file under the www
 * folder, LoadPageText reads that file, and PageSearchText brings the text into Windows-1252.
 * PageTextCache keeps the lower-cased result for every record until it is cleared.
 */
#include "keywords/PageText.h"

#include "formats/Cp1252.h"
#include "formats/LineEnds.h"
#include "formats/PageCharset.h"
#include "formats/PathHelpers.h"
#include "formats/XMLNode.h"
#include "platform/FileContent.h"
#include "project/Project.h"

namespace pelmora {

std::string LoadPageText(const std::filesystem::path& path) {
  // PageFilePath returns an empty path for an empty rel_fn or one that would leave the folder, so
  // such a record reads as an empty page.
  if (path.empty()) return {};
  const Result<std::string> raw = ReadWholeFile(path);
  return raw ? JoinLinesCrLf(*raw) : std::string();
}

std::string PageSearchText(std::string_view page) {
  if (!IsUtf8Charset(EffectivePageCharset(page))) return std::string(page);
  // One character each, so that lengths count characters, not bytes; "?"
  // separates words like any punctuation.
  return CodePointsToCp1252(DecodePageBytes(page, "utf-8"), "?");
}

std::filesystem::path PageFilePath(const Project& project, std::string_view relFn) {
  const ResolvedPath resolved = ResolveUnderRoot(project.WwwFolder(), relFn);
  if (!resolved || relFn.empty()) return {};
  return resolved.path;
}

const std::vector<CachedPage>& PageTextCache::Pages() {
  if (loaded_) return pages_;
  // Every record gets an entry, an unreadable one with empty text, so the list matches the records
  // one for one.
  for (TXMLElementClass* record : project_.DownloadedPages().Records()) {
    CachedPage page;
    page.relUrl = record->Attrs().Get("rel_url");
    page.lowerText =
        LowerCase(PageSearchText(LoadPageText(PageFilePath(project_, record->Attrs().Get("rel_fn")))));
    pages_.push_back(std::move(page));
  }
  loaded_ = true;
  return pages_;
}

void PageTextCache::Clear() {
  pages_.clear();
  loaded_ = false;
}

}  // namespace pelmora
