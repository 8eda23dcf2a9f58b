/*
 * Crawls the site depth first from a start address: each fetched page is stored below www and
 * recorded in the project, and its links are resolved, filtered and fetched in turn. DownloadPage
 * drives an explicit stack of Frames; FetchPage, FollowRedirect and StorePage each hand back the
 * Frame whose links come next, and a redirect becomes a frame with its target as its only link.
 * Requested addresses, and the second address of a fetched folder page, are marked visited.
 * Failures are counted and end only their page; a cancellation unwinds the stack one frame at a
 * time.
 */
#include "acquisition/SiteCrawler.h"

#include <filesystem>
#include <stdexcept>

#include "acquisition/LinkExtraction.h"
#include "acquisition/RedirectTarget.h"
#include "app/GlobalSettings.h"
#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "formats/LineEnds.h"
#include "formats/PageCharset.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"
#include "pages/PageMarkers.h"
#include "platform/FileContent.h"
#include "platform/HttpClient.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr const char* kFramesWarning =
    TrLater("Ihre Website benutzt zumindest teilweise Frames. Frames sind zur Suchmaschinenoptimierung nicht "
    "besonders "
    "gut geeignet. Sie sollten dar\xFC"
    "ber nachdenken, auf Frames zu verzichten.");

// A "?" at the very end is no query: "page?" gives false.
bool HasQuery(std::string_view address) {
  const std::size_t query = address.find('?');
  return query != std::string_view::npos && query + 1 < address.size();
}

// The server's index file name that a start-page redirect reveals: the file
// it names directly in the base folder, without query and fragment. "" when
// it names a folder, the base itself with a query, or a file in a subfolder
// (which says nothing of the index file name): "de/" or "?sid=1" as an index
// file name would turn folder addresses into "de/de/" or "?sid=1?sid=1".
std::string RedirectIndexFile(std::string_view relativeTarget) {
  const std::string_view path = relativeTarget.substr(0, relativeTarget.find_first_of("?#"));
  if (path.find('/') != std::string_view::npos) return {};
  return std::string(path);
}

}  // namespace

// An empty WebsiteDownloadUrl means the site is downloaded from its own website address.
std::string DownloadBaseAddress(const Project& project) {
  const std::string& download = project.settings.Text(Setting::WebsiteDownloadUrl);
  return download.empty() ? project.settings.Text(Setting::WebsiteUrl) : download;
}

// Settings are read once here. MarkFetched alone reads WebsiteIndexFile anew, so an index file set
// by FollowRedirect reaches it during the same crawl.
SiteCrawler::SiteCrawler(CrawlServices services, bool framesWarned)
    : services_(services),
      framesWarned_(framesWarned),
      base_(DownloadBaseAddress(services.project)),
      filter_(base_, services.project.settings.Text(Setting::FilterDirectories),
              services.project.settings.Text(Setting::FilterFileExtensions)),
      naming_{services.project.WwwFolder(), base_, services.project.settings.Text(Setting::LocalIndexFile),
              services.project.settings.Text(Setting::LocalFileExtension)},
      sitemap_(SitemapLinkSettingsOf(services.project)),
      allowParameters_(services.project.settings.Bool(Setting::FilterAllowParameters)),
      parametersToDrop_(services.project.settings.Text(Setting::FilterParameters)),
      maxRedirects_(static_cast<int>(services.settings.Int(GlobalSetting::HttpMaxRedirects))),
      maxUrlLength_(static_cast<std::size_t>(services.settings.Int(GlobalSetting::DownloadMaxUrlLength))),
      maxUrlDepth_(static_cast<std::size_t>(services.settings.Int(GlobalSetting::DownloadMaxUrlDepth))) {}

void SiteCrawler::AddVisited(std::string address) {
  visitedSet_.insert(address);
  visited_.push_back(std::move(address));
}

bool SiteCrawler::Cancelled() const { return services_.flags.CancelRequested.load(); }

void SiteCrawler::Log(const std::string& text) { services_.log.LogLine(text); }

void SiteCrawler::Fail() { ++errors_; }

// A child frame is pushed instead of recursing, and its parent sets awaitingChild. When the
// child's subtree is done and the parent is on top again, the deferred AfterLink check runs before
// the parent's next link.
void SiteCrawler::DownloadPage(const std::string& startAddress) {
  std::vector<Frame> stack;
  if (auto first = HandlePage(startAddress)) stack.push_back(std::move(*first));
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.awaitingChild) {
      frame.awaitingChild = false;
      // Cancelled: this frame is dropped, and the frames below drop in turn on their next pass.
      if (!AfterLink()) stack.pop_back();
      continue;
    }
    if (frame.next >= frame.links.size()) {
      stack.pop_back();
      continue;
    }
    std::optional<Frame> child;
    try {
      const std::string& entry = frame.links[frame.next++];
      // Each request made for a link carries the linking page as its referer.
      services_.http.SetReferer(frame.address);
      // Example: "a.php?sid=1&p=2" with "sid" in the drop list gives ".../a.php?p=2" when
      // parameters are allowed; without them the query is cut first.
      std::string address =
          FilterParameters(ResolveLink(entry, frame.baseDirectory, allowParameters_), parametersToDrop_);
      // Empty for a link with another scheme, such as "mailto:".
      if (address.empty()) continue;
      if (!IsVisited(address)) {
        // Addresses that are too long or too deep, and filtered ones, are marked visited so that
        // their log line is written only once.
        if (!WithinLimits(address)) {
          AddVisited(std::move(address));
        } else if (filter_.UrlPassesFilter(address)) {
          // Set even when HandlePage gives no frame; the next pass then runs the AfterLink check
          // for this link.
          frame.awaitingChild = true;
          child = HandlePage(address, frame.redirects);
        } else {
          services_.log.LogLine(Tr("Filter trifft auf URL \"") + address + Tr("\" nicht zu."), {.FileOnly = true});
          AddVisited(std::move(address));
        }
      }
      // Links that needed no request check for cancellation here; a fetched link does so when its
      // parent frame is on top again.
      if (!frame.awaitingChild && !AfterLink()) stack.pop_back();
    } catch (const std::exception&) {
      // The rest of this page's links go with it.
      Fail();
      stack.pop_back();
      continue;
    }
    // Pushed only now because frame refers into stack: push_back may reallocate the vector and
    // leave that reference dangling.
    if (child) stack.push_back(std::move(*child));
  }
}

// Lets the user interface handle pending events, such as a cancel click, between links.
bool SiteCrawler::AfterLink() {
  services_.ui.ProcessPendingEvents();
  return !Cancelled();
}

// Errors thrown while fetching or storing, such as a failed create_directories, are logged and
// counted, and they end only this page.
std::optional<SiteCrawler::Frame> SiteCrawler::HandlePage(const std::string& address, int redirects) {
  try {
    return FetchPage(address, redirects);
  } catch (const std::exception& error) {
    services_.log.LogError(error);
    Fail();
    return std::nullopt;
  }
}

std::optional<SiteCrawler::Frame> SiteCrawler::FetchPage(const std::string& address, int redirects) {
  if (Cancelled()) return std::nullopt;
  Log(Tr("Downloade Datei: ") + address);
  std::string body = services_.http.Get(address);
  // Checked again after Get: a cancel during the request leaves the address out of the visited
  // list.
  if (Cancelled()) return std::nullopt;

  // Marked visited whatever the status, so that a failing address is not requested again.
  AddVisited(address);
  const int status = services_.http.StatusCode();
  // -1 means no HTTP response was read; RequestFailureText says why.
  if (status == -1) {
    Log(RequestFailureText());
    Fail();
    return std::nullopt;
  }
  // Only 301 and 302 are followed; any other status except 200 is an error.
  if (status == 301 || status == 302) return FollowRedirect(address, redirects);
  if (status != 200) {
    Log(Tr("Fehler: HTTP-Status-Code ") + std::to_string(status) + "\r\n" + services_.http.StatusText());
    Fail();
    return std::nullopt;
  }
  Log(Tr("Download abgeschlossen."));
  MarkFetched(address);
  return StorePage(address, JoinLinesCrLf(body));
}

std::string SiteCrawler::RequestFailureText() const {
  const HttpClient& http = services_.http;
  switch (http.Failure()) {
    case HttpFailure::kMalformedResponse:
      return Tr("Fehler: Die Antwort des Servers ist keine g\xFCltige HTTP-Antwort.");
    case HttpFailure::kTooLarge:
      // Shown in whole megabytes, rounded down: 5,500,000 bytes shows as 5.
      return Tr("Fehler: Die Datei ist gr\xF6\xDF" "er als ") + std::to_string(http.MaxBodyBytes() / (1024 * 1024)) +
             Tr(" MB; ihr Download wurde abgebrochen.");
    case HttpFailure::kStalled:
      // Whole seconds, rounded down: 30000 ms gives 30 and anything below 1000 ms gives 0.
      return StalledDownloadText(http.StallTimeoutMs() / 1000);
    default:
      return Tr("Fehler: Die Verbindung konnte nicht hergestellt werden.");
  }
}

// Marks the page's second address so that the same page is not fetched twice. When WithIndexFile
// gives a different address, that address is marked; otherwise the folder form of an index-file
// address is marked.
void SiteCrawler::MarkFetched(const std::string& address) {
  const std::string& indexFile = services_.project.settings.Text(Setting::WebsiteIndexFile);
  const std::string withIndex = WithIndexFile(address, indexFile);
  if (withIndex != address) {
    AddVisited(withIndex);
    return;
  }
  // "dir/index.html" fetched first: "dir/" is the same page.
  const std::size_t query = address.find('?');
  const std::string_view path = std::string_view(address).substr(0, query);
  if (indexFile.empty() || path.size() <= indexFile.size() || !path.ends_with("/" + indexFile)) return;
  std::string folder(path.substr(0, path.size() - indexFile.size()));
  if (query != std::string::npos) folder += address.substr(query);
  if (!IsVisited(folder)) AddVisited(std::move(folder));
}

bool SiteCrawler::WithinLimits(const std::string& address) {
  if (address.size() > maxUrlLength_) {
    // The log shows the start; the rest is the same pattern over and over.
    const std::string shown = address.size() > 200 ? address.substr(0, 200) + "..." : address;
    Log(Tr("Warnung: Die Adresse \"") + shown + Tr("\" ist l\xE4nger als ") +
        std::to_string(maxUrlLength_) + Tr(" Zeichen und wird nicht heruntergeladen."));
    return false;
  }
  if (UrlFolderDepth(address) > maxUrlDepth_) {
    Log(Tr("Warnung: Die Adresse \"") + address + Tr("\" liegt tiefer als ") + std::to_string(maxUrlDepth_) +
        Tr(" Verzeichnisse und wird nicht heruntergeladen."));
    return false;
  }
  return true;
}

// Follows a redirect as a link of the redirecting page, resolved against that page's folder and
// carrying a redirect count one higher.
std::optional<SiteCrawler::Frame> SiteCrawler::FollowRedirect(const std::string& address, int redirects) {
  const std::string& location = services_.http.Location();
  Log(Tr("Weiterleitung: ") + location);
  // The start address's redirect to another scheme is one to another site
  // (the dialog below); elsewhere it is an error of the page.
  const bool followable = IsFollowableRedirect(location);
  if (!followable && address != base_) {
    Log(Tr("Fehler: Die Weiterleitung f\xFChrt zu keiner http- oder https-Adresse und wird nicht verfolgt."));
    Fail();
    return std::nullopt;
  }
  // A server may send every request on to a new address; the chain ends here.
  if (redirects >= maxRedirects_) {
    Log(Tr("Fehler: Mehr als ") + std::to_string(maxRedirects_) +
        Tr(" Weiterleitungen hintereinander; die Weiterleitung wird nicht verfolgt."));
    Fail();
    return std::nullopt;
  }
  const std::string directory = UrlFolderPart(address);
  // A relative Location is taken as the browsers take it, from the page's address.
  std::string target = location.empty() || !followable ? location : AbsoluteAddress(location, directory);

  if (address == base_) {
    if (target.size() < base_.size() ||
        !SameTextNoCase(std::string_view(target).substr(0, base_.size()), base_)) {
      MessageRequest message;
      message.kind = MessageKind::Error;
      message.text =
          Tr("Ihre angegebene Website-URL macht eine serverseitige Weiterleitung zur externen URL \"") + target +
          Tr("\".\r\nDie Website kann nicht optimiert werden.");
      services_.ui.ShowMessage(message);
      Fail();
      return std::nullopt;
    }
    // The target is now relative to the base, e.g. "index.php?lang=de", and is later resolved
    // against the base's folder.
    target.erase(0, base_.size());
    ProjectSettings& settings = services_.project.settings;
    const std::string indexFile = RedirectIndexFile(target);
    // The index file and the project change only for a new name, so the message appears only when
    // something changed.
    if (!indexFile.empty() && indexFile != settings.Text(Setting::WebsiteIndexFile)) {
      settings.SetText(Setting::WebsiteIndexFile, indexFile);
      services_.project.modified = true;
      ShowSwitchableMessage(
          services_.ui, services_.dialogFlags, kDsaIndexFwd,
          Tr("Ihre angegebene Website-URL macht eine serverseitige Weiterleitung zur Datei \"") + indexFile +
              Tr("\". Diese wird als neue Indexdatei gesetzt."));
    }
  }
  // Without the marker, the redirect "a.php" to "b.php?id=3" would lose its query when parameters
  // are not allowed. A redirecting address that has its own query adds no marker, so its target
  // follows the usual parameter rule.
  if (!HasQuery(address)) target += kDownloadAlwaysMarker;
  Frame frame;
  frame.address = address;
  frame.baseDirectory = directory;
  frame.links.push_back(std::move(target));
  // The count travels with the target's request, so a chain stops once it reaches maxRedirects_.
  frame.redirects = redirects + 1;
  return frame;
}

std::optional<SiteCrawler::Frame> SiteCrawler::StorePage(const std::string& address, std::string text) {
  // Doorway pages are rejected before naming, so none is written, recorded or scanned for links.
  if (IsDoorwayPageText(text)) {
    Log(Tr("Die Datei ist eine fr\xFCher angelegte Doorway-Seite und wird deshalb nicht gespeichert."));
    return std::nullopt;
  }
  const std::optional<LocalFile> file = LocalFileName(address, naming_);
  if (!file) {
    Log(Tr("Fehler: Die Adresse \"") + address + Tr("\" ergibt keinen Dateinamen innerhalb des Verzeichnisses www."));
    Fail();
    return std::nullopt;
  }
  std::filesystem::create_directories(file->path.parent_path());
  Log(Tr("Speichere lokal unter: ") + services_.project.name + "\\www\\" + file->relativeName);
  if (!WriteFileChecked(file->path, {text})) {
    Log(Tr("Fehler: Die Datei \"") + file->relativeName + Tr("\" konnte nicht gespeichert werden."));
    Fail();
    return std::nullopt;
  }
  // StorePage follows the page's own request, so the client still holds its headers.
  const std::string charset = CharsetOfContentType(services_.http.ContentType());
  RecordDownloadedPage(services_.project, address, ExtractTitle(text, charset), file->path);
  ++pagesStored_;
  // Checked after saving and recording, so a cancel keeps this page but follows none of its links.
  if (Cancelled()) return std::nullopt;

  if (services_.logFileContents) {
    services_.log.LogLine(Tr("Inhalt der heruntergeladenen Datei: ") + address,
                          {.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
    services_.log.LogLine(text, {.Raw = true, .FileOnly = true});
  }
  // Links are read from the text after RemoveSitemapCode; the stored file and the log keep the
  // text as fetched.
  RemoveSitemapCode(text, sitemap_);
  PageLinks links = ExtractLinks(text, [this] { WarnAboutFrames(); });

  Frame frame;
  frame.address = address;
  // A base element's href replaces the page's folder for all of the page's links.
  frame.baseDirectory = links.base ? std::move(*links.base) : UrlFolderPart(address);
  frame.links = std::move(links.links);
  return frame;
}

void SiteCrawler::WarnAboutFrames() {
  // At most one frames message per crawler; the constructor's framesWarned can suppress it from
  // the start.
  if (framesWarned_) return;
  framesWarned_ = true;
  ShowSwitchableMessage(services_.ui, services_.dialogFlags, kDsaFramesetInfo, Tr(kFramesWarning));
}

std::string StalledDownloadText(long seconds) {
  // One second takes its own singular sentence for the translation.
  if (seconds == 1) {
    return Tr("Fehler: Der Server hat 1 Sekunde lang keine Daten gesendet; der Download wurde "
              "abgebrochen.");
  }
  return Tr("Fehler: Der Server hat ") + std::to_string(seconds) +
         Tr(" Sekunden lang keine Daten gesendet; der Download wurde abgebrochen.");
}

}  // namespace pelmora
