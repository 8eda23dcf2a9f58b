/*
 * Tests WriteFileAtomically in its form that returns bool and fills an optional error string. A
 * successful write replaces the content, zero bytes included, and leaves only the target in the
 * folder; a write failing under ScopedWriteFailure keeps the old file and fills the error; a
 * missing folder fails with an error that mentions the temporary file.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pelmora {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the random seed and the test name, so separate tests and runs never
    // share a folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("pelmora-atomic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
  const auto file = dir_ / "a.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  ASSERT_TRUE(WriteFileAtomically(file, std::string("new\0bytes", 9)));
  EXPECT_EQ(ReadAll(file), std::string("new\0bytes", 9));
  // Exactly one directory entry proves the temporary file was renamed or removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
  const auto file = dir_ / "a.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  std::string error;
  {
    ScopedWriteFailure fail;
    EXPECT_FALSE(WriteFileAtomically(file, "new", &error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(AtomicFileTest, MissingFolderIsAnError) {
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir_ / "no" / "a.txt", "x", &error));
  EXPECT_NE(error.find("temporary"), std::string::npos);
}

}  // namespace
}  // namespace pelmora
