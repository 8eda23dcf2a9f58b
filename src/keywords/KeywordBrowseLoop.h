#pragma once
// Opening all keywords in the browser, one after the other (the main
// window's Ctrl+Alt+G from the first keyword, Ctrl+Alt+Shift+G from the
// selected one): each keyword's web search is opened, then the user says
// whether to go on, to remove the keyword, or to stop. The questions and the
// progress window go through the front end, so the loop runs the same under
// every front end.

#include <cstddef>
#include <string>
#include "platform/Translation.h"

namespace pelmora {

class Frontend;
class KeywordList;
class ProgramFlags;
class ProgressWindow;

struct KeywordBrowseEnvironment {
  Frontend& ui;
  ProgramFlags& flags;
  ProgressWindow& progress;  // the shared progress window
  std::string searchUrl;     // the global search engine address
  std::string languageCode;  // the project's language code
};

enum class KeywordBrowseStart { FirstKeyword, SelectedKeyword };

struct KeywordBrowseResult {
  bool ran = false;         // false: another operation ran, or the user did not confirm
  std::size_t opened = 0;   // searches opened
  std::size_t removed = 0;  // keywords removed with "Löschen"
};

// The first question and the one asked after each opened search.
inline constexpr const char* kBrowseAllQuestion =
    TrLater("Sollen alle Schlagw\xF6rter in Ihrem Standard-Browser ge\xF6" "ffnet werden?");
inline constexpr const char* kBrowseNextQuestion =
    TrLater("Das Schlagwort \"%s\" wurde in Google ge\xF6" "ffnet. Wie soll fortgefahren werden?\r\n\r\n(Falls dieses "
    "Schlagwort in Google nicht gefunden wird, w\xE4hrend andere bereits gut gelistet sind, dann k\xF6nnen Sie es "
    "entfernen oder spezialisieren.)");

// Does nothing while an operation runs; otherwise asks, then sets
// OperationRunning for the loop and shows the progress window with one step
// per keyword. Cancel in the progress window ends the loop after the current
// keyword's search was opened.
KeywordBrowseResult BrowseAllKeywords(KeywordList& list, const KeywordBrowseEnvironment& env,
                                      KeywordBrowseStart start);

}  // namespace pelmora
