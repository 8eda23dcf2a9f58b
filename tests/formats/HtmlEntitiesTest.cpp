#include "formats/HtmlEntities.h"

#include <gtest/gtest.h>

#include "formats/PageCharset.h"

namespace pelmora {
namespace {

struct Case {
  const char* input;
  const char* output;
};

TEST(HtmlEntities, DecodeRunsTheReplacementsInSequence) {
  const Case cases[] = {
      {"&amp;lt;", "<"},  // "&amp;" first yields "&lt;", which is decoded next
      {"a&nbsp;b", "ab"},
      {"&quot;x&quot; &gt; &lt;", "\"x\" > <"},
      {"&auml;&ouml;&uuml;&Auml;&Ouml;&Uuml;&szlig;", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF"},
      {"&#228; &AUML; &euro; &amp", "&#228; &AUML; &euro; &amp"},  // nothing else is decoded
      {"&amp;nbsp;", "&nbsp;"},  // "&nbsp;" goes before "&amp;" is decoded
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeHtmlEntities(c.input), c.output) << c.input;
}

// Page text (titles, meta contents) is decoded once from left to right, with
// "&nbsp;" as a blank, so words it separates stay apart.
TEST(HtmlEntities, PageTextDecodesOnceWithNbspAsBlank) {
  const Case cases[] = {
      {"M&uuml;ller&nbsp;GmbH", "M\xFCller GmbH"},
      {"&amp;lt; &amp;nbsp; &quot;x&quot;", "&lt; &nbsp; \"x\""},
      {"Caf&#233; &#xE9; &#150; &#8364; &euro;", "Caf\xE9 \xE9 \x96 \x80 \x80"},
      {"&#1074; \xFC", "&#1074; \xFC"},  // a character the code page lacks stays a reference
      {"&#0; &unknown; &amp &#12x;", "&#0; &unknown; &amp &#12x;"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodePageText(c.input, ""), c.output) << c.input;
  EXPECT_EQ(DecodePageText("M\xC3\xBCller&nbsp;\xD0\xB2&#1077;", "utf-8"), "M\xFCller &#1074;&#1077;");
}

TEST(HtmlEntities, EncodeNamedEntities) {
  EXPECT_EQ(EncodeNamedEntities("\xDF\xE4\xF6\xFC\xC4\xD6\xDC\x80\x99\xA1\xA3\xA7\xA9\xAE\xBF"),
            "&szlig;&auml;&ouml;&uuml;&Auml;&Ouml;&Uuml;&euro;&trade;&iexcl;&pound;&sect;&copy;&reg;&iquest;");
  EXPECT_EQ(EncodeNamedEntities("\xC6\xE6\xC7\xE7\xC8\xC9\xCA\xE8\xE9\xEA"),
            "&AElig;&aelig;&Ccedil;&ccedil;&Egrave;&Eacute;&Ecirc;&egrave;&eacute;&ecirc;");
  // Everything else stays, markup characters included.
  EXPECT_EQ(EncodeNamedEntities("<a & \xF1\xE0>"), "<a & \xF1\xE0>");
}

TEST(HtmlEntities, EncodeHtmlText) {
  const Case cases[] = {
      {"a<b & 'c'", "a&lt;b &amp; &#39;c&#39;"},
      {"M\xFCller #1", "M&uuml;ller &#35;1"},
      {"\"x\" > y", "&quot;x&quot; &gt; y"},
      {"Se\xF1or \x84zitiert\x93", "Se&#241;or &#132;zitiert&#147;"},
      {" !%&()+,-./09:;=?@AZaz\\_", " !%&amp;()+,-./09:;=?@AZaz\\_"},
      {"#$'*[]^`{|}~\x7F\t", "&#35;&#36;&#39;&#42;&#91;&#93;&#94;&#96;&#123;&#124;&#125;&#126;&#127;&#9;"},
      {"\x80 2004 \xA9", "&euro; 2004 &copy;"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeHtmlText(c.input), c.output) << c.input;
}

}  // namespace
}  // namespace pelmora
