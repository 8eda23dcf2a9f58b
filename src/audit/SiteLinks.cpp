/*
 * Resolves one link target of a page into a ResolvedLink. Empty targets, bare fragments and
 * schemes other than http(s) stay Skip. Absolute addresses outside the website, and server-root
 * paths outside its folder, come back External as a full address; everything else becomes an
 * Internal path below the site root. The helpers split off the scheme, strip the site prefix and
 * percent-decode. ResolveSiteLink then joins relative paths to the page's folder, folds "." and
 * ".." segments and appends the index file to folder addresses, keeping the query apart for
 * withQuery only.
 */
#include "audit/SiteLinks.h"

#include <vector>

#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"

namespace pelmora {

namespace {

// Gives the value of one hex digit in either case, or -1 for any other character, so callers test
// for >= 0 before using it.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX to its byte; anything else (a '+' too: it is a plus in a path) stays.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must exist and be valid: in "a%4" the '%' is at i=1, i+2 is 3, which is not
    // below the size 3, so the '%' is copied as it is.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The scheme of an absolute address in lower case ("http"), or "" when the
// target is relative.
std::string SchemeOf(std::string_view target) {
  for (std::size_t i = 0; i < target.size(); ++i) {
    const char c = target[i];
    if (c == ':') return i == 0 ? std::string() : LowerCase(target.substr(0, i));
    // Letters may start a scheme, while digits, '+', '-' and '.' may only follow; any other
    // character before the colon, such as the '/' in "a/b:c", makes the target relative.
    const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!schemeChar) return {};
  }
  return {};
}

// "host/path" of an http(s) address: the scheme and "//" taken off.
std::string_view WithoutScheme(std::string_view address) {
  // An address without "://" comes back whole.
  const std::size_t colon = address.find("://");
  return colon == std::string_view::npos ? address : address.substr(colon + 3);
}

}  // namespace

ResolvedLink ResolveSiteLink(std::string_view target, std::string_view pageUrl, std::string_view websiteUrl,
                             std::string_view indexFile) {
  ResolvedLink link;
  std::string address = TrimControl(target);
  // An empty target, or a fragment of the same page, points nowhere worth checking, so kind stays
  // Skip.
  if (address.empty() || address[0] == '#') return link;
  // A scheme-relative "//host/x" is read as http, so that the site comparison below applies to it.
  if (address.rfind("//", 0) == 0) address = "http:" + address;
  const std::string scheme = SchemeOf(address);
  std::string local;  // the part below the site root, or a path from the page's folder
  bool fromRoot = false;
  if (!scheme.empty()) {
    if (scheme != "http" && scheme != "https") return link;  // mailto:, javascript: and the like
    const std::string_view site = WithoutScheme(websiteUrl);
    const std::string_view rest = WithoutScheme(address);
    // This is the site address without its last character, which the header says is "/":
    // "host/blog/" gives "host/blog".
    const std::string_view siteNoSlash = site.substr(0, site.empty() ? 0 : site.size() - 1);
    // Prefix match ignoring case: with site "host/blog/", "host/blog/a.html" leaves local as
    // "a.html".
    if (rest.size() >= site.size() && SameTextNoCase(rest.substr(0, site.size()), site)) {
      local = std::string(rest.substr(site.size()));
    } else if (SameTextNoCase(rest, siteNoSlash) ||
               (rest.size() > siteNoSlash.size() && SameTextNoCase(rest.substr(0, siteNoSlash.size()), siteNoSlash) &&
                (rest[siteNoSlash.size()] == '?' || rest[siteNoSlash.size()] == '#'))) {
      // The site address without its slash is also the root, either alone or followed by '?' or
      // '#': "host/blog?x" leaves "?x", which later resolves to the index file with that query.
      local = std::string(rest.substr(siteNoSlash.size()));
    } else {
      // Any other http(s) address lies outside the site and is returned as written, with "http:"
      // added for the "//" form.
      link.kind = LinkKind::External;
      link.path = address;
      return link;
    }
    fromRoot = true;
  } else if (address[0] == '/') {
    // From the server's root: inside the site only below the site's own folder.
    const std::string_view site = WithoutScheme(websiteUrl);
    // The site's folder is everything from the first '/' after the host; a site address with no
    // '/' has the server root as its folder.
    const std::size_t slash = site.find('/');
    const std::string_view sitePath = slash == std::string_view::npos ? std::string_view("/") : site.substr(slash);
    // Unlike the absolute case, this is a case-sensitive byte compare: "/blog/x" with folder
    // "/blog/" is inside.
    if (address.compare(0, sitePath.size(), sitePath) != 0) {
      link.kind = LinkKind::External;
      link.path = std::string(websiteUrl.substr(0, websiteUrl.size() - sitePath.size())) + address;
      return link;
    }
    local = address.substr(sitePath.size());
    fromRoot = true;
  } else {
    // Relative targets keep their text and are joined to the page's folder below.
    local = address;
  }
  // The fragment is cut first, so a '?' inside it is not taken as a query.
  const std::size_t hash = local.find('#');
  if (hash != std::string::npos) local.resize(hash);
  std::string query;
  const std::size_t question = local.find('?');
  if (question != std::string::npos) {
    query = local.substr(question);
    local.resize(question);
  }
  std::string base;
  if (!fromRoot) {
    // The page's folder is pageUrl up to its last '/'; a page at the root, such as "index.html",
    // has none, so the base stays empty.
    const std::size_t lastSlash = pageUrl.rfind('/');
    if (lastSlash != std::string_view::npos) base = std::string(pageUrl.substr(0, lastSlash + 1));
  }
  // Decoding comes before the split, so an encoded "%2F" becomes a separator and "%2E%2E" becomes
  // a ".." segment.
  const std::string joined = base + PercentDecoded(local);
  std::vector<std::string> parts;
  std::size_t start = 0;
  const bool folder = joined.empty() || joined.back() == '/';
  // The loop also runs with start equal to the size, so a trailing empty part is seen and dropped.
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      // With nothing left to pop, the climb is clamped at the root and flagged: page "a/b.html"
      // with "../../c" gives path "c" and escapes true.
      if (parts.empty()) {
        link.escapes = true;
      } else {
        parts.pop_back();
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string path;
  for (const std::string& part : parts) {
    if (!path.empty()) path.push_back('/');
    path += part;
  }
  // Folder and root addresses stand for the index file: with indexFile "index.html", "docs/" gives
  // "docs/index.html" and an empty path gives "index.html".
  if (folder || path.empty()) path += (path.empty() ? "" : "/") + std::string(indexFile);
  link.kind = LinkKind::Internal;
  link.withQuery = path + query;
  link.path = std::move(path);
  return link;
}

}  // namespace pelmora
