/*
 * Answers the help questions without any window. PlaceHelpPopup keeps a popup's corner on the
 * screen. HelpFiles looks up the pages and popup texts below its language folder: a context number
 * goes to a page through the topic table, and to a popup text through the popup file. Each lookup
 * first turns context 0 into the default context, so callers can pass a control's raw number.
 * ReportMissingAtStart is the only member that keeps state; its flag lets only its first call
 * reach the frontend.
 */
#include "app/Help.h"

#include <algorithm>
#include <system_error>

#include "base/Frontend.h"
#include "formats/KvIniFile.h"
#include "formats/Numbers.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr int kPopupOffsetX = 100;
constexpr int kPopupOffsetY = 30;
constexpr int kPopupRightMargin = 80;
constexpr int kPopupBottomMargin = 70;
constexpr std::string_view kTopicMark = ".topic";

// The error_code overload turns a missing or unreachable path into false instead of an exception,
// so absent help files never throw from these checks.
bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The text after ".topic <number>" up to the next ".topic" line, without
// surrounding blank lines; line ends as CR LF like every message text.
std::string FindPopup(std::string_view file, int context) {
  std::string text;
  bool inTopic = false;
  std::size_t pos = 0;
  // The loop runs while pos is at most the size, so a last line without a line end is still read:
  // "a\nb" yields "a", then "b".
  while (pos <= file.size()) {
    std::size_t end = file.find('\n', pos);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    // A ".topic" line ends a topic that is being read, so when a number appears twice only its
    // first text counts. A mark followed by anything but a number matches no context.
    if (line.starts_with(kTopicMark)) {
      if (inTopic) break;
      const auto number = ParseInteger<int>(TrimControl(line.substr(kTopicMark.size())));
      inTopic = number && *number == context;
      continue;
    }
    if (!inTopic) continue;
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return TrimControl(text);
}

}  // namespace

// For a click at (1800, 500) on a screen at (0, 0) of 1920 by 1080, x = min(1900, 1840) = 1840 and
// y = min(530, 1010) = 530.
ScreenPoint PlaceHelpPopup(ScreenPoint clicked, const ScreenArea& screen) {
  return {std::min(clicked.x + kPopupOffsetX, screen.left + screen.width - kPopupRightMargin),
          std::min(clicked.y + kPopupOffsetY, screen.top + screen.height - kPopupBottomMargin)};
}

HelpFiles::HelpFiles(std::filesystem::path helpFolder, std::string languageCode)
    : languageFolder_(std::move(helpFolder) / languageCode), languageCode_(std::move(languageCode)) {}

bool HelpFiles::Available() const { return IsRegularFile(StartPage()); }

std::optional<std::filesystem::path> HelpFiles::TopicPage(int context) const {
  const std::filesystem::path topics = languageFolder_ / kHelpTopicsFile;
  if (IsRegularFile(topics)) {
    try {
      TKvIniFile ini(topics);
      const std::string page =
          TrimControl(ini.ReadString("topics", std::to_string(EffectiveHelpContext(context)), ""));
      if (!page.empty()) {
        // The table is a file anyone can edit: it may only name pages of the help.
        const ResolvedPath resolved = ResolveUnderRoot(languageFolder_, page);
        // A page that ResolveUnderRoot rejects yields nothing, not the start page. A page that
        // resolves but is not a regular file falls through to the start page.
        if (!resolved) return std::nullopt;
        if (IsRegularFile(resolved.path)) return resolved.path;
      }
    } catch (const std::exception&) {
      // An unreadable table leaves the start page.
    }
  }
  if (Available()) return StartPage();
  return std::nullopt;
}

std::string HelpFiles::PopupText(int context) const {
  // For language code "de" this reads "popups_de.txt"; a file that cannot be read gives an empty
  // text.
  const auto file = ReadWholeFile(languageFolder_ / ("popups_" + languageCode_ + ".txt"));
  if (!file) return {};
  return FindPopup(*file, EffectiveHelpContext(context));
}

bool HelpFiles::ReportMissingAtStart(Frontend& frontend) {
  // The flag is set before the check, so every later call returns false, even while the help is
  // still missing.
  if (reported_) return false;
  reported_ = true;
  if (Available()) return false;
  MessageRequest request;
  request.kind = MessageKind::Error;
  request.text = Tr("Die Hilfedatei \"") + TextFromNativePath(StartPage()) + Tr("\" konnte nicht gefunden werden.");
  frontend.ShowMessage(request);
  return true;
}

}  // namespace pelmora
