#pragma once
// Which redirects the download follows.

#include <string_view>

namespace pelmora {

// A Location the crawl may follow: relative, or an http:// or https://
// address. Any other scheme ("file:", "ftp:", "javascript:") names nothing
// on the web server; read as a relative path it would grow the address with
// every hop.
bool IsFollowableRedirect(std::string_view location);

}  // namespace pelmora
