/*
 * Holds a template cut at each "%links%" point and the links added so far, and joins them only in
 * Render. Open calls Close first, so links added before Open are dropped.
 */
#include "generation/SitemapPage.h"

#include "formats/TextHelpers.h"

namespace pelmora {

void SitemapPage::Open(std::string_view text) {
  Close();
  open_ = true;
  std::size_t from = 0;
  for (std::size_t hit = text.find(kLinksPoint); hit != std::string_view::npos;
       hit = text.find(kLinksPoint, from)) {
    segments_.emplace_back(text.substr(from, hit - from));
    from = hit + kLinksPoint.size();
  }
  segments_.emplace_back(text.substr(from));
}

void SitemapPage::Close() {
  open_ = false;
  segments_.clear();
  before_.clear();
  after_.clear();
}

std::string SitemapPage::Render() const {
  std::string links = before_;
  // With segments "A" and "B", before_ "x" and after_ "y" then "z", links is "xzy" and the page
  // "AxzyB".
  for (auto link = after_.rbegin(); link != after_.rend(); ++link) links += *link;
  std::string text;
  std::size_t size = 0;
  for (const std::string& segment : segments_) size += segment.size() + links.size();
  text.reserve(size);
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (i > 0) text += links;
    text += segments_[i];
  }
  // Link texts may carry the point's name themselves; none of it stays in the page.
  ReplaceAllText(text, kLinksPoint, "");
  return text;
}

}  // namespace pelmora
