// Documents on disk: encodings at the file boundary, atomic saving, errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "formats/XMLError.h"
#include "formats/XMLFile.h"
#include "platform/FileContent.h"

namespace pelmora {
namespace {

// PELMORA_TEST_DATA_DIR comes from the build, so the data files are found wherever the tests run.
const std::filesystem::path kData = std::filesystem::path(PELMORA_TEST_DATA_DIR) / "xml";

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class XMLFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and different tests out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("pelmora-xml-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(XMLFileTest, ByteOrderMarkAndDeclaredLatin1ReadAlike) {
  for (const char* name : {"utf8.xml", "utf8-bom.xml", "iso-8859-1.xml"}) {
    TXMLFile doc(kData / name);
    auto* root = doc.Items().FindElement("qnl");
    ASSERT_NE(root, nullptr) << name;
    EXPECT_EQ(doc.Items().Count(), 1) << name;
    EXPECT_EQ(root->Attrs().Get("version"), "3") << name;
    // All three files hold the same document, so the title must end up as the same bytes after
    // conversion.
    EXPECT_EQ(root->Items().FindElement("title")->Items().GetText(), "Gr\xFC\xDF\xE8 \x80") << name;
  }
  // The declared encoding is kept in the document for saving.
  EXPECT_EQ(TXMLFile(kData / "iso-8859-1.xml").Declaration().Encoding, kXMLEncodingIso8859_1);
}

TEST_F(XMLFileTest, SavedFileIsUtf8AndReadsBackTheSame) {
  TXMLFile doc(kData / "utf8-bom.xml");
  const auto path = dir_ / "project.xml";
  doc.SaveToFile(path);
  // The document loaded with a byte order mark saves identical to the file without one. The
  // Latin-1 document saves back byte for byte in its declared encoding.
  EXPECT_EQ(ReadAll(path), ReadAll(kData / "utf8.xml"));
  TXMLFile latin1(kData / "iso-8859-1.xml");
  latin1.SaveToFile(path);
  EXPECT_EQ(ReadAll(path), ReadAll(kData / "iso-8859-1.xml"));
}

TEST_F(XMLFileTest, ReaderErrorKeepsThePartBuiltSoFar) {
  TXMLFile doc;
  try {
    // The load throws at mismatched tags in broken.xml.
    doc.LoadFromFile(kData / "broken.xml");
    FAIL();
  } catch (const EXMLError& e) {
    EXPECT_STREQ(e.what(), "Fehler in Zusammenhang mit Tags.");
  }
  // The elements built before the error stay in the tree: two keyword children, the second still
  // empty.
  auto& keywords = doc.Items().FindElement("qnl")->Items().FindElement("keywords")->Items();
  EXPECT_EQ(keywords.Count(), 2);
  EXPECT_EQ(keywords.FindElementWithAttr("keyword", "n", "2")->Items().Count(), 0);
  // Each load starts from an empty document, so nothing from the broken load survives.
  doc.LoadFromText("<other/>");  // a new load starts from an empty document
  EXPECT_EQ(doc.Items().Count(), 1);
  EXPECT_EQ(doc.Items().FindElement("qnl"), nullptr);
}

TEST_F(XMLFileTest, FailedSaveKeepsTheOldFileAndMissingFileRaises) {
  const auto path = dir_ / "project.xml";
  TXMLFile doc;
  doc.Items().AppendElement("old");
  doc.SaveToFile(path);
  const std::string before = ReadAll(path);
  doc.Items().AppendElement("new");
  {
    // ScopedWriteFailure makes writes fail within this block. The save must throw and leave the
    // old file content in place.
    ScopedWriteFailure failing;
    EXPECT_THROW(doc.SaveToFile(path), std::filesystem::filesystem_error);
  }
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_THROW(TXMLFile(dir_ / "missing.xml"), std::filesystem::filesystem_error);
  // Saving does not create a missing folder; it throws.
  EXPECT_THROW(doc.SaveToFile(dir_ / "no-such-folder" / "x.xml"), std::filesystem::filesystem_error);
}

TEST_F(XMLFileTest, ClearRestoresTheEmptyDocument) {
  TXMLFile doc;
  doc.LoadFromText(
      "<?xml version=\"1.1\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><?xml-stylesheet href=\"s\"?>"
      "<!DOCTYPE r []><?pi?><r/>");
  // The xml-stylesheet instruction goes to StyleSheets, so Instructions holds only the other one.
  EXPECT_EQ(doc.Instructions().size(), 1u);
  EXPECT_EQ(doc.StyleSheets().size(), 1u);
  doc.Clear();
  // After Clear, saving gives only the default declaration: version 1.0, UTF-8, no standalone.
  EXPECT_EQ(doc.SaveToText(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  EXPECT_TRUE(doc.StyleSheets().empty());
  EXPECT_TRUE(doc.Doctype().Text.empty());
}

}  // namespace
}  // namespace pelmora
