#pragma once
// Step 4, "Einbinden": copies of the site's downloaded static pages with the
// hidden link code to the doorway sitemap just before the end of their body,
// written below doorway\ at the page's own relative address so that the
// upload replaces the page on the server. Runs on the calling
// (user-interface) thread behind the progress window, one step per page;
// Cancel stops it before the next page.

namespace pelmora {

class ProgressWindow;
class ProjectStore;

struct HiddenLinkOptions {
  bool logFileContents = false;  // global setting log_file_contents
  // The program's one progress window; nullptr: none is shown (Cancel still stops the run).
  ProgressWindow* progress = nullptr;
};

struct HiddenLinkReport {
  bool started = false;                 // the address checks passed and the project was saved
  bool refusedDownloadAddress = false;  // a download address is set: nothing was done
  int selected = 0;                     // static pages chosen
  int written = 0;                      // changed copies written
  int refusedPaths = 0;                 // pages whose address would leave the doorway folder
  int refusedSitemapPages = 0;          // pages that bear the name of a sitemap page
  bool endedByError = false;            // an error ended the loop (reported by the error handler)
  bool cancelled = false;               // Cancel stopped the loop before the last page
};

// The command "&Einbinden" on the open project of store. The previous
// insertion's copies are deleted first and its never uploaded records
// dropped; the old code in a page is removed before the new one goes in, so
// running it again leaves exactly one code block per page.
HiddenLinkReport DoorwayEinbindenClick(ProjectStore& store, const HiddenLinkOptions& options);

}  // namespace pelmora
