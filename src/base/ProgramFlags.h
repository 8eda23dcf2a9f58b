#pragma once
// The program-wide flags of long operations and the one Cancel that stops them.
//
// CancelRequested is read by worker threads and so is atomic. OperationRunning
// keeps a second long operation from starting while one runs. RemovalRunning
// is set while files are being removed from the server, which wants no error
// boxes popping up in the middle of its work.
//
// Code that can interrupt something (the HTTP client, the rating worker, the
// upload workers) registers a cancel hook; Cancel() runs the hooks in the
// order they were added. A hook must not throw; if it does, the error is
// swallowed, because Cancel always completes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace pelmora {

class ProgramFlags {
 public:
  using HookId = std::uint64_t;

  std::atomic<bool> CancelRequested{false};
  std::atomic<bool> OperationRunning{false};
  std::atomic<bool> RemovalRunning{false};

  // Sets CancelRequested, then runs every registered hook.
  void Cancel();

  HookId AddCancelHook(std::function<void()> hook);
  void RemoveCancelHook(HookId id);

 private:
  // Held while hooks run, so a hook is never removed halfway through its run;
  // recursive so that a hook may remove itself.
  std::recursive_mutex hooksMutex_;
  std::vector<std::pair<HookId, std::function<void()>>> hooks_;
  HookId nextHookId_ = 1;
};

// A long operation that must not run beside another one. TryBegin gives
// nothing while another operation runs; otherwise it sets OperationRunning
// and clears CancelRequested; the end of the guard clears both, also when the
// operation ends by an error.
class OperationGuard {
 public:
  static std::optional<OperationGuard> TryBegin(ProgramFlags& flags);
  OperationGuard(OperationGuard&& other) noexcept;
  OperationGuard& operator=(OperationGuard&&) = delete;
  OperationGuard(const OperationGuard&) = delete;
  OperationGuard& operator=(const OperationGuard&) = delete;
  ~OperationGuard();

 private:
  explicit OperationGuard(ProgramFlags& flags) : flags_(&flags) {}
  ProgramFlags* flags_;
};

// For operations that only use the Cancel button (no OperationRunning):
// clears CancelRequested at the start and at the end.
class CancelScope {
 public:
  explicit CancelScope(ProgramFlags& flags);
  ~CancelScope();
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;

 private:
  ProgramFlags& flags_;
};

// Registers a cancel hook for the lifetime of the object.
class ScopedCancelHook {
 public:
  ScopedCancelHook(ProgramFlags& flags, std::function<void()> hook);
  ~ScopedCancelHook();
  ScopedCancelHook(const ScopedCancelHook&) = delete;
  ScopedCancelHook& operator=(const ScopedCancelHook&) = delete;

 private:
  ProgramFlags& flags_;
  ProgramFlags::HookId id_;
};

}  // namespace pelmora
