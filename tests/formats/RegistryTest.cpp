/*
 * Tests the registry functions, which keep integer and text values under a key path in an
 * INI-style file and return the caller's default when a value is absent. Each test works in its
 * own temporary folder, named after the test and removed before and after it. The registry file
 * sits two folders down, so the first write has to create the folder above it. A failed write is
 * reported as false, not thrown.
 */
#include "formats/Registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pelmora {
namespace {

namespace fs = std::filesystem;
constexpr char kKey[] = "Software\\Kelvane\\Quarnel\\1.0";
constexpr RegistryBranch kUser = RegistryBranch::CurrentUser;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests never share a file. remove_all clears
    // anything a crashed earlier run left behind.
    dir_ = fs::temp_directory_path() /
           ("pelmora-registry-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    // The Pelmora folder does not exist yet, so a write must create it.
    file_ = dir_ / "Pelmora" / "registry.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  fs::path file_;
};

TEST_F(RegistryTest, MissingValuesGiveTheDefault) {
  EXPECT_EQ(ReadRegistryInteger(kUser, kKey, "language", 0, file_), 0);
  EXPECT_EQ(ReadRegistryText(kUser, kKey, "language", "d", file_), "d");
  // A read of a missing value must not create the folder or the file as a side effect.
  EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(RegistryTest, WritesCreateTheKeyAndKeepTheValueType) {
  ASSERT_TRUE(WriteRegistryInteger(kUser, kKey, "language", 2057, file_));
  ASSERT_TRUE(WriteRegistryText(kUser, kKey, "name", "\"12\" M\xFCller ", file_));
  ASSERT_TRUE(WriteRegistryText(kUser, kKey, "digits", "7", file_));
  ASSERT_TRUE(WriteRegistryInteger(kUser, "software\\kelvane\\quarnel\\1.0", "warning", 1, file_));

  // "Language" finds the value written as "language", so value names also ignore case.
  EXPECT_EQ(ReadRegistryInteger(kUser, kKey, "Language", 0, file_), 2057);
  EXPECT_EQ(ReadRegistryText(kUser, kKey, "language", "", file_), "2057");  // integers read as decimal text
  EXPECT_EQ(ReadRegistryText(kUser, kKey, "name", "", file_), "\"12\" M\xFCller ");
  EXPECT_EQ(ReadRegistryInteger(kUser, kKey, "name", -1, file_), -1);  // text is no integer
  // "7" was written as text and is stored quoted, so it stays text and the integer read falls back
  // to the default.
  EXPECT_EQ(ReadRegistryInteger(kUser, kKey, "digits", -1, file_), -1);
  EXPECT_EQ(ReadRegistryInteger(kUser, kKey, "warning", 0, file_), 1);  // key paths ignore case

  std::ifstream in(file_, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // One section, named with the spelling of the first write, with CRLF line ends. Integers are
  // unquoted. Text is wrapped in one pair of double quotes, and quotes inside it are written as
  // they are.
  EXPECT_EQ(s.str(),
            "[Software\\Kelvane\\Quarnel\\1.0]\r\nlanguage=2057\r\nname=\"\"12\" M\xFCller \"\r\ndigits=\"7\"\r\n"
            "warning=1\r\n");
}

TEST_F(RegistryTest, UnreadableFileCountsAsMissingAndWriteFailureIsReported) {
  // With a folder at the file's path, opening the file fails both for reading and for writing.
  fs::create_directories(file_);  // a folder where the file should be
  EXPECT_EQ(ReadRegistryInteger(kUser, kKey, "language", 5, file_), 5);
  EXPECT_FALSE(WriteRegistryInteger(kUser, kKey, "language", 1, file_));
}

TEST(RegistryDefault, LivesBelowTheXdgConfigFolder) {
  const fs::path file = DefaultRegistryFile();
  // Only the last two path parts are checked, because the rest depends on the environment.
  EXPECT_EQ(file.filename(), "registry.ini");
  EXPECT_EQ(file.parent_path().filename(), "Pelmora");
}

}  // namespace
}  // namespace pelmora
