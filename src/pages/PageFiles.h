#pragma once
// Page files as the generation run and the hidden link insertion read and write
// them: 8-bit text read as lines (ending at CR, LF or CR LF) and written with
// CR LF after every line.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ErrorName.h"

namespace pelmora {

class Clock;

// A file the run needs could not be read or written; the run ends with it.
class EGenerationFileError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EGenerationFileError"; }
  using std::runtime_error::runtime_error;
};

// Reads a page file and joins its lines with CR LF; throws EGenerationFileError.
std::string ReadPageText(const std::filesystem::path& path);
// The same into text, reusing its buffer (a run reads thousands of pages).
void ReadPageText(const std::filesystem::path& path, std::string& text);

// Writes the text's lines, each followed by CR LF, replacing the file as a
// whole; missing folders are created. Throws EGenerationFileError, and then
// no part of the file is left.
void WritePageText(const std::filesystem::path& path, std::string_view text);
// The same with whole lines, already ending in CR LF, written before the text
// (spares moving a whole page to put a line in front).
void WritePageText(const std::filesystem::path& path, std::string_view crLfLines, std::string_view text);

// "yyyy-mm-dd hh:nn:ss" of the clock's local time, as records store it.
std::string RecordTimeStamp(const Clock& clock);

}  // namespace pelmora
