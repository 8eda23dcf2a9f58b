#pragma once
// The address rules of the website download: how a link becomes an address,
// which parameters are dropped and which addresses are fetched. Pure text
// functions on Windows-1252 addresses; the crawler and the copy from a folder
// share them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Put behind a redirect target so that the target keeps its query even where
// pages with parameters are not fetched.
inline constexpr std::string_view kDownloadAlwaysMarker = "<{download_always}>";

// The address of a link found on a page whose base directory is baseDirectory
// (an absolute address; a file name at its end counts as a directory).
// Blanks and control characters around the link are ignored. Links with a
// scheme other than http and https ("javascript:", "mailto:", "tel:",
// "data:", "ftp:", ...) give "". "http://" and "https://" links stay as they
// are; "//host/x" takes the base's scheme and "/x" its scheme and host; other
// links are appended to the base and their "." and ".." segments resolved
// (never above the host). The fragment (from the first "#") is cut, and the
// query too unless allowParameters or the link carries kDownloadAlwaysMarker
// (which is removed). Blanks and control characters in path and query are
// written as "%XX".
std::string ResolveLink(std::string_view link, std::string_view baseDirectory, bool allowParameters);

// The absolute address of a reference read on a page in baseDirectory, as
// ResolveLink resolves it, with query and fragment kept (for a redirect's
// Location, which may be relative).
std::string AbsoluteAddress(std::string_view reference, std::string_view baseDirectory);

// Drops the query parameters whose name, or whole "name=value" text, is an
// entry of the ";"-separated list (exact case).
std::string FilterParameters(std::string_view address, std::string_view parametersToDrop);

// The number of folders an absolute address lies below its host:
// "http://h/a/b/c.html" and "http://h/a/b/" are 2 deep, "http://h/x" is 0.
std::size_t UrlFolderDepth(std::string_view address);

// The lines of a multi-line setting: CR LF, CR and LF each end a line; a line
// end at the very end does not start another (empty) line.
std::vector<std::string> SplitLines(std::string_view text);

// Whether an address is fetched: it must begin with the download base address
// (letter case ignored), the rest must not begin with an excluded folder line
// (exact case), and its file extension must be one of the ";"-separated
// allowed ones (letter case ignored: "X.HTML" is a page) unless it has none.
class DownloadFilter {
 public:
  DownloadFilter(std::string baseAddress, std::string_view excludedFolders,
                 std::string_view allowedExtensions);

  bool UrlPassesFilter(std::string_view address) const;
  const std::string& BaseAddress() const { return base_; }

 private:
  std::string base_;
  std::vector<std::string> excluded_;
  std::string extensions_;  // ";" + list + ";"
};

// The extension the filter judges, taken from the last path segment: none
// when that segment, query included, holds no "."; otherwise the text after
// the last "." of the segment without its query, or the whole segment when
// only the query held a ".".
std::optional<std::string> AddressExtension(std::string_view address);

}  // namespace pelmora
