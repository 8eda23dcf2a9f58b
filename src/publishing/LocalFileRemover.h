#pragma once
// Deletes uploaded files on a few threads of its own. Deleting a file that
// was flushed to disk waits for the file system's journal, often longer than
// the whole transfer of a small page; done on the upload connection it would
// hold that connection idle for every file. Here the deletions of many files
// run side by side and the connections go on with their next file.
//
// Remove is callable from any thread; WaitUntilDone waits for everything
// handed over so far. The destructor finishes what is queued: every queued
// file is already on the server.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/Mutex.h"
#include "base/ThreadAnnotations.h"

namespace pelmora {

class LocalFileRemover {
 public:
  explicit LocalFileRemover(int threads = 8);
  ~LocalFileRemover();
  LocalFileRemover(const LocalFileRemover&) = delete;
  LocalFileRemover& operator=(const LocalFileRemover&) = delete;

  // Failures are ignored: a file left behind goes up once more next time.
  void Remove(std::filesystem::path file) PELMORA_EXCLUDES(mutex_);
  void WaitUntilDone() PELMORA_EXCLUDES(mutex_);

 private:
  void Run() PELMORA_EXCLUDES(mutex_);

  Mutex mutex_;
  std::condition_variable_any work_;  // a file queued, or ending
  std::condition_variable_any done_;  // queue empty and nothing in hand
  int idle_ PELMORA_GUARDED_BY(mutex_) = 0;  // threads waiting for work
  std::deque<std::filesystem::path> queue_ PELMORA_GUARDED_BY(mutex_);
  std::size_t busy_ PELMORA_GUARDED_BY(mutex_) = 0;  // taken from the queue, not yet deleted
  bool ending_ PELMORA_GUARDED_BY(mutex_) = false;
  std::vector<std::thread> threads_;  // last: they start once the rest is set up
};

}  // namespace pelmora
