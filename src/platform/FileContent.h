#pragma once
// The one way the program reads and writes whole files.
//
// Replacing a file: the new content goes to a temporary file in the same
// folder, is flushed to disk, and is renamed over the target. A crash or a
// failed write leaves either the old file or the new one, never half of each.
// Files that are new in a folder the caller just emptied (thousands of
// generated pages) are written plainly instead, every step checked.
//
// Failures are results with a short English reason from the operating
// system; nothing here throws.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace pelmora {

// The bytes of a file. The reason of a failure starts with kCannotOpen when
// the file could not be opened at all (missing, not allowed), else reading it
// failed.
inline constexpr std::string_view kCannotOpen = "cannot open ";
Result<std::string> ReadWholeFile(const std::filesystem::path& path);
// The same into text, reusing its buffer (a run reads thousands of pages).
Result<void> ReadWholeFile(const std::filesystem::path& path, std::string& text);

// Writes data to path atomically. Missing parent folders are not created.
// On failure the old file is untouched.
Result<void> WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

// WriteFileAtomically for content that arrives in pieces (a download): Open
// makes the temporary file beside the target, Write adds to it, Commit
// renames it over the target. Without a Commit (a failure on the way) the
// target stays as it was and the temporary file goes.
class FileReplacement {
 public:
  explicit FileReplacement(std::filesystem::path target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  Result<void> Open();
  Result<void> Write(std::string_view data);
  Result<void> Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::string temp_;
  int fd_ = -1;
};

// Creates or truncates path and writes the parts one after the other, without
// the temporary file and the flush to disk of WriteFileAtomically; missing
// parent folders are created. On failure the file may be left incomplete.
Result<void> WriteFileChecked(const std::filesystem::path& path,
                              std::initializer_list<std::string_view> parts);

// Appends data at the end of path, creating it when missing. Log lines: the
// test seam below leaves it alone.
Result<void> AppendToFile(const std::filesystem::path& path, std::string_view data);

// AppendToFile for many appends to the same file: the file stays open between
// them and is opened again only when the path changes or a write failed. Each
// Append is one write, so readers see every appended piece at once.
class AppendingFile {
 public:
  AppendingFile() = default;
  ~AppendingFile();
  AppendingFile(const AppendingFile&) = delete;
  AppendingFile& operator=(const AppendingFile&) = delete;

  Result<void> Append(const std::filesystem::path& path, std::string_view data);
  void Close();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Test seam: while an instance lives on the calling thread, every write of
// this API on that thread fails as a full disk would (WriteFileAtomically
// before the rename, so the old file stays). Used by tests that check that a
// failed save loses nothing.
class ScopedWriteFailure {
 public:
  ScopedWriteFailure();
  ~ScopedWriteFailure();
  ScopedWriteFailure(const ScopedWriteFailure&) = delete;
  ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
};

}  // namespace pelmora
