// Files that are not what they claim to be: a damaged project.xml, a keyword
// file that is no keyword list, a data folder that is a file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CliTestFixture.h"
#include "cli/Command.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// SetUp saves the project several times; those saves leave project.xml.bak behind.
class DamagedFilesTest : public fixtures::CliCommandTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Run({"new", "P"}), kExitOk) << err.str();
    ASSERT_EQ(Run({"set", "P", "options/website/@url=http://p.example/"}), kExitOk) << err.str();
    ASSERT_EQ(Run({"keywords", "P", "add", "Hotel", "Pension"}), kExitOk) << err.str();
    document_ = root_ / "data" / "P" / "project.xml";
  }
  fs::path document_;
};

TEST_F(DamagedFilesTest, DamagedProjectFailsEveryCommandAndStaysAsItIs) {
  const std::string whole = Read(document_);
  // Cutting at 700 bytes must fall inside the document, so the document has to be longer.
  ASSERT_GT(whole.size(), 700u);
  std::string random;
  // A fixed multiplier gives a repeatable stream of bytes that is no XML.
  for (unsigned i = 0; i < 2000; ++i) random += static_cast<char>((i * 2654435761u) >> 24);
  for (const std::string& damaged : {whole.substr(0, 700), random}) {
    Write(document_, damaged);
    EXPECT_EQ(Run({"keywords", "P", "list"}), kExitFailed);
    EXPECT_NE(err.str().find("Fehler: Die Projektdatei \""), std::string::npos) << err.str();
    // The literal is split so that "d" is not read as part of the \xA4 hex escape.
    EXPECT_NE(err.str().find("project.xml\" ist besch\xC3\xA4" "digt oder unvollst\xC3\xA4ndig"), std::string::npos);
    EXPECT_NE(err.str().find("Zeile "), std::string::npos);
    EXPECT_NE(err.str().find("Sicherung"), std::string::npos) << "earlier saves left a backup";
    // Loading must never be reported as done.
    EXPECT_EQ(err.str().find("wurde geladen"), std::string::npos);
    EXPECT_EQ(Run({"set", "P", "options/ftp/@host=ftp.example"}), kExitFailed);
    EXPECT_EQ(Run({"keywords", "P", "add", "Zimmer"}), kExitFailed);
    // Failed commands leave the damaged file byte for byte as it was.
    EXPECT_EQ(Read(document_), damaged);
  }
  // The backup is the document before the last save, and opens.
  Write(document_, Read(root_ / "data" / "P" / "project.xml.bak"));
  // Copying the backup over the damaged file makes the project load again.
  EXPECT_EQ(Run({"keywords", "P", "list"}), kExitOk) << err.str();
}

TEST_F(DamagedFilesTest, KeywordImportRefusesBinaryFilesAndConvertsUnicode) {
  const fs::path binary = root_ / "keys.csv";
  // The literal is split so that "E" is not read as part of the hex escape, and the std::string
  // pieces keep the NUL bytes.
  std::string bytes = "\x7F" "ELF\x02\x01\x01"s + std::string(9, '\0');
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 97) % 256);
  Write(binary, bytes);
  // The refused import must not take effect despite --replace, so the list below still holds the
  // two keywords.
  EXPECT_EQ(Run({"keywords", "P", "import", binary.string(), "--replace"}), kExitFailed);
  EXPECT_NE(err.str().find("ist keine Schlagwortliste"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"keywords", "P", "list"}), kExitOk);
  EXPECT_EQ(out.str(), "Hotel\tindex.html\t\nPension\tindex.html\t\n");

  const fs::path utf16 = root_ / "keys.txt";
  // The FF FE mark starts UTF-16 little-endian text; the ""s literal keeps its NUL bytes. "Köln"
  // must come out as UTF-8 \xC3\xB6.
  Write(utf16, "\xFF\xFE" "K\0\xF6\0l\0n\0\r\0\n\0"s);
  EXPECT_EQ(Run({"keywords", "P", "import", utf16.string()}), kExitOk) << err.str();
  EXPECT_EQ(Run({"keywords", "P", "list"}), kExitOk);
  EXPECT_EQ(out.str(), "Hotel\tindex.html\t\nPension\tindex.html\t\nK\xC3\xB6ln\tindex.html\t\n");
  // No NUL byte from the UTF-16 file may reach project.xml.
  EXPECT_EQ(Read(document_).find('\0'), std::string::npos);
}

// Keywords given as arguments and text groups from a file pass the rule of
// the keyword file import: no text, nothing taken; too long, skipped with
// the import's warning.
TEST_F(DamagedFilesTest, KeywordArgumentsAndGroupFilesFollowTheImportRule) {
  const std::string before = Read(document_);
  // One keyword made only of control characters fails the whole command, so "Zimmer" is not taken
  // either.
  EXPECT_EQ(Run({"keywords", "P", "add", "Zimmer", "\x01\x02\x1B[2"}), kExitFailed);
  EXPECT_NE(err.str().find("Das 2. Schlagwort besteht aus Steuerzeichen"), std::string::npos) << err.str();
  EXPECT_EQ(Read(document_), before);

  const std::string longest(200, 'a');
  // 200 characters is the largest length kept; the 201- and 5000-character words are skipped and
  // counted as 2 in the warning, while "Zimmer" is added.
  EXPECT_EQ(Run({"keywords", "P", "add", longest, std::string(201, 'b'), std::string(5000, 'c'), "Zimmer"}), kExitOk)
      << err.str();
  EXPECT_NE(err.str().find("Warnung: 2 Schlagw\xC3\xB6rter mit mehr als 200 Zeichen wurden nicht \xC3\xBC" "bernommen."),
            std::string::npos)
      << err.str();
  EXPECT_EQ(Run({"keywords", "P", "list"}), kExitOk);
  EXPECT_EQ(out.str(), "Hotel\tindex.html\t\nPension\tindex.html\t\n" + longest + "\tindex.html\t\nZimmer\tindex.html\t\n");

  const fs::path binary = root_ / "groups.txt";
  // NUL bytes between the lines mark the file as no text file.
  Write(binary, "Erste\r\n\0\0\0Zweite\r\n"s);
  const std::string withKeywords = Read(document_);
  EXPECT_EQ(Run({"groups", "P", "import", binary.string(), "--newline"}), kExitFailed);
  EXPECT_NE(err.str().find("ist keine Textdatei und wurde nicht importiert. Sie enth\xC3\xA4lt Null-Bytes"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(Read(document_), withKeywords);
  // Long group texts are no keywords: they stay whole.
  Write(binary, std::string(300, 'g') + "\r\n");
  // 300 characters is over the keyword limit, yet the single group is imported whole, and the
  // command prints 1.
  EXPECT_EQ(Run({"groups", "P", "import", binary.string()}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "1\n");
}

TEST_F(DamagedFilesTest, DataFolderThatIsAFileIsAUsageError) {
  const fs::path file = root_ / "plain-file";
  Write(file, "x");
  out.str("");
  err.str("");
  CliOptions options;
  options.programFolder = programFolder_;
  options.appDataFolder = root_ / "appdata";
  options.registryFile = root_ / "registry.ini";
  options.clock = &clock;
  options.secretStore = &secrets;
  // A path below a plain file cannot become a folder either.
  const std::string below = (file / "below").string();
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--data-dir", file.string(), "projects"}, file.string()},
      {{"--data-dir=" + file.string(), "projects"}, file.string()},
      {{"--data-dir", below, "new", "P"}, below},
  };
  for (const auto& [args, shown] : cases) {
    err.str("");
    // Both the separate and the "=" form of --data-dir are refused as usage errors before any
    // command runs.
    EXPECT_EQ(RunCli(args, out, err, options), kExitUsage) << args[0];
    EXPECT_NE(err.str().find("--data-dir \"" + shown + "\" is not a folder"), std::string::npos) << err.str();
  }
  // The plain file is left unchanged.
  EXPECT_EQ(Read(file), "x");
}

}  // namespace
}  // namespace pelmora::cli
