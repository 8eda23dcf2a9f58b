#pragma once
// A sitemap page being filled: its text split at the insertion points
// "%links%", and the links placed so far. Adding a link touches only the link
// lists, so filling a page with tens of thousands of links stays linear.

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

inline constexpr std::string_view kLinksPoint = "%links%";

class SitemapPage {
 public:
  bool IsOpen() const { return open_; }
  void Open(std::string_view text);
  void Close();

  // The link goes just before every insertion point (after the links placed there earlier).
  void AddBefore(std::string_view link) { before_.append(link); }
  // The link goes right after every insertion point (before the links placed there earlier).
  void AddAfter(std::string_view link) { after_.emplace_back(link); }

  // The page with its links, every "%links%" removed.
  std::string Render() const;

 private:
  bool open_ = false;
  std::vector<std::string> segments_;  // the text between the insertion points
  std::string before_;
  std::vector<std::string> after_;  // in the order added; rendered reversed
};

}  // namespace pelmora
