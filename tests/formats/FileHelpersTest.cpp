/*
 * Checks the file helpers against real files, each test in a folder of its own. The fixture
 * recreates that folder in SetUp and removes it in TearDown. Make writes a file and creates its
 * parent folders, and Read returns a file's bytes. The tests cover listing with mask and depth,
 * copying, moving, deleting into the trash or for good, attributes and temporary names.
 */
#include "formats/FileHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

class FileHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps the tests' folders apart; removing the folder first clears what an
    // interrupted earlier run left behind.
    dir_ = fs::temp_directory_path() /
           ("pelmora-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Make(const fs::path& relative, const std::string& content = "x") {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(FileHelpersTest, ListFilesPutsSubfoldersFirstAndHonoursDepthAndMask) {
  // Names that start with a dot, whether file or folder, are expected to be left out of every
  // listing below.
  for (const char* f : {"top/b.log", "top/a.txt", "top/.hidden.log", "top/noext", "top/sub1/x.LOG",
                        "top/sub1/deep/y.log", "top/sub2/z.log", "top/.hid/q.log"}) {
    Make(f);
  }
  const fs::path top = dir_ / "top";
  struct Case {
    int depth;
    const char* mask;
    Paths expected;
  } cases[] = {
      {-1, "*.log", {"sub1/deep/y.log", "sub1/x.LOG", "sub2/z.log", "b.log"}},
      {0, "*.log", {"b.log"}},
      {1, "*.log", {"b.log"}},
      {2, "*.log", {"sub1/x.LOG", "sub2/z.log", "b.log"}},
      {1, "*.*", {"a.txt", "b.log", "noext"}},
      {1, "?.txt", {"a.txt"}},
  };
  for (const auto& c : cases) {
    Paths list;
    // With false, results are relative to top.
    ListFiles(top, c.mask, list, c.depth, false);
    EXPECT_EQ(list, c.expected) << c.mask << " depth " << c.depth;
  }
  // The entry "kept" shows that results are appended to the vector and not replacing it; true
  // gives full paths.
  Paths full{"kept"};
  ListFiles(top, "b.*", full, 1, true);
  EXPECT_EQ(full, (Paths{"kept", top / "b.log"}));
}

TEST_F(FileHelpersTest, ListFoldersPutsEachFolderBeforeItsChildren) {
  for (const char* f : {"top/sub1/deep/y.log", "top/sub2/z.log", "top/.hid/q.log"}) Make(f);
  // The link points back at top, so following it would recurse without end; it is not in the
  // expected list.
  fs::create_symlink(dir_ / "top", dir_ / "top/sub2/loop");  // never followed
  Paths list;
  // Each folder is listed before its own subfolders, and depth 1 gives only the direct ones.
  ListFolders(dir_ / "top", "*.*", list, -1, false);
  EXPECT_EQ(list, (Paths{"sub1", "sub1/deep", "sub2"}));
  list.clear();
  ListFolders(dir_ / "top", "*", list, 1, true);
  EXPECT_EQ(list, (Paths{dir_ / "top/sub1", dir_ / "top/sub2"}));
}

TEST_F(FileHelpersTest, CopyHelpers) {
  // A missing source fails.
  EXPECT_FALSE(CopyFileMakingFolders(dir_ / "missing", dir_ / "t"));
  const fs::path source = Make("src/a.txt", "new");
  Make("dst/deep/a.txt", "old");
  EXPECT_TRUE(CopyFileMakingFolders(source, dir_ / "dst/deep/a.txt"));
  EXPECT_EQ(Read(dir_ / "dst/deep/a.txt"), "new");
  EXPECT_TRUE(CopyFileMakingFolders(source, dir_ / "made/on/demand.txt"));

  Make("src/sub/b.txt", "b");
  Make("src/.dot", "d");
  // Unlike listing, copying takes dot files and whole subtrees along.
  EXPECT_TRUE(CopyFolderContents(dir_ / "src", dir_ / "copy"));
  EXPECT_EQ(Read(dir_ / "copy/a.txt"), "new");
  EXPECT_EQ(Read(dir_ / "copy/sub/b.txt"), "b");
  EXPECT_EQ(Read(dir_ / "copy/.dot"), "d");
}

TEST_F(FileHelpersTest, MoveFileReplacing) {
  const fs::path source = Make("a.txt", "source");
  EXPECT_FALSE(MoveFileReplacing(dir_ / "missing", dir_ / "t"));
  // Two spellings of one path name the same file, so the move reports success and leaves the
  // source untouched.
  EXPECT_TRUE(MoveFileReplacing(source, dir_ / "." / "a.txt"));  // same file: nothing happens
  EXPECT_EQ(Read(source), "source");

  Make("b.txt", "old target");
  EXPECT_TRUE(MoveFileReplacing(source, dir_ / "b.txt"));
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(Read(dir_ / "b.txt"), "source");

  // Names differing only in case are different files here.
  Make("c.txt", "lower");
  // Names that differ only in case are distinct files on this file system, so the old name
  // disappears.
  EXPECT_TRUE(MoveFileReplacing(dir_ / "c.txt", dir_ / "C.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "c.txt"));
  EXPECT_EQ(Read(dir_ / "C.txt"), "lower");
}

TEST_F(FileHelpersTest, MoveFileReplacingFailsOnATargetThatCannotBeDeleted) {
  const fs::path source = Make("a.txt", "source");
  Make("busy/inside.txt");  // a non-empty folder cannot be deleted, not even by root
  fs::create_directory(dir_ / "empty");
  // A folder as target, empty or not, fails the move, and both source and folder stay as they
  // were.
  for (const char* target : {"busy", "empty"}) {
    EXPECT_FALSE(MoveFileReplacing(source, dir_ / target)) << target;
    EXPECT_EQ(Read(source), "source");
    EXPECT_TRUE(fs::is_directory(dir_ / target));
  }
  EXPECT_TRUE(fs::exists(dir_ / "busy/inside.txt"));
  // Unlike the copy helper, the move creates no missing folders.
  EXPECT_FALSE(MoveFileReplacing(source, dir_ / "no/such/folder/t.txt"));
  EXPECT_EQ(Read(source), "source");
}

TEST_F(FileHelpersTest, SizeAttributesAndEmptyFiles) {
  const fs::path file = Make("f.bin", "12345");
  EXPECT_EQ(FileSizeOrMinusOne(file), 5);
  EXPECT_EQ(FileSizeOrMinusOne(dir_ / "missing"), -1);
  EXPECT_EQ(FileSizeOrMinusOne(dir_), -1);

  // With all four flags set, every write bit is expected to be cleared; clearing them all gives
  // the owner write access back.
  EXPECT_TRUE(SetFileAttributeFlags(file, true, true, true, true));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all & (fs::perms::owner_write | fs::perms::group_write |
                                                                fs::perms::others_write),
            fs::perms::none);
  EXPECT_TRUE(SetFileAttributeFlags(file, false, false, false, false));
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(SetFileAttributeFlags(dir_ / "missing", false, false, false, false));

  // An existing file is cut to zero length.
  EXPECT_TRUE(CreateEmptyFile(file));
  EXPECT_EQ(FileSizeOrMinusOne(file), 0);
  EXPECT_TRUE(CreateEmptyFile(dir_ / "new.txt"));
  EXPECT_EQ(FileSizeOrMinusOne(dir_ / "new.txt"), 0);
  EXPECT_FALSE(CreateEmptyFile(dir_ / "no/folder/x"));
}

TEST_F(FileHelpersTest, DeleteFolderTreeDeletesLinksNotTheirTargets) {
  const fs::path outside = Make("outside/keep.txt", "keep");
  Make("tree/a.txt");
  const fs::path readOnly = Make("tree/sub/deeper/b.txt");
  // A read-only file inside the tree does not stop the deletion.
  fs::permissions(readOnly, fs::perms::owner_read);
  // Links are removed as links, so outside/keep.txt survives both the folder link and the file
  // link.
  fs::create_directory_symlink(dir_ / "outside", dir_ / "tree/sub/link");
  fs::create_symlink(outside, dir_ / "tree/filelink");
  EXPECT_TRUE(DeleteFolderTree(dir_ / "tree"));
  EXPECT_FALSE(fs::exists(dir_ / "tree"));
  EXPECT_EQ(Read(outside), "keep");
  EXPECT_TRUE(DeleteFolderTree(dir_ / "tree"));  // already gone
  fs::create_directory(dir_ / "empty");
  EXPECT_TRUE(DeleteFolderTree(dir_ / "empty"));
}

TEST_F(FileHelpersTest, ShellDeleteFolderPermanentlyOrIntoTheTrash) {
  Make("gone/a.txt");
  EXPECT_TRUE(ShellDeleteFolder(dir_ / "gone", false));
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  EXPECT_FALSE(ShellDeleteFolder(dir_ / "gone", false));

  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string savedValue = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  Make("project/project.xml", "doc");
  const bool trashed = ShellDeleteFolder(dir_ / "project", true);
  saved ? ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(trashed);
  EXPECT_FALSE(fs::exists(dir_ / "project"));
  // The trash keeps the folder under files/ and a .trashinfo record under info/.
  EXPECT_EQ(Read(dir_ / "data/Trash/files/project/project.xml"), "doc");
  EXPECT_TRUE(fs::exists(dir_ / "data/Trash/info/project.trashinfo"));
}

TEST_F(FileHelpersTest, ShellMoveFolder) {
  Make("old/a.txt", "a");
  // With false, missing parent folders of the target are not made and the source stays; with true
  // they are made.
  EXPECT_FALSE(ShellMoveFolder(dir_ / "old", dir_ / "x/y/new", false));
  EXPECT_TRUE(fs::exists(dir_ / "old/a.txt"));
  EXPECT_TRUE(ShellMoveFolder(dir_ / "old", dir_ / "x/y/new", true));
  EXPECT_EQ(Read(dir_ / "x/y/new/a.txt"), "a");
  EXPECT_FALSE(fs::exists(dir_ / "old"));

  Make("other/b.txt", "b");
  // An existing target makes the move fail.
  EXPECT_FALSE(ShellMoveFolder(dir_ / "other", dir_ / "x/y/new", true));  // never merged or overwritten
  EXPECT_EQ(Read(dir_ / "other/b.txt"), "b");
  EXPECT_FALSE(fs::exists(dir_ / "x/y/new/b.txt"));
  EXPECT_FALSE(ShellMoveFolder(dir_ / "missing", dir_ / "z", true));
}

TEST_F(FileHelpersTest, TempFileNameCreatesUniqueFiles) {
  // Each call creates an empty file whose name starts with the prefix, and two calls give
  // different names.
  const fs::path a = TempFileName("qnl", dir_);
  const fs::path b = TempFileName("qnl", dir_);
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), dir_);
  EXPECT_TRUE(a.filename().native().starts_with("qnl"));
  EXPECT_EQ(FileSizeOrMinusOne(a), 0);
  // An empty folder argument means the system temp folder; that file is removed here, since
  // TearDown only clears dir_.
  const fs::path system = TempFileName("qnl", {});
  EXPECT_EQ(system.parent_path(), fs::temp_directory_path());
  fs::remove(system);
  EXPECT_TRUE(TempFileName("qnl", dir_ / "missing").empty());
}

}  // namespace
}  // namespace pelmora
