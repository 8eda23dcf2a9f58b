#pragma once
// The one way the engine runs a worker thread: start it with a body, ask it
// to stop, join it. The upload workers and the rating worker of the research
// are built on it.
//
// Stop. RequestStop only asks: the body reads its std::stop_token at its
// loop points (a std::stop_callback can break off a blocking call). Nothing
// is interrupted from outside.
//
// Join. A worker hands calls to the user-interface thread and waits for them,
// so that thread must keep handling its events while it joins: Join does that
// through Frontend::ProcessEventsUntil, which sleeps until a hand-over comes
// or the body has returned (the worker wakes it as its last act). On any
// other thread Join simply waits.
//
// Lifetime. The object owns the thread: the destructor asks it to stop and
// joins it as Join does. The Frontend must outlive the object. Start, Join
// and the destructor are for the owner's thread; RequestStop, Ended and
// StopRequested for any thread.

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

namespace pelmora {

class Frontend;

class WorkerThread {
 public:
  using Body = std::function<void(std::stop_token)>;

  explicit WorkerThread(Frontend& ui) : ui_(ui) {}
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs body on a new thread. Once only; an exception leaving body is
  // swallowed (nothing may escape a thread), so the body reports its own.
  void Start(Body body);
  void RequestStop() { stop_.request_stop(); }
  bool StopRequested() const { return stop_.stop_requested(); }
  // The body has returned (or the thread never started).
  bool Ended() const { return ended_.load(std::memory_order_acquire); }
  // Waits until the body has returned and the thread is gone; on the
  // user-interface thread it handles events meanwhile. Returns at once when
  // the thread never started or was joined already.
  void Join();

 private:
  Frontend& ui_;
  // Made once and never replaced, so RequestStop from another thread (a
  // cancel hook) never races with Start.
  std::stop_source stop_;
  std::atomic<bool> ended_{true};
  std::thread thread_;
};

}  // namespace pelmora
