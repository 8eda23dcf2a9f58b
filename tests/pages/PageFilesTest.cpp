#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pages/PageFiles.h"
#include "platform/FileContent.h"

namespace pelmora {
namespace {

// Pages go to disk and back as lines ending in CR LF; missing folders are
// made, and a file that cannot be created is an error, not a silent loss.
TEST(PageFiles, WriteAndReadBackAsCrLfLines) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "pelmora-pagefiles";
  std::filesystem::remove_all(folder);
  const std::filesystem::path page = folder / "neu" / "tief" / "seite.html";
  WritePageText(page, "<p>a</p>\nb\r\nc");
  EXPECT_EQ(ReadPageText(page), "<p>a</p>\r\nb\r\nc\r\n");
  std::string buffer = "old contents that are longer";
  WritePageText(page, "x\r\ny");
  ReadPageText(page, buffer);
  EXPECT_EQ(buffer, "x\r\ny\r\n");
  EXPECT_THROW(WritePageText(folder / "neu", "a folder is in the way"), EGenerationFileError);
  EXPECT_THROW(ReadPageText(folder / "fehlt.html"), EGenerationFileError);
  std::filesystem::remove_all(folder);
}

// The user learns whether a page could not be opened or not be read, and a
// page write that fails (a full disk) ends the run instead of leaving a
// short page behind unnoticed.
TEST(PageFiles, FailuresNameWhatWentWrong) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "pelmora-pagefiles-fail";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "ordner.html");
  const auto messageOf = [](auto&& action) -> std::string {
    try {
      action();
    } catch (const EGenerationFileError& error) {
      return error.what();
    }
    return "no error";
  };
  const std::string missing = messageOf([&] { ReadPageText(folder / "fehlt.html"); });
  EXPECT_NE(missing.find("kann nicht ge\xF6" "ffnet werden."), std::string::npos) << missing;
  const std::string unreadable = messageOf([&] { ReadPageText(folder / "ordner.html"); });
  EXPECT_NE(unreadable.find("kann nicht gelesen werden."), std::string::npos) << unreadable;
  {
    ScopedWriteFailure diskFull;
    const std::string unwritten = messageOf([&] { WritePageText(folder / "seite.html", "a\r\n"); });
    EXPECT_NE(unwritten.find("kann nicht erstellt werden."), std::string::npos) << unwritten;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pelmora
