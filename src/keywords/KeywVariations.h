#pragma once
// The logic of the keyword research window: ask a research service for
// variations of a keyword, fill the result list, let the rating worker rate
// them, and insert the ticked ones into the keyword list.
//
// Idle -> researching (the request runs on the calling, user-interface
// thread) -> rating (TGetKeywAttract runs; the window stays usable) -> idle.
// OperationRunning stays set from the request to the end of the rating.
// Everything here runs on the user-interface thread (checked where a call
// from elsewhere would race: SuchenClick, WaitUntilIdle, the destructor).

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "base/EngineServices.h"
#include "keywords/KeywVariationsThread.h"
#include "keywords/ResearchResultList.h"
#include "keywords/ResearchServices.h"
#include "platform/Translation.h"

namespace pelmora {

class ActivityLog;
class Frontend;
class GlobalSettings;
class HttpClient;
class KeywordList;
class ProgramFlags;
class ProgressWindow;
class ScopedCancelHook;

// The shared services: the global settings give the service and search
// engine addresses and the proxy; the main client makes the service request.
struct KeywVariationsEnvironment : EngineServices {};

enum class ResearchState { Idle, Researching, Rating };

inline constexpr int kResultLimitMinimum = 10;
inline constexpr int kResultLimitMaximum = 999;
inline constexpr int kResultLimitDefault = 100;

inline constexpr const char* kCaptchaQuestion =
    TrLater("Scheinbar verlangt die aufzurufende Seite ein Captcha, um weitere Ergebnisse zu liefern. In Browser "
    "aufrufen?\r\n(Starten Sie nach Eingabe des Codes die Suche erneut.)");
inline constexpr const char* kResearchRequestError = TrLater("Beim Abrufen der Daten trat ein Fehler auf.");

class KeywVariations {
 public:
  explicit KeywVariations(KeywVariationsEnvironment env);
  // A rating still running is shut down (as when the program ends).
  ~KeywVariations();
  KeywVariations(const KeywVariations&) = delete;
  KeywVariations& operator=(const KeywVariations&) = delete;

  // The window's settings.
  std::string keyword;                     // Schlagwort
  int service = 0;                         // DatenbankDienst
  int resultLimit = kResultLimitDefault;   // Ergebnisse: rows the suggestion service may give
  bool removeBadRatings = true;            // SchlechteAttraktivitaetEntfernen
  std::string page;                        // SchlagwortRelUrl: the page of inserted keywords
  std::string countryCode = "de";          // the project's localized/@country_code
  std::string languageCode = "de";         // the project's localized/@language_code

  ResearchResultList& List() { return list_; }
  const ResearchResultList& List() const { return list_; }
  ResearchState State() const { return state_; }
  // "Jetzt &suchen" shows while idle, "&Abbrechen" otherwise.
  bool SearchButtonVisible() const { return state_ == ResearchState::Idle; }
  bool CancelEnabled() const { return cancelEnabled_; }
  // The service whose factor the running or last rating uses.
  int RatedService() const { return ratedService_; }

  // "Jetzt &suchen": the request, the list, then the rating worker starts.
  // False when nothing was started (empty keyword, another operation runs).
  bool SuchenClick();
  // "&Abbrechen": disables itself and runs the program-wide Cancel, which
  // breaks off the request and tells the rating worker to stop. Only while
  // this window's research or rating runs: the Cancel would otherwise stop
  // whatever else runs, an upload for instance.
  void CancelClick();
  // "Fenster schließen", Esc: cancels as "&Abbrechen" does.
  void CloseClick() { CancelClick(); }
  // "Gewählte Begriffe jetzt in Schlagwort-Liste einfügen": the ticked rows.
  std::size_t InsertClick(KeywordList& keywords) { return list_.InsertCheckedInto(keywords, page); }

  // Waits, letting the user interface handle its events, until the rating
  // has ended.
  void WaitUntilIdle();

 private:
  std::string Request(const ResearchService& service, const ResearchTerms& terms, const std::string& address,
                      int& status);
  void FillList(const ResearchService& service, const std::string& answer, const std::string& address);
  void StartRating();
  void RatingFinished();

  KeywVariationsEnvironment env_;
  ResearchResultList list_;
  std::atomic<ResearchState> state_{ResearchState::Idle};
  std::atomic<bool> cancelEnabled_{true};
  int ratedService_ = 0;
  std::unique_ptr<TGetKeywAttract> worker_;
  std::unique_ptr<ScopedCancelHook> workerCancelHook_;
};

}  // namespace pelmora
