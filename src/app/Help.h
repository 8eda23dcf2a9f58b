#pragma once
// The program help: HTML pages per language below the help folder
// (help/<code>/), the topic table that maps the program's help context
// numbers to those pages (help/<code>/topics.ini, section [topics],
// "number=page"), and the popup texts of context help
// (help/<code>/popups_<code>.txt: a line ".topic <number>" starts each text,
// Windows-1252). Everything a help viewer needs to decide lives here; the
// viewer itself belongs to the windows.

#include <filesystem>
#include <optional>
#include <string>

namespace pelmora {

class Frontend;

// The context of controls that have none of their own.
inline constexpr int kDefaultHelpContext = 9999;
// The topics the program opens by number.
inline constexpr int kHelpContents = 1001;
inline constexpr int kHelpMoreInformation = 1002;
inline constexpr int kHelpProgramHelp = 1101;
inline constexpr int kHelpInstructions = 1111;
inline constexpr int kHelpFaq = 1121;

inline constexpr const char* kHelpStartPage = "index.html";
inline constexpr const char* kHelpTopicsFile = "topics.ini";

// 0 stands for "no context of its own".
constexpr int EffectiveHelpContext(int context) { return context == 0 ? kDefaultHelpContext : context; }

struct ScreenPoint {
  int x = 0;
  int y = 0;
};
struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Where a popup for a click at `clicked` goes: 100 pixels right of and 30
// below the point, but at least 80 pixels left of the screen's right edge and
// 70 above its bottom edge.
ScreenPoint PlaceHelpPopup(ScreenPoint clicked, const ScreenArea& screen);

class HelpFiles {
 public:
  // helpFolder is the folder holding one subfolder per language code.
  HelpFiles(std::filesystem::path helpFolder, std::string languageCode);

  const std::filesystem::path& LanguageFolder() const { return languageFolder_; }
  // The page that stands for the help as a whole; it must exist for help to work.
  std::filesystem::path StartPage() const { return languageFolder_ / kHelpStartPage; }
  bool Available() const;

  // The page of a help context (0 counts as 9999). A number without an entry
  // opens the start page; nothing when that does not exist either, or when
  // the entry names a page outside the language folder.
  std::optional<std::filesystem::path> TopicPage(int context) const;

  // The popup text of a control's help context (0 counts as 9999); empty
  // when there is none or the file cannot be read (popups are never worth
  // an error).
  std::string PopupText(int context) const;

  // Once at start-up: when the help is missing, the error "Die Hilfedatei
  // "%s" konnte nicht gefunden werden." with the start page's path. Later
  // calls show nothing. True when the message was shown.
  bool ReportMissingAtStart(Frontend& frontend);

 private:
  std::filesystem::path languageFolder_;
  std::string languageCode_;
  bool reported_ = false;
};

}  // namespace pelmora
