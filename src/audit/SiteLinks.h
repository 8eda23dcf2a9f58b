#pragma once
// Where a link of a page waiting for upload points: into the site (a path
// below the site's root, to be found among its files), out of it, or nowhere
// worth checking (fragments, mail and script addresses).

#include <string>
#include <string_view>

namespace pelmora {

enum class LinkKind { Skip, Internal, External };

struct ResolvedLink {
  LinkKind kind = LinkKind::Skip;
  std::string path;       // Internal: "/"-separated below the site root, no query, no fragment
  std::string withQuery;  // Internal: path with the query as written
  bool escapes = false;   // Internal: ".." climbed above the site root
};

// target: the attribute value; pageUrl: the page's path below the site root
// ("/"-separated); websiteUrl: the website address ending in "/";
// indexFile: the name a folder address stands for.
ResolvedLink ResolveSiteLink(std::string_view target, std::string_view pageUrl, std::string_view websiteUrl,
                             std::string_view indexFile);

}  // namespace pelmora
