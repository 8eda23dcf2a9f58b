/*
 * Turns links found in pages into absolute http or https addresses and decides which addresses a
 * download fetches. A link is trimmed and refused if it has another scheme. It is then joined to
 * the base directory, its dot segments are resolved, fragment and usually query are cut, and
 * blanks in the path are encoded. The download filter then checks a resolved address against the
 * base prefix, the excluded folders and the allowed extensions.
 */
#include "acquisition/CrawlRules.h"

#include <algorithm>
#include <unordered_set>

#include "formats/Cp1252.h"
#include "formats/UrlHelpers.h"

namespace pelmora {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsAbsoluteHttp(std::string_view link) {
  return StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://");
}

// "http" of "http://host/dir/"; "http" as well for a base without a scheme.
std::string_view SchemeOf(std::string_view address) {
  const std::size_t colon = address.find("://");
  return colon == std::string_view::npos ? std::string_view("http") : address.substr(0, colon);
}

// "http://host:8080" of "http://host:8080/dir/"; "" for a base without a scheme.
std::string_view OriginOf(std::string_view address) {
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos) return {};
  const std::size_t slash = address.find('/', colon + 3);
  return slash == std::string_view::npos ? address : address.substr(0, slash);
}

// Resolves "." and ".." and collapses runs of slashes in the path of an
// absolute address; scheme, host, query and fragment stay untouched, and ".."
// never climbs above the host.
std::string NormalisePath(std::string_view address) {
  const std::size_t pathEnd = std::min(address.find('?'), address.find('#'));
  const std::string_view head = address.substr(0, pathEnd);
  const std::string_view tail =
      pathEnd == std::string_view::npos ? std::string_view() : address.substr(pathEnd);

  std::size_t pathStart = 0;
  if (const std::size_t colon = head.find("://"); colon != std::string_view::npos) {
    // Everything up to the slash after the host is copied unchanged, so only the path is
    // normalised.
    pathStart = head.find('/', colon + 3);
    if (pathStart == std::string_view::npos) pathStart = head.size();
  }
  std::string result(head.substr(0, pathStart));

  std::vector<std::string_view> segments;
  bool endsAsFolder = false;
  std::size_t pos = pathStart;
  while (pos < head.size()) {
    // Empty segments are never stored, which collapses "//"; any slash marks the end as a folder
    // until a real segment follows.
    if (head[pos] == '/') {
      ++pos;
      endsAsFolder = true;
      continue;
    }
    std::size_t end = head.find('/', pos);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view segment = head.substr(pos, end - pos);
    if (segment == ".") {
      endsAsFolder = true;
    } else if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      endsAsFolder = true;
    } else {
      segments.push_back(segment);
      endsAsFolder = false;
    }
    pos = end;
  }
  // An address with a scheme, or a path starting with "/", keeps its leading slash; a relative
  // path gets none.
  const bool absolute = pathStart > 0 || (!head.empty() && head.front() == '/');
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0 || absolute) result += '/';
    result += segments[i];
  }
  if (endsAsFolder || (segments.empty() && absolute)) result += '/';
  result += tail;
  return result;
}

// A fragment is never part of an address: it starts at the first "#",
// wherever that stands. The query (from the first "?") goes too unless
// keepQuery.
void CutFragmentAndQuery(std::string& address, bool keepQuery) {
  // The fragment is cut first, so a "?" inside it is never taken as a query; "a#x?y" becomes "a".
  if (const std::size_t hash = address.find('#'); hash != std::string::npos) address.resize(hash);
  if (keepQuery) return;
  if (const std::size_t query = address.find('?'); query != std::string::npos) address.resize(query);
}

// The scheme of a link ("tel" of "tel:+49..."), empty when the link has none
// and is relative.
std::string_view SchemeOfLink(std::string_view link) {
  // A scheme starts with a letter, may hold letters, digits, "+", "-" and ".", and ends at the
  // first ":". Example: "tel:+49" gives "tel", while "a/b:c" gives an empty scheme because "/"
  // stops the scan.
  if (link.empty() || !((link[0] >= 'a' && link[0] <= 'z') || (link[0] >= 'A' && link[0] <= 'Z'))) return {};
  for (std::size_t i = 1; i < link.size(); ++i) {
    const char c = link[i];
    if (c == ':') return link.substr(0, i);
    const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '-' || c == '.';
    if (!schemeChar) return {};
  }
  return {};
}

// Where the path of an absolute address starts ("/" behind the host); 0 for
// an address without a scheme.
std::size_t PathStart(std::string_view address) {
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos) return 0;
  const std::size_t slash = address.find('/', colon + 3);
  // An address with no path after the host gives its full length.
  return slash == std::string_view::npos ? address.size() : slash;
}

template <typename Visit>
void ForEachPart(std::string_view text, char separator, Visit&& visit) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

std::string AbsoluteAddress(std::string_view reference, std::string_view baseDirectory) {
  // An absolute http or https reference is returned as it stands, without normalising.
  if (IsAbsoluteHttp(reference)) return std::string(reference);
  if (reference.starts_with("//")) return std::string(SchemeOf(baseDirectory)) + ":" + std::string(reference);
  if (reference.starts_with("/"))
    return NormalisePath(std::string(OriginOf(baseDirectory)) + std::string(reference));
  std::string joined(baseDirectory);
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined += reference;
  return NormalisePath(joined);
}

std::string ResolveLink(std::string_view rawLink, std::string_view baseDirectory, bool allowParameters) {
  // Browsers ignore blanks and control characters around an address.
  std::size_t first = 0;
  std::size_t last = rawLink.size();
  while (first < last && static_cast<unsigned char>(rawLink[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(rawLink[last - 1]) <= 0x20) --last;
  const std::string_view link = rawLink.substr(first, last - first);
  // Only http and https lead to pages; tel:, data:, mailto:, javascript:,
  // file:, ftp: and the rest are no error, just nothing to fetch.
  if (const std::string_view scheme = SchemeOfLink(link);
      !scheme.empty() && !SameTextNoCase(scheme, "http") && !SameTextNoCase(scheme, "https")) {
    // An empty result tells the caller there is nothing to fetch.
    return {};
  }
  std::string result = AbsoluteAddress(link, baseDirectory);
  bool keepQuery = allowParameters;
  // The marker is matched without regard to case and removed before the cut, and it forces the
  // query to stay.
  if (const std::size_t marker = FindTextNoCase(result, kDownloadAlwaysMarker); marker != std::string::npos) {
    result.erase(marker, kDownloadAlwaysMarker.size());
    keepQuery = true;
  }
  CutFragmentAndQuery(result, keepQuery);
  // A blank goes into the request escaped, and "a b.html" and "a%20b.html"
  // are one address.
  const std::size_t path = PathStart(result);
  // Scheme and host stay as they are; everything from the path's slash on, query included, goes
  // through PercentEncodeBlanks.
  return result.substr(0, path) + PercentEncodeBlanks(std::string_view(result).substr(path));
}

std::size_t UrlFolderDepth(std::string_view address) {
  const std::size_t path = PathStart(address);
  // Without "?" or "#", the length overflows to a huge value that substr clamps to the rest of the
  // address.
  const std::string_view rest = address.substr(path, address.find_first_of("?#", path) - path);
  const auto slashes = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '/'));
  return slashes == 0 ? 0 : slashes - 1;
}

std::string FilterParameters(std::string_view address, std::string_view parametersToDrop) {
  const std::size_t query = address.find('?');
  if (query == std::string_view::npos || parametersToDrop.empty()) return std::string(address);
  std::unordered_set<std::string_view> drop;
  ForEachPart(parametersToDrop, ';', [&](std::string_view entry) { drop.insert(entry); });

  std::string kept;
  bool any = false;
  ForEachPart(address.substr(query + 1), '&', [&](std::string_view parameter) {
    const std::string_view name = parameter.substr(0, parameter.find('='));
    // A parameter goes when its name or its whole "name=value" is listed. Example: dropping "sid"
    // turns "p?a=1&sid=9" into "p?a=1"; if every parameter goes, the "?" goes too.
    if (drop.contains(name) || drop.contains(parameter)) return;
    if (any) kept += '&';
    kept += parameter;
    any = true;
  });
  std::string result(address.substr(0, query));
  if (any) {
    result += '?';
    result += kept;
  }
  return result;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // A CR LF pair ends one line, and so does a lone CR or LF. Example: "a\r\n\nb" gives "a", "",
    // "b"; a final line break adds no empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::optional<std::string> AddressExtension(std::string_view address) {
  const std::size_t query = address.find('?');
  // The last slash before any query marks where the last segment starts.
  const std::size_t slash = address.rfind('/', query);
  const std::string_view segment = address.substr(slash == std::string_view::npos ? 0 : slash + 1);
  if (segment.find('.') == std::string_view::npos) return std::nullopt;
  const std::string_view path = segment.substr(0, segment.find('?'));
  const std::size_t dot = path.rfind('.');
  return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

DownloadFilter::DownloadFilter(std::string baseAddress, std::string_view excludedFolders,
                               std::string_view allowedExtensions)
    : base_(std::move(baseAddress)), excluded_(SplitLines(excludedFolders)) {
  // The list is wrapped in ";" so that a lookup of ";ext;" only matches whole entries: "htm;html"
  // becomes ";htm;html;", and "ht" finds nothing.
  extensions_ = ";";
  extensions_ += LowerCase(allowedExtensions);
  extensions_ += ";";
}

bool DownloadFilter::UrlPassesFilter(std::string_view address) const {
  if (address.empty()) return false;
  // The base prefix is matched without regard to case; excluded folders are then compared
  // case-sensitively against the part after the base.
  if (!StartsWithNoCase(address, base_)) return false;
  const std::string_view rest = address.substr(base_.size());
  for (const std::string& folder : excluded_) {
    if (rest.starts_with(folder)) return false;
  }
  const std::optional<std::string> extension = AddressExtension(address);
  // An address whose last segment has no dot, such as a folder, always passes.
  if (!extension) return true;
  return extensions_.find(";" + LowerCase(*extension) + ";") != std::string::npos;
}

}  // namespace pelmora
