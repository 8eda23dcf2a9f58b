#include "keywords/KeywVariationsThread.h"

#include <chrono>
#include <optional>

#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "keywords/ResearchRating.h"
#include "keywords/ResearchResultList.h"
#include "keywords/ResearchServices.h"
#include "platform/ThreadPriority.h"

namespace pelmora {
namespace {

struct RowSnapshot {
  std::string variation;
  std::string results;
  std::string searches;
};

}  // namespace

TGetKeywAttract::TGetKeywAttract(Frontend& ui, ProgramFlags& flags, ResearchResultList& list,
                                 RatingSettings settings, std::function<bool()> removeBadRows,
                                 std::function<void()> onFinished)
    : ui_(ui),
      flags_(flags),
      list_(list),
      settings_(std::move(settings)),
      removeBadRows_(std::move(removeBadRows)),
      onFinished_(std::move(onFinished)) {}

TGetKeywAttract::~TGetKeywAttract() {
  Shutdown();
  Wait();
}

void TGetKeywAttract::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void TGetKeywAttract::Shutdown() {
  shuttingDown_ = true;
  std::lock_guard lock(clientMutex_);
  if (client_ != nullptr) client_->Abort();
}

void TGetKeywAttract::Wait() {
  if (!thread_.joinable()) return;
  // The worker may be waiting for a hand-over that only this thread can run.
  while (!finished_) {
    // An abort that came between two requests is lost, so it is repeated.
    if (shuttingDown_) Shutdown();
    ui_.ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  thread_.join();
}

void TGetKeywAttract::RunOnUi(const std::function<void()>& call) { ui_.RunOnUiThread(call); }

void TGetKeywAttract::Run() {
  LowerThreadPriority();
  try {
    HttpClient client;
    client.SetConnectTimeoutMs(kRatingConnectTimeoutMs);
    client.SetProxy(settings_.proxy);
    {
      std::lock_guard lock(clientMutex_);
      client_ = &client;
    }
    struct Unregister {
      std::mutex& mutex;
      HttpClient*& client;
      ~Unregister() {
        std::lock_guard lock(mutex);
        client = nullptr;
      }
    } unregister{clientMutex_, client_};
    RateRows(client);
  } catch (...) {
    // Nothing may escape a thread; the end below still runs.
  }
  if (!shuttingDown_) {
    try {
      RunOnUi([this] {
        flags_.CancelRequested = false;
        flags_.OperationRunning = false;
        if (onFinished_) onFinished_();
      });
    } catch (...) {
    }
  }
  finished_ = true;
}

void TGetKeywAttract::RateRows(HttpClient& client) {
  std::size_t index = 0;
  while (!shuttingDown_) {
    const bool cancelled = stopRequested_ || flags_.CancelRequested;
    std::optional<RowSnapshot> row;
    RunOnUi([&] {
      if (index >= list_.Count()) return;
      const ResearchRow& current = list_.At(index);
      row = RowSnapshot{current.variation, current.results, current.searches};
      if (cancelled) list_.SetResults(index, kResultsCancelled);
    });
    if (!row) return;  // all rows done
    if (cancelled) {
      ++index;
      continue;
    }

    if (!IsKnownResultCount(row->results)) {
      client.SetUserAgent(index % 2 == 1 ? kRatingUserAgentOdd : kRatingUserAgentEven);
      const std::string answer = client.Get(RatingSearchUrl(settings_.searchUrl, row->variation));
      if (shuttingDown_) return;
      if (client.StatusCode() != 200) {
        RunOnUi([&] { list_.SetResults(index, kResultsFailed); });
        ++index;
        continue;
      }
      std::optional<std::string> count = ExtractResultCount(answer, settings_.searchPhrase);
      // The search engine's page has changed: nothing more can be rated.
      if (!count) return;
      row->results = *count;
      RunOnUi([&] { list_.SetResults(index, *count); });
    }

    const std::optional<std::string> rating = RateVariation(row->results, row->searches, settings_.factor);
    bool removed = false;
    if (rating) {
      RunOnUi([&] {
        index -= list_.ApplyDeferredRemovals(index);
        list_.SetRating(index, *rating);
        if (IsBadRating(*rating) && removeBadRows_ && removeBadRows_()) removed = list_.RemoveOrDefer(index);
      });
    }
    // A removed row's place is taken by the next one.
    if (!removed) ++index;
  }
}

}  // namespace pelmora
