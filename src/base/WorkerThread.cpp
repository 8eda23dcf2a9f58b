#include "base/WorkerThread.h"

#include <utility>

#include "base/Frontend.h"

namespace pelmora {

WorkerThread::~WorkerThread() {
  RequestStop();
  Join();
}

void WorkerThread::Start(Body body) {
  if (thread_.joinable()) return;
  ended_.store(false, std::memory_order_release);
  thread_ = std::thread([this, body = std::move(body), stop = stop_.get_token()] {
    try {
      body(stop);
    } catch (...) {
    }
    ended_.store(true, std::memory_order_release);
    // A Join on the user-interface thread may be asleep waiting for this.
    ui_.WakeUp();
  });
}

void WorkerThread::Join() {
  if (!thread_.joinable()) return;
  if (ui_.OnUiThread()) ui_.ProcessEventsUntil([this] { return Ended(); });
  thread_.join();
}

}  // namespace pelmora
