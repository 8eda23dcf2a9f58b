#pragma once
// The generation run ("Erstellen" on the page "Doorway-Seiten: Erstellung"):
// one doorway page per keyword below the project's doorway\ folder, recorded
// in doorway_files and linked from the doorway sitemap, then the helper files
// and the reports. Runs on the calling (user-interface) thread behind the
// progress window, one step per keyword list entry; Cancel stops it before
// the next page, and what was written so far stays recorded.

#include <cstdint>
#include <optional>

#include "generation/GenerationHooks.h"

namespace pelmora {

class ProgressWindow;
class ProjectStore;

struct GenerationOptions {
  bool logFileContents = false;  // global setting log_file_contents
  GenerationHooks hooks = StandardGenerationHooks();
  // Fixes the random choices; unset: seeded from the clock.
  std::optional<std::uint64_t> seed;
  // The program's one progress window; nullptr: none is shown (Cancel still stops the run).
  ProgressWindow* progress = nullptr;
};

struct GenerationReport {
  bool started = false;       // the website address check passed
  bool endedByError = false;  // an error ended the run (reported by the error handler)
  bool cancelled = false;     // Cancel stopped it before the end of the keyword list
  // project.xml took the records of the run's files; when not, the files
  // were deleted again and pagesWritten is 0.
  bool recordsSaved = true;
  int pagesWritten = 0;  // doorway pages written and recorded
};

// Runs the whole generation for the store's open project.
GenerationReport RunGeneration(ProjectStore& store, const GenerationOptions& options);

}  // namespace pelmora
