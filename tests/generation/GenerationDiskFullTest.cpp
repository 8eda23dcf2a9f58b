// A disk that fills up during the generation run: every file left in the
// doorway folder is recorded (the upload sends whatever lies there, and only
// recorded files can be stamped and later taken off the server), and the
// report counts only pages that were written and recorded.
//
// The full disk is a limit on the file size (RLIMIT_FSIZE) in a child
// process: writes beyond it fail with EFBIG, as on a disk that is full.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <functional>

#include "GenerationWorld.h"
#include "formats/XMLNode.h"
#include "platform/FileContent.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

// Runs body in a child process whose files cannot grow beyond limit bytes;
// the child's exit code, or -1 when it did not exit.
int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The files below a folder, relative paths with "/", sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// What the child reports: pages counted, or 99 when the records were lost.
int Outcome(const GenerationReport& report) { return report.recordsSaved ? report.pagesWritten : 99; }

// The rel_fn of every doorway_files record in project.xml on disk.
std::vector<std::string> RecordedFiles(const std::filesystem::path& projectXml) {
  std::string xml = testing::ReadFile(projectXml);
  const std::size_t begin = xml.find("<doorway_files");
  xml = begin == std::string::npos ? std::string() : xml.substr(begin, xml.find("</doorway_files>") - begin);
  std::vector<std::string> found;
  for (std::size_t at = xml.find("rel_fn=\""); at != std::string::npos; at = xml.find("rel_fn=\"", at + 1)) {
    const std::size_t start = at + 8;
    found.push_back(xml.substr(start, xml.find('"', start) - start));
  }
  return found;
}

// One page is larger than the disk allows: it fails and leaves nothing, the
// run ends there, and the pages before it are on disk and recorded.
TEST(GenerationDiskFull, APageCutShortLeavesNothingAndIsNotCounted) {
  GenerationWorld world;
  world.AddPage("klein.html", "klein.html", "<html><head><title>K</title></head><body><p>x</p></body></html>");
  world.AddPage("gross.html", "gross.html",
                "<html><head><title>G</title></head><body><p>" + std::string(200000, 'x') + "</p></body></html>");
  world.SetKeywords({"Hut", "Schal", "Mantel", "Gurt"}, "klein.html");
  world.project().keywords[2].relUrl = "gross.html";
  ASSERT_TRUE(world.store->SaveProject());

  const int outcome = RunWithFileSizeLimit(64 * 1024, [&] { return Outcome(world.Generate()); });

  EXPECT_EQ(outcome, 2);
  const std::filesystem::path doorway = world.project().folder / "doorway";
  EXPECT_EQ(FilesBelow(doorway), (std::vector<std::string>{"hut.html", "schal.html"}));
  std::vector<std::string> recorded = RecordedFiles(world.project().DocumentPath());
  std::sort(recorded.begin(), recorded.end());
  EXPECT_EQ(recorded, (std::vector<std::string>{"hut.html", "schal.html"}));
}

// The pages fit, but project.xml cannot take their records: the pages are
// deleted again, so a later upload publishes nothing that has no record.
TEST(GenerationDiskFull, PagesWhoseRecordsCannotBeSavedAreDeleted) {
  GenerationWorld world;
  world.AddPage("klein.html", "klein.html", "<html><head><title>K</title></head><body><p>x</p></body></html>");
  std::vector<std::string> keywords;
  for (int i = 0; i < 60; ++i) keywords.push_back("Schlagwort Nummer " + std::to_string(i));
  world.SetKeywords(keywords, "klein.html");
  ASSERT_TRUE(world.store->SaveProject());
  const std::string before = testing::ReadFile(world.project().DocumentPath());
  ASSERT_LT(before.size(), 8000u);

  const int outcome = RunWithFileSizeLimit(8000, [&] { return Outcome(world.Generate()); });

  EXPECT_EQ(outcome, 99);
  EXPECT_EQ(testing::ReadFile(world.project().DocumentPath()), before);
  for (const std::string& file : FilesBelow(world.project().folder / "doorway"))
    EXPECT_EQ(file.find(".html"), std::string::npos) << file;
}

// In the process itself: a page that cannot be written at all leaves no
// empty file behind.
TEST(GenerationDiskFull, AFailedWriteLeavesNoEmptyPage) {
  GenerationWorld world;
  world.SetKeywords({"Hut"});
  GenerationReport report;
  {
    ScopedWriteFailure diskFull;
    report = world.Generate();
  }
  EXPECT_TRUE(report.endedByError);
  EXPECT_EQ(report.pagesWritten, 0);
  EXPECT_FALSE(world.DoorwayExists("hut.html"));
}

}  // namespace
}  // namespace pelmora
