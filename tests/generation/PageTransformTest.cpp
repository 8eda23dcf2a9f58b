/*
 * Feeds single pages through TransformPage and checks the rewritten HTML: title, meta tags, Dublin
 * Core, image alt texts, transparent pixel images, base address, inserted body texts and the
 * sitemap code block. The Transformer fixture switches off additions that would clutter the
 * output, so each test turns on only what it checks. On each call, Transform builds a new run and
 * a KeywordPage for the keyword Rote Schuhe. Most tests look for pieces with find and count
 * occurrences, showing that tags are rewritten in place and not added twice.
 */
#include "support/TextCount.h"
#include "generation/PageTransform.h"

#include <gtest/gtest.h>

#include <functional>

#include "GenerationWorld.h"
#include "generation/KeywordPage.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

struct Transformer {
  GenerationWorld world;

  // Settings that add nothing, so each test switches on what it looks at.
  Transformer() {
    ProjectSettings& s = world.project().settings;
    s.SetBool(Setting::MetaUseDublinCore, false);
    s.SetBool(Setting::InsertTextUse, false);
    s.SetBool(Setting::ImgAltAddTransparent, false);
    // Makes the sitemap code appear in outputs as the short text [map].
    s.SetText(Setting::SitemapLinkHtml, "[map]");
  }
  ProjectSettings& settings() { return world.project().settings; }

  // setup runs before the fixed fields are assigned, so it can change only the page's other
  // fields, such as NoTextBodystart.
  std::string Transform(const std::string& text, const std::function<void(KeywordPage&)>& setup = {}) {
    // A new run per call, so numbering such as the [1] of image alt texts starts again each time.
    auto run = world.MakeRun(1);
    KeywordPage page;
    if (setup) setup(page);
    page.Keyword = "Rote Schuhe";
    page.KeywordHtml = "Rote Schuhe";
    page.DoorwayUrl = "http://www.example.com/rote_schuhe.html";
    page.TemplateUrl = "http://www.example.com/schuhe.html";
    page.TemplateRelUrl = "schuhe.html";
    page.PageText = text;
    TransformPage(*run, page);
    return page.PageText;
  }
};

using testing::CountOccurrences;

constexpr const char* kHeadEnd = "</head>";

// The old title gives way to the keyword, and the description becomes the keyword plus the old
// text. Only one description meta remains, and %template_title% in the inserted text yields the
// old title Alt.
TEST(TransformPage, TitleDescriptionAndDublinCore) {
  Transformer t;
  t.settings().SetBool(Setting::MetaUseDublinCore, true);
  t.settings().SetBool(Setting::InsertTextUse, true);
  t.settings().SetText(Setting::InsertTextBodyStart, "T=%template_title%");
  t.settings().SetText(Setting::InsertTextBodyEnd, "");
  const std::string page = t.Transform(
      "<html><head><title>Alt</title><meta name=\"description\" content=\"Gute Schuhe\"></head>"
      "<body><p>x</p></body></html>");
  EXPECT_NE(page.find("<title>Rote Schuhe</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("<meta name=\"description\" content=\"Rote Schuhe: Gute Schuhe\">"), std::string::npos);
  EXPECT_EQ(CountOccurrences(page, "name=\"description\""), 1u);
  EXPECT_NE(page.find("<meta name=\"DC.Description\" content=\"Rote Schuhe: Gute Schuhe\" />"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"DC.Subject\" content=\"Info &uuml;ber Rote Schuhe\" />"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"DC.Identifier\" content=\"http://www.example.com/\" />"), std::string::npos);
  EXPECT_NE(page.find("T=Alt"), std::string::npos);
}

// %d takes the DC.Description content as it stands, entity included, and a plain description meta
// is added with the same text.
TEST(TransformPage, DublinCoreDescriptionAloneGivesTheDescriptionText) {
  Transformer t;
  t.settings().SetBool(Setting::MetaUseDublinCore, true);
  t.settings().SetText(Setting::MetaDescription, "Kw: %d");
  const std::string page = t.Transform(
      "<html><head><meta name=\"DC.Description\" content=\"Gute &amp; feste Schuhe\"></head><body></body></html>");
  EXPECT_EQ(page.find("%d"), std::string::npos) << page;
  EXPECT_NE(page.find("<meta name=\"DC.Description\" content=\"Kw: Gute &amp; feste Schuhe\">"), std::string::npos)
      << page;
  EXPECT_NE(page.find("<meta name=\"description\" content=\"Kw: Gute &amp; feste Schuhe\" />"), std::string::npos)
      << page;

  // A description before it still gives the text.
  const std::string both = t.Transform(
      "<html><head><meta name=\"description\" content=\"Erste\"><meta name=\"DC.Description\" "
      "content=\"Zweite\"></head><body></body></html>");
  // When a plain description comes first, its text is the one that fills %d in the Dublin Core
  // meta.
  EXPECT_NE(both.find("<meta name=\"DC.Description\" content=\"Kw: Erste\">"), std::string::npos) << both;
}

// An empty description is filled with the alternative text. The page had no title, so it gets a
// new title followed by a second description meta with the same text.
TEST(TransformPage, EmptyDescriptionGetsTheAlternativeTwice) {
  Transformer t;
  const std::string page =
      t.Transform("<html><head><meta name=\"description\" content=\"\"></head><body></body></html>");
  const std::string text = "Rote Schuhe: Informationen &uuml;ber das Thema &quot;Rote Schuhe&quot;";
  EXPECT_EQ(CountOccurrences(page, "content=\"" + text + "\""), 2u) << page;
  EXPECT_NE(page.find("<title>Rote Schuhe</title>\r\n<meta name=\"description\" content=\"" + text + "\" />\r\n"),
            std::string::npos)
      << page;
}

// "#" in these three settings leaves the old title, keywords and description alone. Only robots
// and content-type are added before </head>, each ending in CR LF.
TEST(TransformPage, HashSwitchesTitleKeywordsAndDescriptionOff) {
  Transformer t;
  t.settings().SetText(Setting::DoorwayTitle, "#");
  t.settings().SetText(Setting::MetaKeywords, "#");
  t.settings().SetText(Setting::MetaDescriptionAlt, "#");
  const std::string page =
      t.Transform("<html><head><title>Alt</title><meta name=\"keywords\" content=\"alt, schuh\"></head></html>");
  EXPECT_EQ(page.substr(0, page.find(kHeadEnd)),
            "<html><head><title>Alt</title><meta name=\"keywords\" content=\"alt, schuh\">"
            "<meta name=\"robots\" content=\"index,follow\" />\r\n"
            "<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\" />\r\n");
}

// Names are matched in any case. The tag and attribute spelling stay, only the content is
// replaced, written as a lower-case content attribute, and nothing is added beside them.
TEST(TransformPage, ExistingMetasAreRewrittenByLowerCaseName) {
  Transformer t;
  const std::string page = t.Transform(
      "<html><head><META NAME=\"ROBOTS\" CONTENT=\"noindex\"><meta name=\"Dc.Subject\" content=\"x\">"
      "<meta http-equiv=\"Content-Type\" content=\"text/html\"></head></html>");
  EXPECT_NE(page.find("<META NAME=\"ROBOTS\" content=\"index,follow\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<meta name=\"Dc.Subject\" content=\"Rote Schuhe\">"), std::string::npos);
  EXPECT_EQ(CountOccurrences(page, "robots"), 0u);  // none added
  EXPECT_EQ(CountOccurrences(page, "content-type"), 0u);
}

// A missing alt gets "Thema: keyword", numbered in page order, with the brackets as character
// references. An existing alt text gets the keyword appended in parentheses, and an empty alt
// stays empty.
TEST(TransformPage, ImageAlternativeTexts) {
  Transformer t;
  std::string page = t.Transform("<body><img src=a.gif><img src=b.gif alt=\"Logo\"><img src=c.gif alt=\"\">"
                                 "<img src=d.gif></body>");
  EXPECT_NE(page.find("<img src=a.gif alt=\"Thema: Rote Schuhe &#91;1&#93;\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<img src=b.gif alt=\"Logo (Thema: Rote Schuhe)\">"), std::string::npos);
  EXPECT_NE(page.find("<img src=c.gif alt=\"\">"), std::string::npos);
  EXPECT_NE(page.find("<img src=d.gif alt=\"Thema: Rote Schuhe &#91;2&#93;\">"), std::string::npos);

  // With a default text set, the number appears in plain brackets.
  t.settings().SetText(Setting::ImgAltDefault, "Bild");
  page = t.Transform("<body><img src=a.gif /></body>");
  EXPECT_NE(page.find("<img src=a.gif alt=\"Bild [1]\" />"), std::string::npos) << page;
}

// XHTML images stay closed tags: the "/" of "/>" is no part of the alt text.
TEST(TransformPage, ImageAlternativeTextsOfXhtmlImages) {
  // The alt value in single quotes is written back in double quotes.
  Transformer t;
  const std::string page =
      t.Transform("<body><img src=\"x.png\" alt=\"Zur\xFC" "ck\"/><img src=\"y.png\" alt='Vor' /><img src=\"z.png\"/></body>");
  EXPECT_NE(page.find("<img src=\"x.png\" alt=\"Zur\xFC" "ck (Thema: Rote Schuhe)\"/>"), std::string::npos) << page;
  EXPECT_NE(page.find("<img src=\"y.png\" alt=\"Vor (Thema: Rote Schuhe)\" />"), std::string::npos) << page;
  EXPECT_NE(page.find("<img src=\"z.png\" alt=\"Thema: Rote Schuhe &#91;1&#93;\"/>"), std::string::npos) << page;
}

// Thirty paragraphs, each 93 x plus 7 tag characters, make 3000 characters: room for 3 pixel
// images at one per 900.
TEST(TransformPage, TransparentImagesAtMostOnePer900Characters) {
  Transformer t;
  t.settings().SetBool(Setting::ImgAltAddTransparent, true);
  std::string body;
  for (int i = 0; i < 30; ++i) body += "<p>" + std::string(93, 'x') + "</p>";  // 3000 characters
  std::string page = t.Transform("<body>" + body + "</body>");
  EXPECT_EQ(CountOccurrences(page, "dw_pixel.gif"), 3u) << page;
  EXPECT_NE(page.find("<img src=\"http://www.example.com/img/dw_pixel.gif\" style=\"border:none; height:10px; "
                      "float:right;\" height=\"10\" alt=\""),
            std::string::npos);
  // Each image sits just before the end tag of its paragraph.
  EXPECT_NE(page.find(std::string(93, 'x') + "<img src="), std::string::npos);

  // A real image near the end leaves no room for another one after it.
  page = t.Transform("<body>" + body + "<p><img src=x.gif>y</p><p>z</p></body>");
  // x.gif lies within 900 characters of the end, so no pixel image follows it and the count stays
  // 3.
  EXPECT_EQ(CountOccurrences(page, "dw_pixel.gif"), 3u);
  EXPECT_EQ(page.find("dw_pixel.gif", page.find("x.gif")), std::string::npos);
}

// Metas added in HTML mode close with ">", and none ends in " />" before </head>; alt texts are
// still filled in.
TEST(TransformPage, HtmlModeEndsInsertedElementsPlainly) {
  Transformer t;
  t.settings().SetBool(Setting::NoXhtml, true);
  t.settings().SetBool(Setting::ImgAltAddTransparent, true);
  std::string body;
  for (int i = 0; i < 10; ++i) body += "<p>" + std::string(93, 'x') + "</p>";
  const std::string page = t.Transform("<html><head></head><body>" + body + "</body></html>");
  EXPECT_NE(page.find("<meta name=\"robots\" content=\"index,follow\">\r\n"), std::string::npos) << page;
  EXPECT_EQ(page.find("\" />\r\n</head>"), std::string::npos);
  EXPECT_NE(page.find("alt=\"Rote Schuhe"), std::string::npos);
  EXPECT_NE(page.find("\" /></p>"), std::string::npos);  // transparent images keep " />"
}

// A download address gives a new base tag just before </head>.
TEST(TransformPage, BaseAddressForSitesDownloadedFromElsewhere) {
  Transformer t;
  t.settings().SetText(Setting::WebsiteDownloadUrl, "http://dl.example.com/site/");
  std::string page = t.Transform("<html><head></head><body></body></html>");
  EXPECT_NE(page.find("<base href=\"http://dl.example.com/site/\" />\r\n</head>"), std::string::npos) << page;

  // A relative base that is already there gets the download address in front, and no second base
  // is added.
  page = t.Transform("<html><head><base href=\"../\"></head></html>");
  EXPECT_NE(page.find("<base href=\"http://dl.example.com/site/../\">"), std::string::npos) << page;
  EXPECT_EQ(CountOccurrences(page, "<base"), 1u);

  // An absolute base stays as it is.
  page = t.Transform("<html><head><base href=\"https://secure.example.com/\"></head></html>");
  EXPECT_NE(page.find("<base href=\"https://secure.example.com/\">"), std::string::npos) << page;

  // Without a download address, a relative base is left alone.
  t.settings().SetText(Setting::WebsiteDownloadUrl, "");
  page = t.Transform("<html><head><base href=\"../\"></head></html>");
  EXPECT_NE(page.find("<base href=\"../\">"), std::string::npos);
}

// Without markers, the start text goes right after <body> inside a dwtext div, led by a comment
// with the Dublin Core subject and followed by the group marker. The end text goes in a div before
// </body>, followed by the sitemap code.
TEST(TransformPage, BodyTextsByMarkerAndByTheWalk) {
  Transformer t;
  t.settings().SetBool(Setting::InsertTextUse, true);
  t.settings().SetText(Setting::InsertTextBodyStart, "<h1>%keyword%</h1>");
  t.settings().SetText(Setting::InsertTextBodyEnd, "Ende %keyword%");
  t.settings().SetText(Setting::MetaDcSubject, "S");
  std::string page = t.Transform("<body><p>a</p></body>");
  EXPECT_EQ(page,
            "<body>\r\n<!-- S -->\r\n<div class=\"dwtext\">\r\n<h1>Rote Schuhe</h1>\r\n\r\n<!--std_group_text--></div>\r\n"
            "<p>a</p><div class=\"dwtext\">Ende Rote Schuhe\r\n</div>\r\n"
            "<!--sitemap_code_begin-->[map]<!--sitemap_code_end-->\r\n</body>");

  // Markers place the texts; the template kept its start text away, so the
  // group marker goes with the end text.
  page = t.Transform("<body><!--text_bodyend--><p>a</p></body>", [](KeywordPage& p) { p.NoTextBodystart = true; });
  // At the bodyend marker, the group marker and the end text are inserted plainly, and no dwtext
  // div is made.
  EXPECT_NE(page.find("<body><!--std_group_text-->\r\nEnde Rote Schuhe<p>a</p>"), std::string::npos) << page;
  EXPECT_EQ(CountOccurrences(page, "dwtext"), 0u);
}

// An existing sitemap block gets the new code between its markers; the prohibited marker is
// removed and no sitemap code is added.
TEST(TransformPage, SitemapCodeIsReplacedOrProhibited) {
  Transformer t;
  std::string page = t.Transform("<body>a<!--sitemap_code_begin-->old<!--sitemap_code_end-->\r\n</body>");
  EXPECT_EQ(page, "<body>a<!--sitemap_code_begin-->[map]<!--sitemap_code_end-->\r\n</body>");
  page = t.Transform("<body>a<!--dw_sitemap_code_prohibited--></body>");
  EXPECT_EQ(page, "<body>a</body>");
}

}  // namespace
}  // namespace pelmora
