#pragma once
// Replacing a file as a whole: the new content goes to a temporary file in the
// same folder, is flushed to disk, and is renamed over the target. A crash or a
// failed write leaves either the old file or the new one, never half of each.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora {

// Writes data to path atomically. Missing parent folders are not created.
// Returns false and fills error (when given) with a short English reason from
// the operating system; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

// Test seam: while an instance lives on the calling thread, every
// WriteFileAtomically on that thread fails before the rename, as a full disk
// would. Used by tests that check that a failed save loses nothing.
class ScopedWriteFailure {
 public:
  ScopedWriteFailure();
  ~ScopedWriteFailure();
  ScopedWriteFailure(const ScopedWriteFailure&) = delete;
  ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
};

}  // namespace pelmora
