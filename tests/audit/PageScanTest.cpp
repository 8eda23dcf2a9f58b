/*
 * Tests page scanning and the audit math built on it. ScanPage turns raw HTML into a title, a
 * description, links with their text, a count of sitemap code blocks and hashes of the visible
 * words. WordHashes and CountPhrase count how often a keyword occurs as a word sequence.
 * ResolveSiteLink sorts a link target into internal, external or skipped relative to the site
 * address. SignatureOf, EstimatedSimilarity and FindClosestTwins estimate how alike pages are and
 * pick each page's nearest one.
 */
#include <gtest/gtest.h>

#include "audit/NearDuplicates.h"
#include "audit/PageScan.h"
#include "audit/SiteLinks.h"

namespace pelmora {
namespace {

TEST(PageScan, ReadsTitleDescriptionLinksAndVisibleWords) {
  // The input mixes upper- and lower-case tags, quoted and unquoted attributes, entities, a CRLF
  // inside the title and an anchor written inside a script string, so each of these is exercised
  // at once.
  const ScannedPage page = ScanPage(
      "<!--dwp-->\r\n<html><head><TITLE>Rote &amp; Schuhe\r\n  kaufen</TITLE>"
      "<meta content='G&uuml;nstige Schuhe' NAME=\"Description\">"
      "<style>p { color: red }</style><script>var a = \"<a href='x.html'>\";</script>"
      "<link rel=\"stylesheet\" href=\"style.css\"></head>"
      "<body><!-- hidden words --><p>Sch&ouml;ne <b>rote</b> Schuhe</p>"
      "<a href=\"a.html?x=1&amp;y=2\">Erste <i>Seite</i></a><img src=pixel.gif alt=x>"
      "<!--sitemap_code_begin--><a href=\"http://www.example.com/seiten_andere.html\">S</a>"
      "<!--sitemap_code_end--><!--sitemap_code_begin--><!--sitemap_code_end--></body></html>",
      true);
  // The CRLF and the two spaces after it collapse into one space, and &amp; becomes a plain
  // ampersand.
  EXPECT_EQ(page.title, "Rote & Schuhe kaufen");
  // &uuml; decodes to the single byte 0xFC, so the expected text holds Latin-1 and not UTF-8.
  EXPECT_EQ(page.description, "G\xFCnstige Schuhe");
  EXPECT_TRUE(page.hasTitle && page.hasDescription);
  // The four links are the stylesheet, the anchor, the image source and the sitemap anchor; the
  // anchor inside the script string does not count.
  ASSERT_EQ(page.links.size(), 4u);
  EXPECT_EQ(page.links[0].target, "style.css");
  EXPECT_EQ(page.links[1].target, "a.html?x=1&y=2");
  EXPECT_EQ(page.links[1].text, "Erste Seite");
  EXPECT_EQ(page.links[2].target, "pixel.gif");
  // Both begin/end marker pairs count, the empty second pair included.
  EXPECT_EQ(page.codeBlocks, 2);
  // Visible: "Schöne rote Schuhe", "Erste Seite", "S"; not the title, style,
  // script or comment.
  EXPECT_EQ(page.words, WordHashes("sch\xF6ne Rote SCHUHE erste seite s"));
}

TEST(PageScan, UnfinishedMarkupEndsTheScan) {
  // Each input breaks off inside a tag, an attribute, a comment or a script, and "a < b" has a
  // lone bracket in text; the scan must still return, with at most the one finished link.
  for (const char* html : {"<a href=\"x", "<title>abc", "<!-- open", "<script>x", "<", "a < b", "<a href='x'>t"}) {
    SCOPED_TRACE(html);
    const ScannedPage page = ScanPage(html, true);
    EXPECT_LE(page.links.size(), 1u);
  }
}

TEST(PageScan, CountsTheKeywordAsAWordSequence) {
  const auto words = WordHashes("Rote Schuhe, rote schuhe und rote Hosen; Schuhe rote");
  // Matching ignores case and punctuation: "Rote Schuhe" and "rote schuhe" count, while "rote
  // Hosen" and "Schuhe rote" do not, giving 2.
  EXPECT_EQ(CountPhrase(words, WordHashes("rote schuhe")), 2u);
  EXPECT_EQ(CountPhrase(words, WordHashes("rote")), 4u);
  EXPECT_EQ(CountPhrase(words, WordHashes("gelbe")), 0u);
  // An empty phrase counts zero rather than matching at every position.
  EXPECT_EQ(CountPhrase(words, {}), 0u);
}

TEST(SiteLinks, ResolvesLinksAgainstTheSite) {
  struct Case {
    const char* target;
    const char* page;
    LinkKind kind;
    const char* path;  // Internal: the path; External: the address
    bool escapes = false;
  };
  const char* site = "http://www.example.com/shop/";
  for (const Case& c : {
           // The cases cover a folder-relative path, climbing with "..", percent-decoding with the
           // fragment dropped, a folder link that gets the default page, a host compared without
           // case, https and a missing trailing slash, and absolute paths inside and outside
           // /shop/. "shopping.html" shares the text "shop" but lies outside the folder, so it is
           // external.
           Case{"kontakt.htm", "index.html", LinkKind::Internal, "kontakt.htm"},
           Case{"../bild.gif", "produkte/liste.html", LinkKind::Internal, "bild.gif"},
           Case{"./a%20b.html#oben", "produkte/liste.html", LinkKind::Internal, "produkte/a b.html"},
           Case{"produkte/", "index.html", LinkKind::Internal, "produkte/index.html"},
           Case{"http://WWW.example.com/shop/x.html?id=1", "a/b.html", LinkKind::Internal, "x.html"},
           Case{"https://www.example.com/shop", "a/b.html", LinkKind::Internal, "index.html"},
           Case{"/shop/y.html", "a/b.html", LinkKind::Internal, "y.html"},
           Case{"/other/y.html", "a/b.html", LinkKind::External, "http://www.example.com/other/y.html"},
           Case{"//cdn.example.org/lib.js", "index.html", LinkKind::External, "http://cdn.example.org/lib.js"},
           Case{"http://www.example.com/shopping.html", "index.html", LinkKind::External,
                "http://www.example.com/shopping.html"},
           Case{"../../geheim.html", "a/b.html", LinkKind::Internal, "geheim.html", true},
           Case{"#oben", "index.html", LinkKind::Skip, ""},
           Case{"mailto:info@example.com", "index.html", LinkKind::Skip, ""},
           Case{"JavaScript:void(0)", "index.html", LinkKind::Skip, ""},
           Case{"  ", "index.html", LinkKind::Skip, ""},
       }) {
    SCOPED_TRACE(c.target);
    const ResolvedLink link = ResolveSiteLink(c.target, c.page, site, "index.html");
    EXPECT_EQ(link.kind, c.kind);
    if (c.kind != LinkKind::Skip) {
      EXPECT_EQ(link.path, c.path);
    }
    EXPECT_EQ(link.escapes, c.escapes);
  }
  // withQuery keeps the query but still drops the fragment; an empty page name resolves from the
  // site root.
  EXPECT_EQ(ResolveSiteLink("x.html?id=1#a", "", site, "index.html").withQuery, "x.html?id=1");
}

// Builds count distinct words "wortN" starting at N = from, so ranges that do not overlap share no
// words.
std::vector<std::uint64_t> Words(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "wort" + std::to_string(i) + " ";
  return WordHashes(text);
}

TEST(NearDuplicates, EstimatesSimilarityAndFindsTheClosestTwin) {
  const auto base = Words(0, 400);
  auto almost = base;
  almost[200] = Words(5000, 1)[0];  // one word changed: 4 of about 400 shingles differ
  const auto half = [&] {
    auto words = Words(0, 200);
    const auto other = Words(1000, 200);
    words.insert(words.end(), other.begin(), other.end());
    return words;
  }();
  const auto different = Words(2000, 400);
  const std::vector<MinHashSignature> signatures = {SignatureOf(base), SignatureOf(different), SignatureOf(almost),
                                                    SignatureOf(half), SignatureOf({})};
  EXPECT_DOUBLE_EQ(EstimatedSimilarity(signatures[0], signatures[0]), 1.0);
  EXPECT_GT(EstimatedSimilarity(signatures[0], signatures[2]), 0.93);
  EXPECT_LT(EstimatedSimilarity(signatures[0], signatures[1]), 0.05);
  const double halfSimilarity = EstimatedSimilarity(signatures[0], signatures[3]);  // Jaccard 197/603
  // The bounds are wide because a MinHash value only estimates the Jaccard figure of about 0.33.
  EXPECT_GT(halfSimilarity, 0.2);
  EXPECT_LT(halfSimilarity, 0.45);

  // Twins are indexed like the signatures: 0 and 2 pick each other, and the empty signature at
  // index 4 gets no partner.
  const std::vector<ClosestTwin> twins = FindClosestTwins(signatures);
  EXPECT_EQ(twins[0].other, 2);
  EXPECT_EQ(twins[2].other, 0);
  EXPECT_GT(twins[0].similarity, 0.93);
  EXPECT_LT(twins[1].similarity, 0.3);  // nothing like it
  EXPECT_EQ(twins[4].other, -1);        // no words, no twin
}

}  // namespace
}  // namespace pelmora
