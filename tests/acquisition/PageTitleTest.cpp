#include "acquisition/PageTitle.h"

#include <gtest/gtest.h>

#include "formats/PageCharset.h"

namespace pelmora {
namespace {

TEST(DecodedPageTitle, DecodesByThePagesCharacterSet) {
  struct Case {
    const char* page;
    const char* httpCharset;
    const char* title;
  };
  const Case cases[] = {
      {"<TITLE>Gro\xDF</TITLE>", "", "Gro\xDF"},
      {"<Title lang=\"de\">A &amp; B</tItle >", "", "A & B"},
      // "&nbsp;" is a blank; entities are decoded once, numeric ones too.
      {"<title>M&uuml;ller&nbsp;GmbH &amp;lt; &#8364;5 &#x2013; &#150;</title>", "", "M\xFCller GmbH &lt; \x80" "5 \x96 \x96"},
      {"<title>&#0; &#55296; &unknown; &#12x;</title>", "", "&#0; &#55296; &unknown; &#12x;"},
      // UTF-8 declared by the page: kept as Windows-1252 where it can, as
      // references where it cannot.
      {"<meta charset=utf-8><title>M\xC3\xBCller \xD0\xB2\xD0\xB5\xE2\x82\xAC</title>", "", "M\xFCller &#1074;&#1077;\x80"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"
       "<title>\xE4\xB8\xAD\xE6\x96\x87</title>",
       "", "&#20013;&#25991;"},
      // The response's charset goes before the page's; a malformed byte is
      // read as Windows-1252.
      {"<meta charset=\"iso-8859-1\"><title>M\xC3\xBCller \xFC</title>", "UTF-8", "M\xFCller \xFC"},
      {"<meta charset=\"iso-8859-1\"><title>M\xC3\xBCller</title>", "", "M\xC3\xBCller"},
      // Nothing declared: a page that is valid UTF-8 beyond ASCII is read as
      // UTF-8; one stray Windows-1252 byte anywhere in it, or a charset from
      // the response, keeps it Windows-1252.
      {"<title>M\xC3\xBCller&nbsp;\xD0\xB2 \xE2\x80\x93</title>", "", "M\xFCller &#1074; \x96"},
      {"<head><title>Caf\xC3\xA9</title></head><body>\xF0\x9F\x98\x80</body>", "", "Caf\xE9"},
      {"<title>M\xC3\xBCller</title><p>Gr\xFC\xDF" "e</p>", "", "M\xC3\xBCller"},
      {"<title>M\xC3\xBCller</title>", "iso-8859-1", "M\xC3\xBCller"},
      // Only real markup counts.
      {"<script>var t = \"<title>no</title>\";</script><!-- <title>no</title> --><title>yes</title>", "", "yes"},
      {"<titlex>no</titlex>", "", ""},
      {"<title>open", "", ""},
      {"no title", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodedPageTitle(c.page, c.httpCharset), c.title) << c.page;
}

TEST(PageCharset, DeclarationsAndContentTypes) {
  EXPECT_EQ(DeclaredPageCharset("<html><head><META Charset = 'UTF-8'>"), "utf-8");
  EXPECT_EQ(DeclaredPageCharset("<meta name=x><meta http-equiv=content-type content=\"text/html;charset=windows-1252\">"),
            "windows-1252");
  EXPECT_EQ(DeclaredPageCharset("<p>charset=utf-8</p><!-- <meta charset=utf-8> -->"), "");
  EXPECT_EQ(CharsetOfContentType("text/html; charset=\"ISO-8859-1\""), "iso-8859-1");
  EXPECT_EQ(CharsetOfContentType("text/html"), "");
  EXPECT_TRUE(IsUtf8Charset("UTF8"));
  EXPECT_FALSE(IsUtf8Charset("latin1"));
  EXPECT_EQ(FirstCharactersKeepingReferences("ab&#1074;&#1077;c", 3), "ab&#1074;");
  EXPECT_EQ(FirstCharactersKeepingReferences("a&b&#;&#12", 4), "a&b&");
}

// What the page tree shows: the stored title with the references the store
// writes for characters Windows-1252 lacks turned back into them.
TEST(StoredTitleToUtf8, ShowsTheCharactersTheStoreKeptAsReferences) {
  const std::string utf8Title = "M\xC3\xBCller \xE2\x80\x93 \xD0\xB2\xD0\xB5\xD1\x80\xD0\xB0 \xF0\x9F\x98\x80 \xE2\x82\xAC";
  const std::string stored = DecodedPageTitle("<meta charset=utf-8><title>" + utf8Title + "</title>");
  EXPECT_EQ(stored, "M\xFCller \x96 &#1074;&#1077;&#1088;&#1072; &#128512; \x80");
  EXPECT_EQ(StoredTitleToUtf8(stored), utf8Title);
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      // References to characters the code page has, hex ones and broken ones
      // are not written by the store: they stay as text.
      {"&#65; &#228; &#x432; &#1074 &#; &#55296; &#1114112; &#99999999999;",
       "&#65; &#228; &#x432; &#1074 &#; &#55296; &#1114112; &#99999999999;"},
      {"a&#1074;b&&#1074;;", "a\xD0\xB2" "b&\xD0\xB2;"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredTitleToUtf8(c.stored), c.shown) << c.stored;
}

}  // namespace
}  // namespace pelmora
