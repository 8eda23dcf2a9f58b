/*
 * Tests TKvIniFile against real files. Each test uses its own temporary folder, named after the
 * test, which is removed before and after. Put writes raw bytes and Get reads them back, so
 * expectations compare exact file contents, including CR LF line ends.
 */
#include "formats/KvIniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/FileContent.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class KvIniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pelmora-ini-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "options.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(const std::string& data) { std::ofstream(file_, std::ios::binary) << data; }
  std::string Get() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  fs::path file_;
};

// Section and key names match ignoring case. Keys and values are trimmed, and matching outer
// quotes are removed while unmatched ones stay. The first '=' splits the line. ';' lines, "[]" and
// lines without '=' are no entries. A header with trailing text still names a section. Lines
// before any header are unreachable.
TEST_F(KvIniFileTest, ReadsByTheLineRules) {
  Put("top=no section\r\n"
      "[Sect]\r\n"
      "  Key = 'a b'  \r\n"
      "; x=1\r\n"
      "[]\r\n"
      "noequals\r\n"
      "dq=\"q\"\r\n"
      "half=\"q\r\n"
      "mixed='q\"\r\n"
      "eq=a=b\r\n"
      " [ Other ] trailing\r\n"
      "k=other\r\n"
      "[sect]\r\n"
      "late=second section of the same name\r\n");
  TKvIniFile ini(file_);
  EXPECT_EQ(ini.ReadString("sect", "key", "d"), "a b");
  EXPECT_EQ(ini.ReadString("Sect", "; x", "d"), "d");
  EXPECT_EQ(ini.ReadString("Sect", "dq", "d"), "q");
  EXPECT_EQ(ini.ReadString("Sect", "half", "d"), "\"q");
  EXPECT_EQ(ini.ReadString("Sect", "mixed", "d"), "'q\"");
  EXPECT_EQ(ini.ReadString("Sect", "eq", "d"), "a=b");
  EXPECT_EQ(ini.ReadString("other", "k", "d"), "other");  // "[]" is no header, so these lines stay in Sect
  EXPECT_EQ(ini.ReadString("Sect", "late", "d"), "d");    // only the first section counts
  EXPECT_EQ(ini.ReadString("", "top", "d"), "d");
  EXPECT_EQ(ini.ReadSection("SECT"), (std::vector<std::string>{"Key", "dq", "half", "mixed", "eq"}));
  EXPECT_TRUE(ini.ValueExists("sect", "KEY"));
  EXPECT_FALSE(ini.ValueExists("sect", "noequals"));
}

// Reads of a missing file give the default. Deleting and erasing do not create the file. The first
// write creates the section and key.
TEST_F(KvIniFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
  TKvIniFile ini(file_);
  EXPECT_EQ(ini.ReadString("a", "b", "dflt"), "dflt");
  EXPECT_TRUE(ini.ReadSection("a").empty());
  ini.DeleteKey("a", "b");
  ini.EraseSection("a");
  EXPECT_FALSE(fs::exists(file_));  // nothing changed, nothing written
  ini.WriteString("last", "project", "Demo");
  EXPECT_EQ(Get(), "[last]\r\nproject=Demo\r\n");
}

// A new key goes after the section's last line, including trailing empty lines. The key is trimmed
// but the value is not. The header matches ignoring case, and an unknown section is appended at
// the end.
TEST_F(KvIniFileTest, WriteInsertsAtTheEndOfTheSectionBelowEmptyLines) {
  Put("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
  TKvIniFile ini(file_);
  ini.WriteString("A", "  new  ", " v ");
  EXPECT_EQ(Get(), "[a]\r\nx=1\r\n\r\nnew= v \r\n[b]\r\ny=2\r\n");
  ini.WriteString("b", "z", "3");
  ini.WriteString("c", "w", "4");
  EXPECT_EQ(Get(), "[a]\r\nx=1\r\n\r\nnew= v \r\n[b]\r\ny=2\r\nz=3\r\n[c]\r\nw=4\r\n");
}

// Only the first key line that matches ignoring case and spaces is replaced, using the caller's
// spelling. LF-only line ends are rewritten as CR LF. Integers are written as decimal and bools as
// 1 or 0.
TEST_F(KvIniFileTest, WriteReplacesTheKeyLineIgnoringCase) {
  Put("[s]\n  Version = 1 \nVERSION=2\n");
  TKvIniFile ini(file_);
  ini.WriteString("S", "version", "3");
  EXPECT_EQ(Get(), "[s]\r\nversion=3\r\nVERSION=2\r\n");
  ini.WriteInteger("s", "n", -12);
  ini.WriteBool("s", "on", true);
  ini.WriteBool("s", "off", false);
  EXPECT_EQ(Get(), "[s]\r\nversion=3\r\nVERSION=2\r\nn=-12\r\non=1\r\noff=0\r\n");
}

// ReadInteger takes a signed, possibly quoted whole number in int range. Anything else gives the
// default. ReadBool turns Yes and nonzero numbers into true, 0 and N into false, and returns the
// default for other text or an empty value.
TEST_F(KvIniFileTest, ReadIntegerAndReadBool) {
  Put("[s]\r\nyes=Yes\r\ntwo=2\r\nzero=0\r\nmaybe=maybe\r\nn=N\r\nmixed=12abc\r\nneg=-1\r\nplus=+7\r\n"
      "big=99999999999\r\nempty=\r\nquoted='5'\r\n");
  TKvIniFile ini(file_);
  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {{"two", 2}, {"neg", -1}, {"plus", 7}, {"quoted", 5}, {"mixed", 42},
              {"big", 42}, {"empty", 42}, {"missing", 42}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("s", c.key, 42), c.expected) << c.key;
  struct BoolCase {
    const char* key;
    bool defaultValue, expected;
  } bools[] = {{"yes", false, true},   {"two", false, true},   {"zero", true, false}, {"maybe", true, true},
               {"maybe", false, false}, {"n", true, false},    {"empty", true, true}, {"missing", false, false}};
  for (const auto& c : bools) EXPECT_EQ(ini.ReadBool("s", c.key, c.defaultValue), c.expected) << c.key;
}

// Nothing is cached: each call reads the file again, so another instance's write survives.
TEST_F(KvIniFileTest, EveryOperationSeesTheFileAsItIsNow) {
  TKvIniFile ini(file_);
  Put("[s]\r\nk=1\r\n");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
  TKvIniFile other(file_);
  other.WriteString("s", "j", "2");
  ini.WriteString("s", "k", "3");  // keeps the other instance's key
  EXPECT_EQ(Get(), "[s]\r\nk=3\r\nj=2\r\n");
}

// Each entry uses the line's own key but the value found by a case-blind lookup, which is the
// first match. So K=2 is reported as K=1. DeleteKey removes only the first match. EraseSection
// removes the header and its lines up to the next header or the end of the file.
TEST_F(KvIniFileTest, DeleteEraseAndSectionValues) {
  Put("; head\r\n[a]\r\nk=\"1\"\r\nK=2\r\nj = x \r\n[b]\r\nm=3\r\n[c]\r\n");
  TKvIniFile ini(file_);
  EXPECT_EQ(ini.ReadSectionValues("a"), (std::vector<std::string>{"k=1", "K=1", "j=x"}));
  ini.DeleteKey("A", "K");
  EXPECT_EQ(Get(), "; head\r\n[a]\r\nK=2\r\nj = x \r\n[b]\r\nm=3\r\n[c]\r\n");
  ini.EraseSection("B");
  EXPECT_EQ(Get(), "; head\r\n[a]\r\nK=2\r\nj = x \r\n[c]\r\n");
  ini.EraseSection("c");
  EXPECT_EQ(Get(), "; head\r\n[a]\r\nK=2\r\nj = x \r\n");
}

// Bytes above 0x7F are kept as they are. Lone CR and LF both end lines and are rewritten as CR LF.
TEST_F(KvIniFileTest, KeepsEightBitTextAndNormalisesLineEnds) {
  Put("[s]\rname=M\xFCller\n\n;\xE4\r\n");
  TKvIniFile ini(file_);
  EXPECT_EQ(ini.ReadString("S", "NAME", ""), "M\xFCller");
  ini.WriteString("s", "x", "\xDF");
  EXPECT_EQ(Get(), "[s]\r\nname=M\xFCller\r\n\r\n;\xE4\r\nx=\xDF\r\n");
}

// While ScopedWriteFailure lives, the write throws EIniFileError and the file keeps its old bytes.
// Opening a folder throws as well.
TEST_F(KvIniFileTest, FailuresAreReportedAndLoseNothing) {
  Put("[s]\r\nk=1\r\n");
  TKvIniFile ini(file_);
  {
    ScopedWriteFailure fail;
    EXPECT_THROW(ini.WriteString("s", "k", "2"), EIniFileError);
  }
  EXPECT_EQ(Get(), "[s]\r\nk=1\r\n");
  EXPECT_THROW(TKvIniFile{dir_}, EIniFileError);  // a folder is not a readable file
}

}  // namespace
}  // namespace pelmora
