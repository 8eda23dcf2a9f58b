/*
 * Tests the sitemap helpers: numbering sitemap page names from a setting, building the link code
 * that pages carry, removing old link blocks, inserting code before the end of the body found in
 * the parsed tree, repairing an unusable body end, and recognising sitemap file names. Settings
 * builds one fixed SitemapLinkSettings, so each test varies only the keyword count, the link limit
 * and the one-link flag. InsertSitemapCode works on the tree that ParseHtml made from the same
 * text it edits, and reports through its offset how far later positions in that text moved.
 */
#include "pages/SitemapCode.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// The template's %url% and %no% come back in the expected strings replaced by the full page URL
// (website URL plus file name) and the page number.
SitemapLinkSettings Settings(std::size_t keywords, int maxLinks = 100, bool oneLink = false) {
  SitemapLinkSettings s;
  s.websiteUrl = "http://www.example.com/";
  s.sitemapFileName = "seiten_andere.html";
  s.pixelFileName = "img/dw_pixel.gif";
  s.linkHtml = "<a href=\"%url%\">%no%</a>";
  s.maxLinks = maxLinks;
  s.oneLink = oneLink;
  s.keywordCount = keywords;
  return s;
}

TEST(SitemapPageFileName, NumbersGoWhereThePercentIsOrBeforeEveryDot) {
  struct Case {
    const char* setting;
    int k, v;
    const char* expected;
  };
  // Read from the cases: a page number of 0, or 1 with a total of 1, leaves the name plain;
  // otherwise the number replaces '%' (which is dropped for 0), or, with no '%', goes before every
  // dot, so "my.map.html" with 2 gives "my2.map2.html".
  const Case cases[] = {
      {"seiten_andere.html", 0, 3, "seiten_andere.html"},  {"seiten_andere.html", 1, 1, "seiten_andere.html"},
      {"seiten_andere.html", 2, 1, "seiten_andere2.html"}, {"seiten_andere.html", 1, 3, "seiten_andere1.html"},
      {"seiten_andere.html", 4, 3, "seiten_andere4.html"}, {"sitemap-%.html", 0, 3, "sitemap-.html"},
      {"sitemap-%.html", 2, 3, "sitemap-2.html"},          {"my.map.html", 2, 3, "my2.map2.html"},
      {"sub/map.html", 12, 20, "sub/map12.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SitemapPageFileName(c.setting, c.k, c.v), c.expected) << c.setting << " " << c.k << "," << c.v;
  }
}

TEST(BuildSitemapLinkCode, OneLinkPerPagePlusTheTypoSitemap) {
  const std::string u = "http://www.example.com/";
  // With 100 links per page, 100 keywords and 0 keywords both give a single unnumbered link, while
  // 250 keywords give four numbered links.
  EXPECT_EQ(BuildSitemapLinkCode(Settings(100), false), "<a href=\"" + u + "seiten_andere.html\">1</a>");
  EXPECT_EQ(BuildSitemapLinkCode(Settings(0), false), "<a href=\"" + u + "seiten_andere.html\">1</a>");
  EXPECT_EQ(BuildSitemapLinkCode(Settings(250), false),
            "<a href=\"" + u + "seiten_andere1.html\">1</a><a href=\"" + u + "seiten_andere2.html\">2</a>" +
                "<a href=\"" + u + "seiten_andere3.html\">3</a><a href=\"" + u + "seiten_andere4.html\">4</a>");
  // One link only: the plain name, which is the overview page of a multi-page sitemap.
  EXPECT_EQ(BuildSitemapLinkCode(Settings(250, 100, true), true),
            "<!--sitemap_code_begin--><a href=\"" + u + "seiten_andere.html\">1</a><!--sitemap_code_end-->");
}

TEST(RemoveSitemapCode, RemovesTheBlockWithItsLineBreakAndCountsCharacters) {
  const std::string code = "<!--sitemap_code_begin--><a>1</a><!--sitemap_code_end-->";
  std::string page = "<body>x" + code + "\r\n</body>";
  // The count is the block's length plus 2, because the CR LF right after the block is removed
  // with it.
  EXPECT_EQ(RemoveSitemapCode(page, Settings(1)), static_cast<std::int32_t>(code.size() + 2));
  EXPECT_EQ(page, "<body>x</body>");

  std::string noLineBreak = "a" + code + "b";
  EXPECT_EQ(RemoveSitemapCode(noLineBreak, Settings(1)), static_cast<std::int32_t>(code.size()));
  EXPECT_EQ(noLineBreak, "ab");

  // Without an end marker nothing at all is removed.
  std::string open = "a<!--sitemap_code_begin--><a>1</a>b";
  // The copy proves that a begin marker with no end marker leaves the page byte for byte as it
  // was, with a count of zero.
  const std::string before = open;
  EXPECT_EQ(RemoveSitemapCode(open, Settings(1)), 0);
  EXPECT_EQ(open, before);
  std::string none = "plain";
  EXPECT_EQ(RemoveSitemapCode(none, Settings(1)), 0);
}

TEST(RemoveSitemapCode, TakesStrayMarkersAndTheOldImageLinkToo) {
  // The old link is assembled from the same website URL, sitemap file name and pixel file name
  // that Settings sets.
  const std::string oldLink =
      "<div align=\"center\"><a href=\"http://www.example.com/seiten_andere.html\" title=\"\"><img "
      "src=\"http://www.example.com/img/dw_pixel.gif\" border=\"0\" alt=\"\" style=\"border:none;\" /></a></div>";
  // A complete block, then a begin marker with no end, then the old image link: all three go,
  // leaving only the letters between them.
  std::string page = "A<!--sitemap_code_begin-->x<!--sitemap_code_end-->B<!--sitemap_code_begin-->C" + oldLink + "D";
  RemoveSitemapCode(page, Settings(1));
  EXPECT_EQ(page, "ABCD");
}

TEST(InsertSitemapCode, GoesBeforeTheEndOfEveryOutermostBody) {
  struct Case {
    const char* page;
    const char* expected;
  };
  // Each case expects "[C]" plus CR LF right before the closing body tag, or at the end of the
  // text when no body end exists.
  const Case cases[] = {
      {"<html><body><p>x</p></body></html>", "<html><body><p>x</p>[C]\r\n</body></html>"},
      // No body tag: the implicit body ends with the text.
      {"<p>x</p>", "<p>x</p>[C]\r\n"},
      // No element at all: appended.
      {"just text", "just text[C]\r\n"},
      {"", "[C]\r\n"},
      // A "</body>" inside a script or a comment is not the end of the body.
      {"<html><body><script>document.write(\"</body>\");</script><!-- </body> --></body></html>",
       "<html><body><script>document.write(\"</body>\");</script><!-- </body> -->[C]\r\n</body></html>"},
  };
  for (const Case& c : cases) {
    std::string work = c.page;
    auto tree = ParseHtml(work);
    std::int32_t offset = 0;
    InsertSitemapCode(*tree, work, offset, "[C]");
    EXPECT_EQ(work, c.expected) << c.page;
    // The offset equals the growth of the text: "[C]" plus CR LF adds 5 characters per insertion.
    EXPECT_EQ(offset, static_cast<std::int32_t>(work.size() - std::string(c.page).size()));
  }
}

TEST(EnsureContentEnd, FindsTheFirstEndMarkerWhenTheEndIsUnusable) {
  const std::string work = "<body>abc</body></html>";
  // With ContentStart 7 and ContentEnd 0, the end is unusable, so the first marker from the list
  // that is found wins: "</body>" sits at index 9.
  TKvTagInfo body;
  body.Kind = tkBody;
  body.ContentStart = 7;
  body.ContentEnd = 0;
  EnsureContentEnd(body, work, 0, {"</body>", "</html>"});
  EXPECT_EQ(body.ContentEnd, 9);
  body.ContentEnd = 0;
  // No listed marker in the text: the end becomes the text's length, 23.
  EnsureContentEnd(body, work, 0, {"</nothing>"});
  EXPECT_EQ(body.ContentEnd, static_cast<std::int32_t>(work.size()));
  // An end of 5, with 3 passed as the third argument, counts as usable and is left as it is, while
  // 0 with 0 passed was replaced above.
  body.ContentEnd = 5;  // usable: kept
  EnsureContentEnd(body, work, 3, {"</body>"});
  EXPECT_EQ(body.ContentEnd, 5);
}

TEST(EnsureContentEnd, TakesOnlyARealEndTagNotOneInAScriptOrComment) {
  const std::string work =
      "<body>a<script>w(\"</body>\")</script><!-- </body> --><STYLE>x{content:\"</body>\"}</style>b</BODY>";
  TKvTagInfo body;
  body.Kind = tkBody;
  body.ContentStart = 7;
  EnsureContentEnd(body, work, 0, {"</body>", "</html>"});
  // The expected end is the upper-case closing tag at the very end, so the search ignores case and
  // skips end tags inside the script, the comment and the style block.
  EXPECT_EQ(body.ContentEnd, static_cast<std::int32_t>(work.rfind("</BODY>")));
  // A script that never ends hides the rest of the page: appended.
  const std::string open = "<body>a<script>w(\"</body>\")";
  body.ContentEnd = 0;
  EnsureContentEnd(body, open, 0, {"</body>"});
  // Inside the unclosed script no end tag counts, so the end falls at the text's length.
  EXPECT_EQ(body.ContentEnd, static_cast<std::int32_t>(open.size()));
}

// Names of sitemap pages for any page count, by either separator; the
// names next to them are not.
TEST(SitemapCode, RecognisesSitemapPageNames) {
  struct Case {
    const char* setting;
    const char* name;
    bool sitemap;
  };
  // Accepted: the plain name, or a number without a leading zero; refused: 0, 01, an underscore,
  // another extension, an extra folder, an empty name. A backslash matches a slash, and with
  // several dots the same number must stand before each one.
  for (const Case& c : {Case{"seiten_andere.html", "seiten_andere.html", true},
                        Case{"seiten_andere.html", "seiten_andere1.html", true},
                        Case{"seiten_andere.html", "seiten_andere12.html", true},
                        Case{"seiten_andere.html", "seiten_andere0.html", false},
                        Case{"seiten_andere.html", "seiten_andere01.html", false},
                        Case{"seiten_andere.html", "seiten_andere_2.html", false},
                        Case{"seiten_andere.html", "seiten_andere.htm", false},
                        Case{"seiten_andere.html", "x/seiten_andere.html", false},
                        Case{"sitemap-%.html", "sitemap-.html", true},
                        Case{"sitemap-%.html", "sitemap-7.html", true},
                        Case{"sitemap-%.html", "sitemap-%.html", false},
                        Case{"my.map.html", "my2.map2.html", true},
                        Case{"my.map.html", "my2.map3.html", false},
                        Case{"maps/sm.html", "maps\\sm.html", true},
                        Case{"maps/sm.html", "maps/sm3.html", true},
                        Case{"seiten_andere.html", "", false}}) {
    // Labels every failure with the setting and name under test, since the loop repeats one
    // assertion.
    SCOPED_TRACE(std::string(c.setting) + " " + c.name);
    EXPECT_EQ(IsSitemapFileName(c.setting, c.name), c.sitemap);
  }
}

}  // namespace
}  // namespace pelmora
