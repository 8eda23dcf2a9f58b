#include "generation/PageFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "formats/PathHelpers.h"
#include "log/Clock.h"

namespace pelmora {

namespace {

// True when every line already ends in CR LF, the usual case for pages the run
// read itself: every LF follows a CR, and there are as many CRs as LFs, so every
// CR is followed by its LF.
bool HasOnlyCrLfLines(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() < 2 || text[text.size() - 2] != '\r' || text.back() != '\n') return false;
  std::size_t lineFeeds = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr; ++p) {
    if (p == begin || p[-1] != '\r') return false;
    ++lineFeeds;
  }
  return static_cast<std::size_t>(std::count(begin, end, '\r')) == lineFeeds;
}

}  // namespace

std::string JoinLinesCrLf(std::string_view text) {
  if (HasOnlyCrLfLines(text)) return std::string(text);
  std::string result;
  result.reserve(text.size() + text.size() / 32 + 2);
  std::size_t lineStart = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    result.append(text.substr(lineStart, i - lineStart)).append("\r\n");
    if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
    lineStart = i + 1;
  }
  if (lineStart < size) result.append(text.substr(lineStart)).append("\r\n");
  return result;
}

std::string ReadPageText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw EGenerationFileError("Die Datei \"" + TextFromNativePath(path) + "\" kann nicht ge\xF6" "ffnet werden.");
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw EGenerationFileError("Die Datei \"" + TextFromNativePath(path) + "\" kann nicht gelesen werden.");
  }
  return JoinLinesCrLf(text.str());
}

void WritePageText(const std::filesystem::path& path, std::string_view text) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  // Pages are new files in a folder the run emptied, thousands per run: a
  // plain write, checked, instead of a synced replacement of each one.
  const std::string data = JoinLinesCrLf(text);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) {
    throw EGenerationFileError("Die Datei \"" + TextFromNativePath(path) + "\" kann nicht erstellt werden.");
  }
}

std::string RecordTimeStamp(const Clock& clock) {
  const LocalDateTime now = clock.Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  return text;
}

}  // namespace pelmora
