/*
 * Rates research rows on a worker thread. Start runs Run, which sets up one HttpClient, publishes
 * it in client_ under clientMutex_ so Shutdown can abort it, and lets RateRows walk the rows by
 * index. Each read or change of the list goes through RunOnUi to the user-interface thread, so a
 * row is copied into a RowSnapshot and rated from the copy. shuttingDown_ ends the work without
 * touching the list or the flags. A stop request or CancelRequested instead marks every remaining
 * row; afterwards the flags are cleared and onFinished_ runs.
 */
#include "keywords/KeywVariationsThread.h"

#include "platform/Translation.h"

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
      onFinished_(std::move(onFinished)),
      thread_(ui) {}

TGetKeywAttract::~TGetKeywAttract() {
  Shutdown();
  Wait();
}

void TGetKeywAttract::Start() {
  thread_.Start([this](std::stop_token stop) { Run(stop); });
}

void TGetKeywAttract::Shutdown() {
  shuttingDown_ = true;
  MutexLock lock(clientMutex_);
  if (client_ != nullptr) client_->Abort();
}

void TGetKeywAttract::RunOnUi(const std::function<void()>& call) { ui_.RunOnUiThread(call); }

void TGetKeywAttract::Run(const std::stop_token& stop) {
  LowerThreadPriority();
  try {
    HttpClient client;
    client.SetConnectTimeoutMs(kRatingConnectTimeoutMs);
    client.SetProxy(settings_.proxy);
    // Shutdown's abort is lost when it comes between two requests; the
    // request that follows breaks itself off at its first idle round.
    client.SetIdleCallback([this, &client] {
      if (shuttingDown_) client.Abort();
    });
    {
      MutexLock lock(clientMutex_);
      client_ = &client;
    }
    // Clears client_ under the mutex when the scope ends, also when RateRows throws. It is
    // declared after client, so it runs first and Shutdown never aborts a destroyed client.
    struct Unregister {
      TGetKeywAttract& self;
      ~Unregister() {
        MutexLock lock(self.clientMutex_);
        self.client_ = nullptr;
      }
    } unregister{*this};
    RateRows(client, stop);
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
}

void TGetKeywAttract::RateRows(HttpClient& client, const std::stop_token& stop) {
  std::size_t index = 0;
  while (!shuttingDown_) {
    // Read once per row, so the marking on the user-interface thread and the skip below agree.
    // After a cancel, every remaining row is marked and skipped until the list runs out.
    const bool cancelled = stop.stop_requested() || flags_.CancelRequested;
    std::optional<RowSnapshot> row;
    RunOnUi([&] {
      if (index >= list_.Count()) return;
      const ResearchRow& current = list_.At(index);
      row = RowSnapshot{current.variation, current.results, current.searches};
      if (cancelled) list_.SetResults(index, Tr(kResultsCancelled));
    });
    if (!row) return;  // all rows done
    if (cancelled) {
      ++index;
      continue;
    }

    if (!IsKnownResultCount(row->results)) {
      // Even and odd indexes alternate between the two user agents.
      client.SetUserAgent(index % 2 == 1 ? kRatingUserAgentOdd : kRatingUserAgentEven);
      const std::string answer = client.Get(RatingSearchUrl(settings_.searchUrl, row->variation));
      // Shutdown aborted the request, so its answer is not used.
      if (shuttingDown_) return;
      if (client.StatusCode() != 200) {
        RunOnUi([&] { list_.SetResults(index, Tr(kResultsFailed)); });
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
        // Removals deferred before index move the row down: if two are applied, the row at 5 is
        // now at 3, and index follows it.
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
