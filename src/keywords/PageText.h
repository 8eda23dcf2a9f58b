#pragma once
// Reading downloaded pages as text, and a cache of every page's text for a
// batch of best-page suggestions, so that a thousand suggestions read each
// file once.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class Project;

// A page file as text with CR LF line ends; "" when it cannot be read.
std::string LoadPageText(const std::filesystem::path& path);
// A page's text as the best-page search reads it: Windows-1252, so that a
// keyword with umlauts finds them on a UTF-8 page too. A page in UTF-8 (by
// EffectivePageCharset: declared, or valid UTF-8 beyond ASCII without any
// declaration) is decoded, characters the code page lacks becoming "?"; any
// other page is taken as it is.
std::string PageSearchText(std::string_view page);
// The native path of a page record's @rel_fn below the project's www folder;
// empty when the path would leave that folder.
std::filesystem::path PageFilePath(const Project& project, std::string_view relFn);

struct CachedPage {
  std::string relUrl;
  std::string lowerText;  // PageSearchText of the page, lower-cased; empty when unreadable
};

class PageTextCache {
 public:
  explicit PageTextCache(Project& project) : project_(project) {}

  // The records of downloaded_pages in document order, read on first use.
  const std::vector<CachedPage>& Pages();
  // Forget the texts (after a download changed the pages).
  void Clear();

 private:
  Project& project_;
  std::vector<CachedPage> pages_;
  bool loaded_ = false;
};

}  // namespace pelmora
