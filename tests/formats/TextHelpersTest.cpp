/*
 * Tests the string and URL helpers: trimming, searching, replacing, 0-based positions, splitting,
 * unquoting, hex and version parsing, yes/no values, URL encoding, and the mapping of address
 * paths to server file names. Most tests are tables of inputs and expected outputs. FindText and
 * ReplaceAllText are also checked against a plain reference on random texts. Those texts come from
 * fixed seeds, so any failing round can be replayed.
 */
#include "formats/TextHelpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/UrlHelpers.h"

namespace pelmora {
namespace {

TEST(TextHelpers, TrimControlRemovesEveryCodeBelow33AtTheEnds) {
  // TrimControl removes every byte below 33 at either end. The blank between a and b stays, and so
  // does the inner \x1F once the trim from the left stops at "a".
  const std::string text = "\x01\t \r\na b\x1F \r\n";
  EXPECT_EQ(TrimControl(text), "a b");
  EXPECT_EQ(TrimControlLeft(text), "a b\x1F \r\n");
  EXPECT_EQ(TrimControlRight(text), "\x01\t \r\na b");
  // As a signed char, 0xA0 is negative. This case checks that the comparison treats it as 160, so
  // it is not trimmed.
  EXPECT_EQ(TrimControl("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is code 160
  EXPECT_EQ(TrimControl(" \t "), "");
}

TEST(TextHelpers, ReplaceAllScansOnceLeftToRight) {
  // "aaaa" with "aa" gives two hits, not three: each hit resumes after the matched text. An empty
  // old text leaves the text unchanged.
  struct Case {
    const char *text, *oldText, *newText, *expected;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},  // inserted text is not scanned again
      {"aaaa", "aa", "b", "bb"},
      {"abc", "", "x", "abc"},
      {"a.b.c", ".", "", "abc"},
      {"xyz", "q", "r", "xyz"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ReplaceAllText(text, c.oldText, c.newText);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// FindText jumps between a pattern's rarest bytes on long texts and gives up
// on that for memmem when the byte is common there; all must agree with find.
TEST(TextHelpers, FindTextAgreesWithThePlainSearch) {
  // A fixed seed makes every round repeatable.
  std::mt19937 rng(7);
  // The alphabet is built from the patterns' own bytes, so random texts often hold partial matches
  // and near misses.
  const std::string alphabet = "<!-->%ab \r\n";
  const std::vector<std::string> patterns = {"<!--", "<!--group_text-->", "%random-keyword%", "!!", "a", "ab",
                                             "-->", "  ", "<!--x", std::string(600, 'a')};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const std::size_t length = rng() % 3000;
    const bool uniform = round % 4 == 0;  // long runs of one byte: the fallback
    for (std::size_t k = 0; k < length; ++k) text += uniform ? 'a' : alphabet[rng() % alphabet.size()];
    // Every third round plants a whole pattern at a random spot, so hits are not left to chance.
    if (round % 3 == 0 && !text.empty()) text.insert(rng() % text.size(), patterns[rng() % patterns.size()]);
    for (const std::string& pattern : patterns) {
      // from goes up to size()+1, which covers starting exactly at the end and one past it. Both
      // must match string_view::find.
      const std::size_t from = text.empty() ? 0 : rng() % (text.size() + 2);
      ASSERT_EQ(FindText(text, pattern, from), std::string_view(text).find(pattern, from))
          << "pattern " << pattern << " from " << from << " length " << text.size();
    }
  }
}

// ReplaceAllText edits in place when the text's buffer allows (shrinking, or
// growing within its capacity) and copies otherwise, also when the texts it is
// given lie inside the text itself; every way must give the plain result.
TEST(TextHelpers, ReplaceAllTextInPlaceAgreesWithThePlainReplacement) {
  // Reference result: copy the text up to each hit, then newText, and resume after the hit.
  // Inserted text is therefore never searched again.
  const auto plain = [](std::string_view text, std::string_view oldText, std::string_view newText) {
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(oldText); at != std::string_view::npos; at = text.find(oldText, from)) {
      result.append(text.substr(from, at - from)).append(newText);
      from = at + oldText.size();
    }
    return result.append(text.substr(from));
  };
  std::mt19937 rng(11);
  // The new texts include one that shrinks the text (empty) and one that grows it a lot (700
  // bytes), so both edit paths are used.
  const std::vector<std::string> olds = {"<!--m-->", "ab", "a", "%x%"};
  const std::vector<std::string> news = {"", "Q", "<!--group-->", std::string(700, 'z')};
  for (int round = 0; round < 600; ++round) {
    std::string text;
    const std::size_t length = rng() % 2000;
    while (text.size() < length) text += rng() % 5 == 0 ? olds[rng() % olds.size()] : std::string(1, "ab <->%x"[rng() % 8]);
    const std::string& oldText = olds[rng() % olds.size()];
    const std::string& newText = news[rng() % news.size()];
    const std::string expected = plain(text, oldText, newText);
    std::string edited = text;
    // Even rounds reserve spare capacity so growth can happen in place. Odd rounds keep only the
    // capacity the copy got.
    if (round % 2 == 0) edited.reserve(text.size() * 3 + 2000);  // room to grow in place
    ReplaceAllText(edited, oldText, newText);
    ASSERT_EQ(edited, expected) << "round " << round;
  }
  // Texts taken from the edited text itself.
  std::string text = "abc-abc-abc";
  // Old text "abc" and new text "-abc" are views into the string being edited. Each "abc" becomes
  // "-abc", which gives "-abc--abc--abc". The helper must still see both texts unchanged while it
  // rewrites the buffer.
  ReplaceAllText(text, std::string_view(text).substr(0, 3), std::string_view(text).substr(3, 4));
  EXPECT_EQ(text, "-abc--abc--abc");
  // The reserve survives the assignment below, so the shrinking edit runs in place while its texts
  // are views into the same buffer.
  text.reserve(200);
  text = "xy_xy_xy";
  ReplaceAllText(text, std::string_view(text).substr(0, 2), std::string_view(text).substr(0, 1));
  EXPECT_EQ(text, "x_x_x");
}

TEST(TextHelpers, ReplaceFirstTextHonoursExact) {
  EXPECT_EQ(ReplaceFirstText("Ab ab", "ab", "X", true), "Ab X");
  EXPECT_EQ(ReplaceFirstText("Ab ab", "ab", "X", false), "X ab");
  EXPECT_EQ(ReplaceFirstText("\xC4pfel", "\xE4", "ae", false), "aepfel");
  EXPECT_EQ(ReplaceFirstText("abc", "z", "X", false), "abc");
}

// Positions are 0-based everywhere in the text helpers, npos for "not found".
TEST(TextHelpers, PosFromIsZeroBasedInTheWholeText) {
  constexpr std::size_t npos = std::string_view::npos;
  // The pattern comes first here, unlike FindText, which takes the text first.
  EXPECT_EQ(PosFrom("b", "abab", 0), 1u);
  EXPECT_EQ(PosFrom("b", "abab", 2), 3u);
  EXPECT_EQ(PosFrom("b", "abab", 3), 3u);     // a hit right at start
  EXPECT_EQ(PosFrom("b", "abab", 4), npos);   // at the end
  EXPECT_EQ(PosFrom("b", "abab", 5), npos);   // beyond the end
  // A negative start is treated as a search from position 0.
  EXPECT_EQ(PosFrom("b", "abab", -7), 1u);    // negative: whole text
  EXPECT_EQ(PosFrom("a", "abab", 0), 0u);     // a hit at the very start is not "not found"
  EXPECT_EQ(PosFrom("x", "abab", 0), npos);
  EXPECT_EQ(PosFrom("B", "abab", 0), npos);   // exact case
  EXPECT_EQ(PosFrom("", "abab", 0), npos);
  EXPECT_EQ(PosFrom("ab", "abab", 3), npos);  // would run past the end
}

TEST(TextHelpers, FindTextBoundaries) {
  constexpr std::size_t npos = std::string_view::npos;
  EXPECT_EQ(FindText("abab", "a"), 0u);
  EXPECT_EQ(FindText("abab", "b", 3), 3u);
  EXPECT_EQ(FindText("abab", "b", 4), npos);
  // FindText follows string_view::find. An empty pattern matches at from while from <= size(), so
  // it matches at 4 but not at 5.
  EXPECT_EQ(FindText("abab", "", 4), 4u);  // empty pattern: found where the search starts
  EXPECT_EQ(FindText("abab", "", 5), npos);
  EXPECT_EQ(FindText("", "a"), npos);
  EXPECT_FALSE(ContainsText("abab", "ba b"));
  EXPECT_TRUE(ContainsText("abab", "bab"));
}

TEST(TextHelpers, ReplaceRangeCountAndPad) {
  // Arguments are position and count. "abcdef" from 1 drops 3 bytes, "bcd", and inserts "XY".
  EXPECT_EQ(ReplaceRange("abcdef", 1, 3, "XY"), "aXYef");
  EXPECT_EQ(ReplaceRange("abc", 2, 10, "Z"), "abZ");  // count clamped
  EXPECT_EQ(ReplaceRange("abc", 3, 0, "Z"), "abcZ");
  EXPECT_EQ(ReplaceRange("abc", 0, 1, "Z"), "Zbc");   // the first character
  EXPECT_EQ(ReplaceRange("abc", 9, 1, "Z"), "abcZ");  // position clamped to the end
  EXPECT_EQ(CountChar("a;b;;c", ';'), 3u);
  // PadText fills up to the given width, on the right when the last argument is true and on the
  // left otherwise. Longer text is never cut.
  EXPECT_EQ(PadText("7", '0', 3, false), "007");
  EXPECT_EQ(PadText("7", ' ', 3, true), "7  ");
  EXPECT_EQ(PadText("1234", '0', 3, false), "1234");
}

TEST(TextHelpers, SplitOff) {
  // SplitOff returns the text before the first separator. With remove, the text keeps only what
  // follows the separator, or becomes empty when there is none. Without remove, the text is
  // untouched. exact=false lets "x" match "X".
  struct Case {
    const char* text;
    const char* sep;
    bool remove, exact;
    const char *head, *rest;
  } cases[] = {
      {"A;B;C", ";", true, true, "A", "B;C"},
      {"A;B;C", ";", false, true, "A", "A;B;C"},
      {"abc", ";", true, true, "abc", ""},
      {"abc", ";", false, true, "abc", "abc"},
      {"fooXbarxbaz", "x", true, true, "fooXbar", "baz"},
      {"fooXbarxbaz", "x", true, false, "foo", "barxbaz"},
      {"a<->b", "<->", true, true, "a", "b"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(SplitOff(text, c.sep, c.remove, c.exact), c.head) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(TextHelpers, Unquote) {
  // With true, the quotes are removed only as a matching pair at both ends. With false, a leading
  // and a trailing quote of either kind are each removed on their own, so a lone quote gives "".
  EXPECT_EQ(Unquote("\"a b\"", true), "a b");
  EXPECT_EQ(Unquote("'a'", true), "a");
  EXPECT_EQ(Unquote("\"a'", true), "\"a'");
  EXPECT_EQ(Unquote("\"", true), "\"");
  EXPECT_EQ(Unquote("\"a'", false), "a");
  EXPECT_EQ(Unquote("\"a", false), "a");
  EXPECT_EQ(Unquote("\"", false), "");
}

TEST(TextHelpers, HexToInt) {
  // An empty text gives 0, and digits may be either case. A sign, a blank, a non-hex character or
  // a value above INT64_MAX each throws EConvertError.
  EXPECT_EQ(HexToInt(""), 0);
  EXPECT_EQ(HexToInt("fF"), 255);
  EXPECT_EQ(HexToInt("7FFFFFFFFFFFFFFF"), INT64_MAX);
  for (const char* bad : {"g1", "-1", " 1", "8000000000000000"}) {
    try {
      HexToInt(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Fehler");
    }
  }
}

TEST(TextHelpers, ParseVersionNumber) {
  // Judging by these cases, dots and letters are dropped and a minus sign is kept, so "1.3.2"
  // reads as 132 and "0.9.9" as 099 = 99. A result that is empty, not one integer ("1-2") or
  // overflowing gives the default.
  EXPECT_EQ(ParseVersionNumber("1.3.2", -1), 132);
  EXPECT_EQ(ParseVersionNumber("0.9.9", -1), 99);
  EXPECT_EQ(ParseVersionNumber("1.0", -1), 10);
  EXPECT_EQ(ParseVersionNumber("v-5", -1), -5);
  EXPECT_EQ(ParseVersionNumber("", -1), -1);
  EXPECT_EQ(ParseVersionNumber("beta", 7), 7);
  EXPECT_EQ(ParseVersionNumber("1-2", 7), 7);
  EXPECT_EQ(ParseVersionNumber("99999999999999999999", 7), 7);  // overflow
}

TEST(TextHelpers, IsYesValue) {
  // An empty value gives the second argument. Otherwise only the listed spellings count as yes, in
  // any case, and a leading blank disqualifies the value.
  EXPECT_TRUE(IsYesValue("YES", false));
  EXPECT_TRUE(IsYesValue("", true));
  EXPECT_FALSE(IsYesValue("", false));
  EXPECT_FALSE(IsYesValue("no", true));
  for (const char* yes : {"yes", "True", "y", "Y", "1"}) EXPECT_TRUE(IsYesValue(yes, false)) << yes;
  for (const char* other : {"2", "on", " yes", "ja"}) EXPECT_FALSE(IsYesValue(other, true)) << other;
}

TEST(TextHelpers, SplitNameValueAndTakeFirstPathPart) {
  // The split happens at the first "=", so the value keeps any later ones.
  const NameValue a = SplitNameValue("k=v=w");
  EXPECT_EQ(a.name, "k");
  EXPECT_EQ(a.value, "v=w");
  const NameValue b = SplitNameValue("plain");
  EXPECT_EQ(b.name, "plain");
  EXPECT_EQ(b.value, "");

  std::string path = "dir/sub/file.html";
  // TakeFirstPathPart removes the first part and its "/". Without a "/", the whole path is taken
  // and the path becomes empty.
  EXPECT_EQ(TakeFirstPathPart(path), "dir");
  EXPECT_EQ(path, "sub/file.html");
  path = "file.html";
  EXPECT_EQ(TakeFirstPathPart(path), "file.html");
  EXPECT_EQ(path, "");
}

TEST(UrlHelpers, EncodeAndDecode) {
  // Letters, digits and "&-_" stay as they are, a blank becomes "+", and every other byte becomes
  // %XX in upper-case hex, even ".". Decoding accepts either case. A bad or cut-off escape throws.
  EXPECT_EQ(UrlEncodeText("a b.html"), "a+b%2Ehtml");
  EXPECT_EQ(UrlDecodeText("a+b%2Ehtml"), "a b.html");
  EXPECT_EQ(UrlDecodeText("a+b"), "a b");
  EXPECT_EQ(UrlEncodeText("Az09&-_"), "Az09&-_");
  EXPECT_EQ(UrlEncodeText("\xFC\r/+%"), "%FC%0D%2F%2B%25");
  EXPECT_EQ(UrlDecodeText("%fc%FC"), "\xFC\xFC");
  const std::string all = [] {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
  }();
  EXPECT_EQ(UrlDecodeText(UrlEncodeText(all)), all);
  EXPECT_THROW(UrlDecodeText("%zz"), EConvertError);
  EXPECT_THROW(UrlDecodeText("100%"), EConvertError);
}

TEST(UrlHelpers, FolderPartAndFileName) {
  // The split is at the last "/" before any "?", so slashes inside the query stay in the file
  // name.
  struct Case {
    const char *address, *folder, *file;
  } cases[] = {
      {"a/b/c.php?x=1/2", "a/b/", "c.php?x=1/2"},
      {"http://h/x/", "http://h/x/", ""},
      {"index.html", "", "index.html"},
      {"?q=a/b", "", "?q=a/b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlFolderPart(c.address), c.folder) << c.address;
    EXPECT_EQ(UrlFileName(c.address), c.file) << c.address;
  }
}

TEST(UrlHelpers, EnsureTrailingSlashAndStaticHtml) {
  // The second argument decides whether an empty text gets a slash. A non-empty text always ends
  // with one.
  EXPECT_EQ(EnsureTrailingSlash("", true), "/");
  EXPECT_EQ(EnsureTrailingSlash("", false), "");
  EXPECT_EQ(EnsureTrailingSlash("a", false), "a/");
  EXPECT_EQ(EnsureTrailingSlash("a/", true), "a/");
  // Only a .htm or .html ending, in any case, at the very end counts, so a query or a longer
  // extension rules the address out.
  EXPECT_TRUE(IsStaticHtmlUrl("x/Index.HTM"));
  EXPECT_TRUE(IsStaticHtmlUrl("a.html"));
  EXPECT_FALSE(IsStaticHtmlUrl("a.php"));
  EXPECT_FALSE(IsStaticHtmlUrl("a.html?x=1"));
  EXPECT_FALSE(IsStaticHtmlUrl("a.shtml5"));
}

// The server's own name of an address path: what the upload must send and
// what the file below www is called.
TEST(UrlHelpers, ServerNamesOfAddressPaths) {
  // Escapes are decoded as UTF-8 where they form UTF-8 that the code page can hold. Otherwise they
  // stay as bytes or as written, and broken escapes are kept literally.
  const struct {
    const char* path;
    const char* name;
  } names[] = {
      {"enc%C3%BC" "ded.html", "enc\xFC" "ded.html"},  // UTF-8 on the wire, the code page's letter in the core
      {"%E2%82%AC.html", "\x80.html"},                // the euro sign
      {"%FC.html", "\xFC.html"},                      // no UTF-8: taken as it is
      {"%E4%B8%AD.html", "%E4%B8%AD.html"},            // the code page lacks it: as written
      {"a+b%20c.html", "a+b c.html"},                  // "+" is no blank in a path
      {"%zz%4.html%", "%zz%4.html%"},
  };
  for (const auto& c : names) EXPECT_EQ(ServerNameOfUrlPath(c.path), std::string_view(c.name)) << c.path;
  // This decoding alone turns escaped slash, backslash and NUL into real bytes. ServerPathOfUrl
  // below refuses exactly these.
  EXPECT_EQ(ServerNameOfUrlPath("%41%2f%5C%00"), std::string("A/\\\0", 4));

  // Each part is decoded, and backslashes become slashes. The result is nullopt when a decoded
  // part would hold a separator or NUL, so an escape can never add a path level.
  EXPECT_EQ(ServerPathOfUrl("d%C3%A4/enc%C3%BC" "ded.html"), "d\xE4/enc\xFC" "ded.html");
  EXPECT_EQ(ServerPathOfUrl("a\\b.html"), "a/b.html");
  for (const char* refused : {"a%2Fb.html", "a%5Cb.html", "a/%00.html", "%2F"}) {
    EXPECT_EQ(ServerPathOfUrl(refused), std::nullopt) << refused;
  }

  // Only blanks, tabs and DEL are escaped. High bytes, existing escapes, quotes and angle brackets
  // pass through unchanged.
  EXPECT_EQ(PercentEncodeBlanks("a b\t\x7F\xFC%20/?x=\"<>"), "a%20b%09%7F\xFC%20/?x=\"<>");
}

}  // namespace
}  // namespace pelmora
