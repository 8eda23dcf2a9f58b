#include "publishing/LocalFileRemover.h"

#include <system_error>

#include "platform/ThreadPriority.h"

namespace pelmora {

LocalFileRemover::LocalFileRemover(int threads) {
  threads_.reserve(static_cast<std::size_t>(threads));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

LocalFileRemover::~LocalFileRemover() {
  {
    MutexLock lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void LocalFileRemover::Remove(std::filesystem::path file) {
  bool wake = false;
  {
    MutexLock lock(mutex_);
    queue_.push_back(std::move(file));
    // A busy thread takes the next file when it is done; another one is
    // woken only when more files wait than threads are busy, which spares
    // a thread switch per file while deleting keeps up.
    wake = idle_ > 0 && queue_.size() > busy_;
  }
  if (wake) work_.notify_one();
}

void LocalFileRemover::WaitUntilDone() {
  MutexLock lock(mutex_);
  done_.wait(mutex_, [this]() PELMORA_REQUIRES(mutex_) { return queue_.empty() && busy_ == 0; });
}

void LocalFileRemover::Run() {
  // Deleting waits for the disk; the upload connections and the server
  // come first when they want the processor.
  LowerThreadPriority();
  bool removedOne = false;
  for (;;) {
    std::filesystem::path file;
    {
      MutexLock lock(mutex_);
      if (removedOne) {
        --busy_;
        if (queue_.empty() && busy_ == 0) done_.notify_all();
      }
      ++idle_;
      work_.wait(mutex_, [this]() PELMORA_REQUIRES(mutex_) { return ending_ || !queue_.empty(); });
      --idle_;
      // Ending only once the queue is empty: what is queued is on the server.
      if (queue_.empty()) return;
      file = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    removedOne = true;
  }
}

}  // namespace pelmora
