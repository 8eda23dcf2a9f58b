#pragma once
// Where a downloaded page is stored below the project's www folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

struct LocalFileNaming {
  std::filesystem::path wwwFolder;
  std::string baseAddress;     // the download base address, cut off the page address
  std::string localIndexFile;  // name for a page whose address ends in "/"
  std::string localExtension;  // replaces the page's own extension ("html" or ".html")
};

struct LocalFile {
  std::string relativeName;    // below www, "\" between the parts (Windows-1252)
  std::filesystem::path path;  // the native file path
};

// The file for a page address: the address after the base, with "\" for "/"
// and each part of the path under the server's own name (percent escapes
// decoded, ServerNameOfUrlPath); a name ending in "\" gets the local index
// file name; a query becomes "#" and the URL-encoded query plus the local
// extension; otherwise the extension is replaced by the local one. A name
// already taken on disk is retried with "_2", "_3", ... in front of the local
// extension. Nothing when the name would leave the www folder, or when a
// decoded part holds "/", "\" or NUL (the address and a redirect's target are
// the server's to choose).
std::optional<LocalFile> LocalFileName(std::string_view address, const LocalFileNaming& naming);

}  // namespace pelmora
