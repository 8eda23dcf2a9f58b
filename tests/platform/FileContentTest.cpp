/*
 * Tests the file helpers that return Result: atomic replacement, whole-file reads into a new
 * string or the caller's buffer, checked writes of several parts that create missing folders, and
 * appends. While a ScopedWriteFailure is in scope, atomic and checked writes fail, but appends go
 * on working. Each test gets its own freshly emptied temporary folder, named by seed and test so
 * they never collide.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/FileContent.h"

namespace pelmora {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FileContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pelmora-filecontent-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(FileContentTest, ReplacesContentAndLeavesNoTemporaryFile) {
  const auto file = dir_ / "a.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  // The length 9 makes the string keep the bytes after the embedded zero, which must survive the
  // write.
  ASSERT_TRUE(WriteFileAtomically(file, std::string("new\0bytes", 9)));
  EXPECT_EQ(ReadAll(file), std::string("new\0bytes", 9));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(FileContentTest, FailedWriteKeepsTheOldFile) {
  const auto file = dir_ / "a.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  {
    ScopedWriteFailure fail;
    const Result<void> written = WriteFileAtomically(file, "new");
    // A failed Result tests as false and carries a non-empty error text.
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.Error().empty());
  }
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(FileContentTest, MissingFolderIsAnError) {
  const Result<void> written = WriteFileAtomically(dir_ / "no" / "a.txt", "x");
  EXPECT_FALSE(written);
  EXPECT_NE(written.Error().find("temporary"), std::string::npos);
}

TEST_F(FileContentTest, ReadsBytesAndReusesTheCallersBuffer) {
  const auto file = dir_ / "a.bin";
  // Zero byte and CR LF come back unchanged, so reading does no line-end translation.
  ASSERT_TRUE(WriteFileAtomically(file, std::string("a\0\r\nb", 5)));
  const Result<std::string> read = ReadWholeFile(file);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(*read, std::string("a\0\r\nb", 5));

  std::string buffer = "old content";
  ASSERT_TRUE(ReadWholeFile(file, buffer));
  EXPECT_EQ(buffer, std::string("a\0\r\nb", 5));

  const Result<std::string> missing = ReadWholeFile(dir_ / "missing");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("missing"), std::string::npos);
  EXPECT_FALSE(ReadWholeFile(dir_ / "missing", buffer));
  // A failed read empties the caller's buffer rather than leaving "old content" in it.
  EXPECT_EQ(buffer, "") << "no stale content after a failed read";
  EXPECT_FALSE(ReadWholeFile(dir_)) << "a folder is not a file";
}

TEST_F(FileContentTest, CheckedWriteJoinsPartsMakesFoldersAndReportsFailures) {
  const auto file = dir_ / "neu" / "tief" / "a.txt";
  // The empty middle part adds nothing, and both missing folders are created on the way.
  ASSERT_TRUE(WriteFileChecked(file, {"one\r\n", "", "two"}));
  EXPECT_EQ(ReadAll(file), "one\r\ntwo");
  ASSERT_TRUE(WriteFileChecked(file, {"x"}));
  EXPECT_EQ(ReadAll(file), "x") << "an existing file is replaced, not appended to";
  {
    ScopedWriteFailure fail;
    const Result<void> written = WriteFileChecked(file, {"y"});
    EXPECT_FALSE(written);
    EXPECT_NE(written.Error().find("a.txt"), std::string::npos);
  }
  // A plain file where a folder is needed makes the checked write fail.
  std::ofstream(dir_ / "plain") << "";
  EXPECT_FALSE(WriteFileChecked(dir_ / "plain" / "a.txt", {"x"})) << "a file where a folder should be";
}

TEST_F(FileContentTest, AppendAddsAtTheEndAndIgnoresTheTestSeam) {
  const auto file = dir_ / "a.log";
  ASSERT_TRUE(AppendToFile(file, "1\r\n"));
  {
    ScopedWriteFailure fail;
    // The append succeeds despite the failure seam, as the joined content afterwards shows.
    ASSERT_TRUE(AppendToFile(file, "2\r\n"));
  }
  EXPECT_EQ(ReadAll(file), "1\r\n2\r\n");
  EXPECT_FALSE(AppendToFile(dir_ / "no" / "a.log", "x"));
}

}  // namespace
}  // namespace pelmora
