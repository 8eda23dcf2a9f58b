#pragma once
// TGetKeywAttract: the worker that rates the research results. It asks the
// search engine for the number of results of every variation that has none
// yet, rates each row, and removes bad rows when the window says so.
//
// It runs on its own thread (WorkerThread) with its own HTTP client. The
// result list belongs to the user-interface thread: every read and change of
// it is handed over there (Frontend::RunOnUiThread) and the worker waits
// until it has run. Start, Wait and the destructor run on the
// user-interface thread.

#include <atomic>
#include <functional>
#include <stop_token>
#include <string>

#include "base/Mutex.h"
#include "base/ThreadAnnotations.h"
#include "base/WorkerThread.h"
#include "platform/HttpClient.h"

namespace pelmora {

class Frontend;
class ProgramFlags;
class ResearchResultList;

inline constexpr const char* kRatingUserAgentOdd = "Mozilla/4.0 (compatible; MSIE 6.00)";
inline constexpr const char* kRatingUserAgentEven =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; de; rv:1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";
// The search engine must answer quickly or not at all.
inline constexpr long kRatingConnectTimeoutMs = 200;

struct RatingSettings {
  std::string searchUrl;     // scheme and host of the search engine
  std::string searchPhrase;  // the text before its number of results
  HttpProxySettings proxy;
  int factor = 1;  // the research service's factor for its search counts
};

class TGetKeywAttract {
 public:
  // removeBadRows and onFinished run on the user-interface thread;
  // onFinished after the flags were cleared at the end (not at shutdown).
  TGetKeywAttract(Frontend& ui, ProgramFlags& flags, ResearchResultList& list, RatingSettings settings,
                  std::function<bool()> removeBadRows, std::function<void()> onFinished);
  // Shuts the worker down and waits for it, letting queued hand-overs run.
  ~TGetKeywAttract();
  TGetKeywAttract(const TGetKeywAttract&) = delete;
  TGetKeywAttract& operator=(const TGetKeywAttract&) = delete;

  // Starts the thread (priority below normal).
  void Start();
  // Cancel: the request in progress finishes, every later row is marked
  // "(Abgebrochen)".
  void RequestStop() { thread_.RequestStop(); }
  // The program ends: the running request is broken off and the worker stops
  // at once, without touching the list or the flags.
  void Shutdown() PELMORA_EXCLUDES(clientMutex_);
  bool Finished() const { return thread_.Ended(); }
  // Waits for the thread, handling queued hand-overs meanwhile.
  void Wait() { thread_.Join(); }

 private:
  void Run(const std::stop_token& stop) PELMORA_EXCLUDES(clientMutex_);
  void RateRows(HttpClient& client, const std::stop_token& stop);
  void RunOnUi(const std::function<void()>& call);

  Frontend& ui_;
  ProgramFlags& flags_;
  ResearchResultList& list_;
  RatingSettings settings_;
  std::function<bool()> removeBadRows_;
  std::function<void()> onFinished_;

  std::atomic<bool> shuttingDown_{false};
  Mutex clientMutex_;  // keeps client_ alive while Shutdown aborts it
  HttpClient* client_ PELMORA_GUARDED_BY(clientMutex_) = nullptr;
  // Last member: it joins first, before what the worker uses goes.
  WorkerThread thread_;
};

}  // namespace pelmora
