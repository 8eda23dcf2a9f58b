// Files offered as keyword lists: encodings told apart by their bytes, and
// files that are no text refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KeywordTestWorld.h"
#include "keywords/AddKeywords.h"
#include "keywords/KeywordExchange.h"
#include "keywords/KeywordFileText.h"
#include "keywords/TemplatePlaceholders.h"

namespace pelmora {
namespace {

using namespace std::string_literals;
using testing::KeywordWorld;
using testing::WriteWholeFile;

// The lines as "text" or "!text" for an unconvertible one, or "refused".
std::vector<std::string> Lines(const std::string& bytes) {
  const KeywordFileText text = DecodeKeywordFile(bytes);
  // A refusal stands for the whole file, so no line of it is reported.
  if (text.refusal) return {"refused"};
  std::vector<std::string> lines;
  // An unconvertible line gets a leading "!", so the expected vectors show which lines were
  // flagged and the text left over, with "?" for each lost character.
  for (const KeywordFileLine& line : text.lines) lines.push_back((line.unconvertible ? "!" : "") + line.text);
  return lines;
}

TEST(KeywordFileText, EncodingIsDecidedByTheBytes) {
  // Each case pairs raw file bytes with the expected Windows-1252 lines; the s suffix keeps
  // embedded NUL bytes that a plain literal would end at. Without a mark, a file counts as UTF-8
  // only when it is valid UTF-8 throughout. In the "a\xC3" case it is not, so every byte stays as
  // it is. Both CRLF and LF end lines, and a last line without an end still counts.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"Gr\xFC\xDF" "e\r\nHotel\n", {"Gr\xFC\xDF" "e", "Hotel"}},                // Windows-1252 as ever
      {"Gr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC 5", {"Gr\xFC\xDF" "e", "\x80 5"}},  // UTF-8 without a mark
      {"\xEF\xBB\xBFHotel\r\nK\xC3\xB6ln", {"Hotel", "K\xF6ln"}},                  // mark dropped
      {"\xEF\xBB\xBF" "caf\xE9", {"!caf?"}},                                       // bad UTF-8 after a mark
      {"a\xC3\r\n\xA4", {"a\xC3", "\xA4"}},                                        // not UTF-8: Windows-1252
      {"\xFF\xFEH\0\xF6\0\r\0\n\0x\0"s, {"H\xF6", "x"}},                           // UTF-16 LE
      {"\xFE\xFF\0H\0\xF6\0\n\0x"s, {"H\xF6", "x"}},                               // UTF-16 BE
      {"\xFF\xFE=\xD8\0\xDE\n\0a\0"s, {"!?", "a"}},                                // a pair Windows-1252 lacks
      {"\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\nWort?", {"!??", "Wort?"}},          // "?" itself is no loss
      {"", {}},
  };
  // An unconvertible surrogate pair yields a single "?", as the "!?" case shows. An empty file
  // gives no lines rather than one empty line.
  for (const auto& [bytes, lines] : cases) EXPECT_EQ(Lines(bytes), lines) << bytes;
}

TEST(KeywordFileText, FilesWithNulBytesOrMostlyControlCharactersAreRefused) {
  std::string binary;
  // (i * 37) % 256 is 0 at i = 0, and because 37 is odd it runs through all 256 byte values in
  // every block of 256. The data therefore holds NUL and control bytes.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
  // A single NUL byte after valid text is enough to refuse a file. For UTF-16 the check is on
  // decoded characters, so the zero halves of ordinary units do not count, but a NUL character
  // does.
  const std::string refused[] = {
      binary,
      "Hotel\r\nBerlin\0\r\n"s,
      "\xFF\xFEH\0\0\0"s,                    // a NUL character in UTF-16
      "\x01\x02\x03\x04\x1B\x7F" "ab\r\n",  // more than half control characters
  };
  for (const std::string& bytes : refused) EXPECT_EQ(Lines(bytes), std::vector<std::string>{"refused"}) << bytes;
  // Two control bytes beside "abc" are not more than half, so the line is kept with them and with
  // the tab.
  EXPECT_EQ(Lines("\x01\x02" "abc\t\r\n"), (std::vector<std::string>{"\x01\x02" "abc\t"})) << "a few are text";
}

TEST(KeywordFileText, KeywordArgumentsFollowTheFileRule) {
  // Keywords given as arguments are checked like file lines: a keyword of length
  // kDefaultMaxKeywordLength is kept, and one character more drops it.
  const std::string longest(kDefaultMaxKeywordLength, 'a');
  const std::string tooLong(kDefaultMaxKeywordLength + 1, 'b');
  // Two of the five are too long, so the warning counts 2. Control characters in a mostly textual
  // keyword, as in the fourth, do not drop it.
  const CheckedKeywords taken = CheckKeywordArguments({"Hotel", tooLong, longest, "\x01" "Zimmer\t", tooLong});
  EXPECT_EQ(taken.keywords, (std::vector<std::string>{"Hotel", longest, "\x01" "Zimmer\t"}));
  EXPECT_FALSE(taken.error);
  EXPECT_EQ(taken.warning, TooLongKeywordsText(2, kDefaultMaxKeywordLength));

  // An argument with a NUL, or made mostly of control characters, refuses the whole set. No
  // keyword is kept, not even "Hotel". The 3 passed to the error text is here both the argument
  // count and the 1-based position of the refused one.
  for (const std::string& binary : {"Zw\0ei"s, "\x1B\x1B["s, "\x7F\x01"s}) {
    const CheckedKeywords refused = CheckKeywordArguments({"Hotel", tooLong, binary});
    EXPECT_TRUE(refused.keywords.empty());
    EXPECT_EQ(refused.error, NoKeywordTextText(3)) << binary;
  }
  // With nothing dropped, the warning is absent rather than an empty text.
  EXPECT_EQ(CheckKeywordArguments({"Hotel"}).warning, std::nullopt);
}

TEST(KeywordImport, BinaryFileIsRefusedAndTheListKept) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("bleibt");
  // Binary bytes with 40 NULs behind a short header; the .csv name does not keep the file from
  // being refused.
  std::string binary = "\x7F" "ELF\x02\x01\x01"s + std::string(40, '\0');
  for (int i = 0; i < 2000; ++i) binary += static_cast<char>((i * 131) % 256);
  const auto file = world.root / "program.csv";
  WriteWholeFile(file, binary);
  const ExchangeResult result = ImportKeywords(world.list, file, ImportMode::Replace);
  EXPECT_FALSE(result.ok);
  // The error names the file and the reason. It is logged, and the closing line is still logged
  // after a refusal.
  EXPECT_EQ(result.error, "Fehler: Die Datei \"" + file.string() +
                              "\" ist keine Schlagwortliste und wurde nicht importiert. Sie enth\xE4lt Null-Bytes "
                              "(es ist wohl eine Bin\xE4rdatei).");
  EXPECT_EQ(world.Keywords(), std::vector<std::string>{"bleibt"});
  EXPECT_TRUE(world.Logged(result.error));
  EXPECT_TRUE(world.Logged("Import abgeschlossen."));
}

TEST(KeywordImport, UnicodeFilesAreConvertedAndLongOrUnconvertibleKeywordsSkipped) {
  KeywordWorld world;
  const auto utf16 = world.root / "utf16.csv";
  // The UTF-16 LE lines are a header with only the keyword column, then "Köln", then a line of two
  // characters Windows-1252 lacks.
  WriteWholeFile(utf16, "\xFF\xFEk\0e\0y\0w\0o\0r\0d\0\r\0\n\0K\0\xF6\0l\0n\0\r\0\n\0\x2D\x4E\x87\x65\r\0\n\0"s);
  ExchangeResult result = ImportKeywords(world.list, utf16, ImportMode::Add);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(world.Keywords(), std::vector<std::string>{"K\xF6ln"}) << "the header adds nothing";
  EXPECT_TRUE(world.Logged("Warnung: Zeile 3 enth\xE4lt Zeichen, die der Zeichensatz Windows-1252 nicht kennt, und "
                           "wird \xFC" "bersprungen: ??"));
  // Such a skip is only logged and does not become result.warning.
  EXPECT_TRUE(result.warning.empty());

  const auto utf8 = world.root / "bom.txt";
  // After the mark come a normal line, lines of 201 and 200 repeated letters, and a
  // 10,000,000-character line. The limit is 200, so the 200-letter line is kept and the other two
  // are the 2 skipped.
  WriteWholeFile(utf8, "\xEF\xBB\xBF" "Stra\xC3\x9F" "e\r\n" + std::string(201, 'x') + "\r\n" +
                           std::string(200, 'y') + "\r\n" + std::string(10'000'000, 'z') + "\r\n");
  result = ImportKeywords(world.list, utf8, ImportMode::Add);
  ASSERT_TRUE(result.ok);
  // Add mode appends to the keyword left by the first import.
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"K\xF6ln", "Stra\xDF" "e", std::string(200, 'y')}));
  EXPECT_EQ(result.warning, "Warnung: 2 Schlagw\xF6rter mit mehr als 200 Zeichen wurden nicht \xFC" "bernommen.");
  EXPECT_TRUE(world.Logged(result.warning));

  // The command with its dialog shows the warning.
  world.ui.QueuePath(utf8);
  // The dialog variant takes the queued path and shows the same warning text as a Warning message.
  EXPECT_TRUE(ImportKeywordsWithDialog(world.list, world.ui, ImportMode::Add));
  ASSERT_FALSE(world.ui.messages.empty());
  EXPECT_EQ(world.ui.messages.back().kind, MessageKind::Warning);
  EXPECT_EQ(world.ui.messages.back().text, result.warning);
}

TEST(AddKeywordsModel, LoadingFromAFileDecodesAndRefusesLikeTheImport) {
  KeywordWorld world;
  AddKeywordsModel dialog(world.list);
  const auto utf16 = world.root / "keys.txt";
  WriteWholeFile(utf16, "\xFE\xFF\0H\0\xF6\0h\0e\0\n\x4E\x2D\0\n\0x"s);
  world.ui.QueueAnswer(ButtonResult::Ok);
  world.ui.QueuePath(utf16);
  EXPECT_TRUE(dialog.LoadFromFile(world.ui, world.dialogFlags));
  EXPECT_EQ(dialog.Pending(), (std::vector<std::string>{"H\xF6he", "x"}));
  EXPECT_TRUE(world.Logged("Warnung: Zeile 2 enth\xE4lt Zeichen, die der Zeichensatz Windows-1252 nicht kennt, und "
                           "wird \xFC" "bersprungen: ?"));

  const auto binary = world.root / "image.png";
  WriteWholeFile(binary, "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s);
  world.ui.messages.clear();
  world.ui.QueueAnswer(ButtonResult::Ok);
  world.ui.QueuePath(binary);
  EXPECT_FALSE(dialog.LoadFromFile(world.ui, world.dialogFlags));
  ASSERT_FALSE(world.ui.messages.empty());
  EXPECT_EQ(world.ui.messages.back().kind, MessageKind::Error);
  EXPECT_NE(world.ui.messages.back().text.find("ist keine Schlagwortliste"), std::string::npos);
  // A refused file is reported as an Error message, and Pending keeps its two earlier keywords.
  EXPECT_EQ(dialog.Pending().size(), 2u);

  const auto lengthy = world.root / "long.txt";
  // A 1,000,000-character line is dropped with a warning, and the short line after it is still
  // read.
  WriteWholeFile(lengthy, std::string(1'000'000, 'w') + "\nkurz\n");
  world.ui.QueueAnswer(ButtonResult::Ok);
  world.ui.QueuePath(lengthy);
  EXPECT_TRUE(dialog.LoadFromFile(world.ui, world.dialogFlags));
  EXPECT_EQ(dialog.Pending().back(), "kurz");
  EXPECT_EQ(world.ui.messages.back().text,
            "Warnung: 1 Schlagw\xF6rter mit mehr als 200 Zeichen wurden nicht \xFC" "bernommen.");
}

TEST(PlaceholderImport, BinaryFilesAreRefusedAndUtf8IsConverted) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("hotel");
  const auto binary = world.root / "p.csv";
  // Placeholder files pass through the same refusal: NULs in a value refuse the file and no
  // placeholder is set.
  WriteWholeFile(binary, "keyword;field;value\r\nhotel;ort;\0\0\0"s);
  PlaceholderImportResult result = ImportPlaceholders(world.list, binary);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("ist keine Schlagwortliste"), std::string::npos);
  EXPECT_TRUE(world.list.At(0).placeholders.empty());

  // The same path is rewritten as UTF-8 with a mark. The value for keyword "hotel" and field "ort"
  // arrives converted to Windows-1252.
  WriteWholeFile(binary, "\xEF\xBB\xBFkeyword;field;value\r\nhotel;ort;K\xC3\xB6ln\r\n");
  result = ImportPlaceholders(world.list, binary);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(PlaceholderValue(world.list.At(0).placeholders, "ort"), "K\xF6ln");
}

}  // namespace
}  // namespace pelmora
