#pragma once
// Step 1 of the work: the download of the whole website into the project's
// www folder, behind the progress window, cancellable there.

#include <cstddef>
#include <cstdint>

#include "acquisition/AcquisitionContext.h"

namespace pelmora {

class Frontend;
class HttpClient;

struct DownloadOutcome {
  bool ran = false;  // false: another operation was busy or the address was invalid
  bool cancelled = false;
  std::int32_t errors = 0;
  std::size_t pagesStored = 0;
};

// The status handler of the program's HTTP client: the connection state goes
// into the progress window's text line, then the user interface runs.
void InstallIdHttpStatus(HttpClient& http, ProgressWindow& progress, Frontend& ui);

// The command "&Download". Empties www and the page records, crawls the site
// from the download base address with http (user agent and proxy from the
// global settings), rebuilds the page index, reports the outcome in the log
// and a dialog, and saves the project before and after. Cancel breaks a
// running request at once.
DownloadOutcome WebsiteDownloadClick(AcquisitionContext& context, HttpClient& http);

}  // namespace pelmora
