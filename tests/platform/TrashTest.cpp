/*
 * Tests MoveToTrash against a trash folder inside a temporary directory made for each test. A
 * moved item lands under files/, and a .trashinfo under info/ records the encoded original path
 * and a deletion time. Name clashes get numbered suffixes, and a failed move leaves the source
 * untouched. The fixture names the directory after the running test and removes it both before and
 * after each test.
 */
#include "platform/Trash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pelmora-trash-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears leftovers of an earlier run that did not reach TearDown.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    trash_ = dir_ / "Trash";
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  fs::path trash_;
};

TEST_F(TrashTest, TrashedFolderKeepsItsContentAndRecordsWhereItCameFrom) {
  const fs::path folder = dir_ / "work" / "my project";
  fs::create_directories(folder / "www");
  std::ofstream(folder / "www" / "index.html") << "page";
  const Result<void> moved = MoveToTrash(folder, trash_);
  ASSERT_TRUE(moved) << moved.Error();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(Read(trash_ / "files" / "my project" / "www" / "index.html"), "page");
  const std::string info = Read(trash_ / "info" / "my project.trashinfo");
  // The space in "my project" is written as %20, after the absolute path of its folder.
  EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + (dir_ / "work").native() + "/my%20project\nDeletionDate="))
      << info;
  // 13 is the length of "DeletionDate=", so the file must end right after the timestamp.
  EXPECT_EQ(info.size(), info.find("DeletionDate=") + 13 + 19 + 1);  // yyyy-mm-ddThh:mm:ss and a newline
  // The trash folder is created accessible to its owner only (rwx for the owner, nothing for
  // others).
  EXPECT_EQ(fs::status(trash_).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TrashTest, SameNameGetsAFreeNameInTheTrash) {
  for (int i = 0; i < 3; ++i) {
    std::ofstream(dir_ / "work" / "a.txt") << i;
    ASSERT_TRUE(MoveToTrash(dir_ / "work" / "a.txt", trash_));
  }
  EXPECT_EQ(Read(trash_ / "files" / "a.txt"), "0");
  // The suffix follows the whole name, extension included, and the info file takes the same
  // numbered name.
  EXPECT_EQ(Read(trash_ / "files" / "a.txt.2"), "1");
  EXPECT_EQ(Read(trash_ / "files" / "a.txt.3"), "2");
  EXPECT_TRUE(fs::exists(trash_ / "info" / "a.txt.3.trashinfo"));
}

TEST_F(TrashTest, FailureLeavesNoTraces) {
  const Result<void> missing = MoveToTrash(dir_ / "work" / "missing", trash_);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.Error().empty());
  // A trash on a path that cannot be a folder.
  std::ofstream(dir_ / "work" / "keep.txt") << "k";
  std::ofstream(dir_ / "notafolder") << "";
  // A trash below a regular file cannot be created; the source must still be in place with its
  // content.
  EXPECT_FALSE(MoveToTrash(dir_ / "work" / "keep.txt", dir_ / "notafolder" / "Trash"));
  EXPECT_EQ(Read(dir_ / "work" / "keep.txt"), "k");
}

}  // namespace
}  // namespace pelmora
