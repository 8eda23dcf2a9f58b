#include "pages/PageFiles.h"

#include <cstdio>

#include "formats/LineEnds.h"
#include "formats/PathHelpers.h"
#include "base/Clock.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {


void ReadPageText(const std::filesystem::path& path, std::string& text) {
  // Opening and reading fail with different messages, as the user knows them.
  if (const Result<void> read = ReadWholeFile(path, text); !read) {
    const bool opened = !read.Error().starts_with(kCannotOpen);
    throw EGenerationFileError(Tr("Die Datei \"") + TextFromNativePath(path) + Tr("\" kann nicht ") +
                               (opened ? Tr("gelesen werden.") : Tr("ge\xF6" "ffnet werden.")));
  }
  switch (ClassifyLineBreaks(text)) {
    case LineBreaks::CrLfOnly:
      return;
    case LineBreaks::CrLfOnlyButLast:
      text.append("\r\n");
      return;
    case LineBreaks::Mixed:
      text = JoinLinesCrLf(text);
      return;
  }
}

std::string ReadPageText(const std::filesystem::path& path) {
  std::string text;
  ReadPageText(path, text);
  return text;
}

void WritePageText(const std::filesystem::path& path, std::string_view text) { WritePageText(path, {}, text); }

void WritePageText(const std::filesystem::path& path, std::string_view crLfLines, std::string_view text) {
  // Pages are new files in a folder the run emptied, thousands per run: a
  // plain write, checked, instead of a synced replacement of each one.
  std::string joined;
  std::string_view ending;
  switch (ClassifyLineBreaks(text)) {
    case LineBreaks::CrLfOnly:
      break;
    case LineBreaks::CrLfOnlyButLast:
      ending = "\r\n";
      break;
    case LineBreaks::Mixed:
      joined = JoinLinesCrLf(text);
      text = joined;
      break;
  }
  if (!WriteFileChecked(path, {crLfLines, text, ending})) {
    // A page cut short by a full disk must not stay behind: whatever lies in
    // the doorway folder goes to the server with the next upload.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    throw EGenerationFileError(Tr("Die Datei \"") + TextFromNativePath(path) + Tr("\" kann nicht erstellt werden."));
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
