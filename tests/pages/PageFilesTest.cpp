#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pages/PageFiles.h"

namespace pelmora {
namespace {

TEST(JoinLinesCrLf, EveryLineEndsInCrLf) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {"a", "a\r\n"},
      {"a\r\n", "a\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},          // already CR LF: unchanged
      {"a\nb", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},              // lone CR ends a line
      {"a\r\r\nb\r\n", "a\r\n\r\nb\r\n"},     // CR count differs from LF count
      {"\n\r\n", "\r\n\r\n"},                // LF at the very start
      {"a\r\nb", "a\r\nb\r\n"},              // last line without a break
      {"a\n\r", "a\r\n\r\n"},                // LF CR is two breaks
      {"a\r\nb\r", "a\r\nb\r\n"},            // lone CR at the very end
      {"\r", "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinLinesCrLf(c.text), c.expected) << testing::PrintToString(c.text);
}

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

}  // namespace
}  // namespace pelmora
