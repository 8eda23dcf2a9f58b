/*
 * Implements the cancel flag, its hooks and the scoped guards that clear it. Cancel sets
 * CancelRequested before running the hooks under hooksMutex_, so the code a hook wakes already
 * sees the flag set. OperationGuard, CancelScope and ScopedCancelHook each clear the flags or
 * unregister their hook in their destructors, so the flags return to rest even when a scope ends
 * by an error.
 */
#include "base/ProgramFlags.h"

#include <algorithm>
#include <utility>

namespace pelmora {

void ProgramFlags::Cancel() {
  CancelRequested = true;
  std::lock_guard lock(hooksMutex_);
  // A copy, so a hook that removes itself (or another) does not disturb the walk.
  const auto hooks = hooks_;
  for (const auto& [id, hook] : hooks) {
    try {
      hook();
    } catch (...) {
      // Cancel always completes; a hook that fails has nothing left to stop.
    }
  }
}

ProgramFlags::HookId ProgramFlags::AddCancelHook(std::function<void()> hook) {
  std::lock_guard lock(hooksMutex_);
  const HookId id = nextHookId_++;
  hooks_.emplace_back(id, std::move(hook));
  return id;
}

void ProgramFlags::RemoveCancelHook(HookId id) {
  std::lock_guard lock(hooksMutex_);
  std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
}

std::optional<OperationGuard> OperationGuard::TryBegin(ProgramFlags& flags) {
  bool expected = false;
  // The compare-exchange sets OperationRunning only if it was false, so two threads can never both
  // begin.
  if (!flags.OperationRunning.compare_exchange_strong(expected, true)) return std::nullopt;
  flags.CancelRequested = false;
  return OperationGuard(flags);
}

// The moved-from guard is left with a null pointer, so only the guard that received the pointer
// clears the flags.
OperationGuard::OperationGuard(OperationGuard&& other) noexcept : flags_(std::exchange(other.flags_, nullptr)) {}

OperationGuard::~OperationGuard() {
  if (flags_ == nullptr) return;
  flags_->CancelRequested = false;
  flags_->OperationRunning = false;
}

CancelScope::CancelScope(ProgramFlags& flags) : flags_(flags) { flags_.CancelRequested = false; }
CancelScope::~CancelScope() { flags_.CancelRequested = false; }

ScopedCancelHook::ScopedCancelHook(ProgramFlags& flags, std::function<void()> hook)
    : flags_(flags), id_(flags.AddCancelHook(std::move(hook))) {}
ScopedCancelHook::~ScopedCancelHook() { flags_.RemoveCancelHook(id_); }

}  // namespace pelmora
