/*
 * Keeps the open project in memory beside the document tree it was read from, and records
 * downloaded pages in that tree. Placeholder lists are matched by name without regard to letter
 * case, and hold no empty values. The Project owns the TXMLFile and builds each RecordList over
 * Root() on its first use. ReplaceDocument drops those lists before swapping the tree, and they
 * are built again on their next use. RecordDownloadedPage works out @rel_url and @rel_fn and
 * writes them through DownloadedPages; RebuildPageIndex reads the same records back into the page
 * index.
 */
#include "project/Project.h"

#include <algorithm>

#include "formats/Cp1252.h"
#include "formats/PageCharset.h"
#include "formats/PathHelpers.h"
#include "formats/XMLNode.h"
#include "platform/Translation.h"

namespace pelmora {

void SetPlaceholderValue(std::vector<TemplatePlaceholder>& placeholders, std::string_view name,
                         std::string_view value) {
  auto same = [name](const TemplatePlaceholder& p) { return SameTextNoCase(p.name, name); };
  auto it = std::find_if(placeholders.begin(), placeholders.end(), same);
  // An empty value means removal, and removing a name that is absent does nothing. Because this
  // function never adds a second entry for a name, at most one entry can match.
  if (value.empty()) {
    if (it != placeholders.end()) placeholders.erase(it);
  } else if (it != placeholders.end()) {
    it->value = std::string(value);
  } else {
    // New names go at the end, so the list keeps the order in which names were first set.
    placeholders.push_back({std::string(name), std::string(value)});
  }
}

// Empty cannot be told apart from absent here; that is harmless because SetPlaceholderValue never
// stores an empty value.
std::string PlaceholderValue(const std::vector<TemplatePlaceholder>& placeholders, std::string_view name) {
  for (const TemplatePlaceholder& placeholder : placeholders) {
    if (SameTextNoCase(placeholder.name, name)) return placeholder.value;
  }
  return {};
}

void KeywordEntry::SetPlaceholder(std::string_view name, std::string_view value) {
  SetPlaceholderValue(placeholders, name, value);
}

// The pointer goes into the vector, so a later SetPlaceholder that appends or erases can make it
// invalid.
const TemplatePlaceholder* KeywordEntry::FindPlaceholder(std::string_view name) const {
  for (const TemplatePlaceholder& placeholder : placeholders) {
    if (SameTextNoCase(placeholder.name, name)) return &placeholder;
  }
  return nullptr;
}

std::string_view ProjectLabelText(ProjectLabel label) {
  return label == ProjectLabel::Exists ? Tr("(Projekt existiert bereits.)")
                                       : Tr("(Ein neues Projekt wird erstellt.)");
}

Project::Project() : document_(std::make_unique<TXMLFile>()) {}

// Example: counter 3 and group ids 2 and 7 give highest 7, so the counter becomes 8 and 8 is
// returned. The counter moves on even if no group is added, so two calls never return the same
// number.
int Project::NewGroupId() {
  int highest = groupCounter;
  for (const TextGroup& group : groups) highest = std::max(highest, group.id);
  groupCounter = highest + 1;
  return groupCounter;
}

// An empty document gets its root element here, so every path below can rely on a root existing.
TXMLElementClass& Project::Root() { return document_->Items().FindOrAddElement(kProjectRootName); }

void Project::ReplaceDocument(std::unique_ptr<TXMLFile> document) {
  // The record lists were built over the old root, so they are reset before the tree is replaced.
  downloadedPages_.reset();
  doorwayFiles_.reset();
  doorwayWebsite_.reset();
  document_ = std::move(document);
}

RecordList& Project::Records(std::unique_ptr<RecordList>& slot, const char* listName, const char* itemName,
                             RecordKeyForm keyForm) {
  // The list is created on the first call only; later calls return it as it is and ignore the
  // other arguments.
  if (!slot) slot = std::make_unique<RecordList>(Root(), listName, itemName, keyForm);
  return *slot;
}

RecordList& Project::DownloadedPages() {
  return Records(downloadedPages_, "downloaded_pages", "page", RecordKeyForm::Exact);
}
RecordList& Project::DoorwayFiles() { return Records(doorwayFiles_, "doorway_files", "file", RecordKeyForm::SitePath); }
RecordList& Project::DoorwayWebsite() {
  return Records(doorwayWebsite_, "doorway_website", "file", RecordKeyForm::SitePath);
}

// Example: "dir/?x=1" with "index.html" splits at 4, and the path "dir/" ends with "/", so the
// result is "dir/index.html?x=1". "page.html" comes back unchanged, while "" and "?a" give
// "index.html" and "index.html?a".
std::string WithIndexFile(std::string_view relUrl, std::string_view indexFile) {
  const std::size_t query = relUrl.find('?');
  const std::string_view path = relUrl.substr(0, query);
  if (!path.empty() && path.back() != '/') return std::string(relUrl);
  std::string result(path);
  result += indexFile;
  if (query != std::string_view::npos) result += relUrl.substr(query);
  return result;
}

TXMLElementClass& RecordDownloadedPage(Project& project, std::string_view pageUrl, std::string_view title,
                                       const std::filesystem::path& localPath) {
  const ProjectSettings& settings = project.settings;
  const std::string& downloadUrl = settings.Text(Setting::WebsiteDownloadUrl);
  const std::string& siteUrl = downloadUrl.empty() ? settings.Text(Setting::WebsiteUrl) : downloadUrl;
  const std::string_view rest = pageUrl.substr(std::min(siteUrl.size(), pageUrl.size()));
  const std::string relUrl = WithIndexFile(rest, settings.Text(Setting::WebsiteIndexFile));

  const std::string local = TextFromNativePath(localPath);
  // Appending "" adds a trailing separator, so after the prefix is cut, relFn starts without one.
  const std::string wwwPrefix = TextFromNativePath(project.WwwFolder() / "");
  const std::string relFn = DocumentPathFromNative(
      NativePathFromText(std::string_view(local).substr(std::min(wwwPrefix.size(), local.size()))));

  // One record per page: a page reached under a second address ("dir/" after
  // "dir/index.html") takes the record it already has.
  TXMLElementClass& record = project.DownloadedPages().FindOrAdd(relUrl);
  // @rel_fn is overwritten on every call, while the record keeps the key it was found by.
  record.Attrs().Set("rel_fn", relFn);
  if (title.empty()) {
    record.Attrs().Delete("title");
  } else {
    record.Attrs().Set("title", FirstCharactersKeepingReferences(title, 100));
  }
  return record;
}

void RebuildPageIndex(Project& project, UiLanguage language) {
  // Reset first, so that pages removed from downloaded_pages leave the index. Pages are then added
  // in record order, and the files are written last.
  project.pageIndex.Reset(PageIndexRootText(language));
  for (TXMLElementClass* page : project.DownloadedPages().Records()) {
    project.pageIndex.AddPageToIndex(page->Attrs().Get("rel_url"), page->Attrs().Get("title"));
  }
  project.pageIndex.WriteFiles(project.folder);
}

}  // namespace pelmora
