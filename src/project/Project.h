#pragma once
// The open project: its name, the settings as the windows hold them, the
// keyword list, the text groups, the external links, the live document tree
// with its records, the page index and the flag for unsaved changes.
//
// Settings and lists are copied out of the document when the project is opened
// and back into it by the commit step (ProjectStore); the records
// (downloaded_pages, doorway_files, doorway_website) live in the tree and are
// reached through the RecordList accessors.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/XMLFile.h"
#include "project/PageIndex.h"
#include "project/ProjectSettings.h"
#include "project/RecordList.h"

namespace pelmora {

inline constexpr const char* kProjectDocumentName = "project.xml";
inline constexpr const char* kProjectRootName = "qnl";
// The layout version of documents this program creates.
inline constexpr const char* kProjectDocumentVersion = "1.3.2";

struct TemplatePlaceholder {
  std::string name;  // unique within its keyword, ignoring letter case
  std::string value;
};

// Sets (or with an empty value removes) the placeholder name of a list; names
// match without regard to letter case.
void SetPlaceholderValue(std::vector<TemplatePlaceholder>& placeholders, std::string_view name,
                         std::string_view value);
// The value of name, or "" when there is none.
std::string PlaceholderValue(const std::vector<TemplatePlaceholder>& placeholders, std::string_view name);

struct KeywordEntry {
  std::string keyword;
  std::string relUrl;  // the assigned downloaded page, or empty
  std::string groups;  // text group numbers separated by single spaces
  std::vector<TemplatePlaceholder> placeholders;

  // Sets a placeholder, replacing the value of one whose name matches without
  // regard to letter case; an empty value removes it.
  void SetPlaceholder(std::string_view name, std::string_view value);
  const TemplatePlaceholder* FindPlaceholder(std::string_view name) const;
};

struct TextGroup {
  std::string text;  // HTML
  int id = 0;
};

struct ExternalLink {
  std::string url;
  std::string label;  // the address when the document has no label
  std::string max;    // maximum number of uses, decimal text as entered
};

// What the label next to the project name says.
enum class ProjectLabel { Exists, New };
std::string_view ProjectLabelText(ProjectLabel label);

class Project {
 public:
  Project();

  std::string name;
  std::filesystem::path folder;  // ProjectFolder(name)
  ProjectSettings settings;
  std::vector<KeywordEntry> keywords;
  std::vector<TextGroup> groups;
  // groups/@max_id: the highest group number handed out so far.
  int groupCounter = 0;
  std::vector<ExternalLink> links;
  PageIndex pageIndex;
  bool modified = false;
  // project.xml exists but could not be read as a whole: the project shows
  // defaults and must never be committed or written, so the file stays as it is.
  bool documentRefused = false;
  ProjectLabel label = ProjectLabel::New;
  // The keyring reference of the saved FTP password, kept across saves.
  std::string passwordReference;

  // A new group number: one past the counter and past every number in use,
  // so numbers stay unique however many groups a project has had.
  int NewGroupId();

  TXMLFile& Document() { return *document_; }
  // The root element qnl, created when missing.
  TXMLElementClass& Root();
  // Discards the document and starts an empty one (the records go with it).
  void ReplaceDocument(std::unique_ptr<TXMLFile> document);

  RecordList& DownloadedPages();
  RecordList& DoorwayFiles();
  RecordList& DoorwayWebsite();

  // The folder with the downloaded site and the doorway folder.
  std::filesystem::path WwwFolder() const { return folder / "www"; }
  std::filesystem::path DoorwayFolder() const { return folder / "doorway"; }
  std::filesystem::path DocumentPath() const { return folder / kProjectDocumentName; }

 private:
  RecordList& Records(std::unique_ptr<RecordList>& slot, const char* listName, const char* itemName,
                      RecordKeyForm keyForm);

  std::unique_ptr<TXMLFile> document_;
  std::unique_ptr<RecordList> downloadedPages_;
  std::unique_ptr<RecordList> doorwayFiles_;
  std::unique_ptr<RecordList> doorwayWebsite_;
};

// Appends a downloaded page's record, or updates the one with the same
// @rel_url (one record per page): @rel_url is pageUrl without the
// leading characters of the site address (the download address when set),
// with the index file name put in where the part before the query is empty or
// ends with "/"; @rel_fn is localPath (a native path below www/) as a
// document path with "\"; @title the first 100 characters of title, only
// when there is one.
TXMLElementClass& RecordDownloadedPage(Project& project, std::string_view pageUrl, std::string_view title,
                                       const std::filesystem::path& localPath);

// The page's relative URL with the index file name inserted: "" gives
// "index.html", "dir/?x=1" gives "dir/index.html?x=1".
std::string WithIndexFile(std::string_view relUrl, std::string_view indexFile);

// Rebuilds the page index from downloaded_pages and writes files.dat and
// file_titles.dat into the project folder.
void RebuildPageIndex(Project& project, UiLanguage language);

}  // namespace pelmora
