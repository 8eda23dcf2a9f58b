/*
 * Tests of RunAudit on small projects assembled by hand. AuditWorld extends GenerationWorld with
 * three downloaded pages, two keywords, a sitemap and two doorway pages in the doorway folder
 * (plus a style sheet that is not a page), and changed site copies with exactly one code block
 * each, so the base project yields only the per-page "page" findings. Each test rewrites one or
 * two files to provoke one kind of finding. Lines flattens the findings of one kind into
 * "page|detail|..." strings for comparison. The last tests cover the text and HTML reports and a
 * project built by generation and hidden-link insertion.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audit/Audit.h"
#include "formats/XMLNode.h"
#include "generation/GenerationWorld.h"
#include "integration/HiddenLinkInsertion.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;
using testing::WriteFile;

// The marked code block expected in each changed site copy; its link points at the sitemap page.
constexpr const char* kCode =
    "<!--sitemap_code_begin--><a href=\"http://www.example.com/seiten_andere.html\">S</a><!--sitemap_code_end-->";

// Returns count distinct filler words, each followed by a space. For example, Text(0, 3) is "wort0
// wort1 wort2 ". The tests start from 0 and 1000 so the two pages share no filler words.
std::string Text(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "wort" + std::to_string(i) + " ";
  return text;
}

// A doorway page: marker comment, title, description meta, body, and the code block before the
// closing body tag.
std::string DoorwayText(const std::string& title, const std::string& description, const std::string& body) {
  return "<!--dwp-->\r\n<html><head><title>" + title + "</title><meta name=\"description\" content=\"" +
         description + "\"></head><body>" + body + kCode + "</body></html>";
}

// A project with a downloaded site, the sitemap and doorway pages waiting in
// the doorway folder, written by hand so that each case shows one finding.
struct AuditWorld : GenerationWorld {
  // Each doorway body holds 2 keyword words and 47 filler words; the code block adds the link word
  // "S", giving 50 visible words.
  AuditWorld() {
    SetKeywords({"rote schuhe", "blaue hosen"});
    AddPage("index.html", "index.html", "<html><body>Start</body></html>");
    AddPage("kontakt.htm", "kontakt.htm", "<html><body>Kontakt</body></html>");
    AddPage("produkte/index.html", "produkte\\index.html", "<html><body>Produkte</body></html>");
    AddDoorway("seiten_andere.html",
               "<!--dwp-->\r\n<html><body><a href=\"http://www.example.com/rote_schuhe.html\">rote schuhe</a>"
               "<a href=\"http://www.example.com/blaue_hosen.html\">Blaue Hosen</a></body></html>");
    AddDoorway("rote_schuhe.html", DoorwayText("Rote Schuhe", "Rote Schuhe hier", "rote schuhe " + Text(0, 47)));
    AddDoorway("blaue_hosen.html", DoorwayText("Blaue Hosen", "Blaue Hosen dort", "blaue hosen " + Text(1000, 47)));
    AddDoorway("style.css", "a { color: red }");
    for (const char* page : {"index.html", "kontakt.htm", "produkte/index.html"})
      AddSiteCopy(page, std::string("<html><body>x") + kCode + "</body></html>");
  }

  // Writing the same relUrl again overwrites the file, and FindOrAdd keeps its single entry, so
  // tests can replace a doorway page.
  void AddDoorway(const std::string& relUrl, const std::string& text) {
    WriteFile(project().folder / "doorway" / relUrl, text);
    project().DoorwayFiles().FindOrAdd(relUrl).Attrs().Set("rel_fn", relUrl);
  }
  // Site copies are registered with a backslash file name, like the downloaded page records.
  void AddSiteCopy(const std::string& relUrl, const std::string& text) {
    WriteFile(project().folder / "doorway" / relUrl, text);
    std::string key = relUrl;
    std::replace(key.begin(), key.end(), '/', '\\');
    project().DoorwayWebsite().FindOrAdd(relUrl).Attrs().Set("rel_fn", key);
  }

  AuditReport Audit(AuditThresholds thresholds = {}) { return RunAudit(project(), thresholds); }
};

// Keeps the findings of one kind in report order and joins the page with its details using "|".
std::vector<std::string> Lines(const AuditReport& report, std::string_view kind) {
  std::vector<std::string> lines;
  for (const AuditFinding& f : report.findings) {
    if (f.kind != kind) continue;
    std::string line = f.page;
    for (const std::string& d : f.details) line += "|" + d;
    lines.push_back(line);
  }
  return lines;
}

using Lines_ = std::vector<std::string>;

TEST(Audit, CleanProjectHasOnlyItsPageFigures) {
  AuditWorld world;
  const AuditReport report = world.Audit();
  EXPECT_FALSE(report.Failed());
  // Six pages in total.
  EXPECT_EQ(report.pages.size(), 6u);  // sitemap, two doorway pages, three site pages; not the style sheet
  std::vector<std::string> kinds;
  for (const AuditFinding& f : report.findings) kinds.push_back(f.kind);
  EXPECT_EQ(kinds, (Lines_{"page", "page"}));
  // 2 of 50 visible words (the link code adds one) are the keyword: 4 %.
  const Lines_ pages = Lines(report, finding::kPage);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].starts_with("blaue_hosen.html|blaue hosen|4.0|")) << pages[0];
  EXPECT_TRUE(pages[1].starts_with("rote_schuhe.html|rote schuhe|4.0|")) << pages[1];
  EXPECT_TRUE(pages[1].find("|yes|yes|") != std::string::npos) << pages[1];
}

TEST(Audit, DuplicateTitlesAndDescriptions) {
  AuditWorld world;
  // With 48 filler words, neither title contains its keyword, so each page also gets a
  // keyword-not-in-title finding.
  world.AddDoorway("rote_schuhe.html", DoorwayText("Schuhe", "Gleich", "rote schuhe " + Text(0, 48)));
  world.AddDoorway("blaue_hosen.html", DoorwayText("Schuhe", "Gleich", "blaue hosen " + Text(1000, 48)));
  const AuditReport report = world.Audit();
  // Each duplicate is reported on both pages, with the shared text, the count 2 and the other
  // page.
  EXPECT_EQ(Lines(report, finding::kDuplicateTitle),
            (Lines_{"blaue_hosen.html|Schuhe|2|rote_schuhe.html", "rote_schuhe.html|Schuhe|2|blaue_hosen.html"}));
  EXPECT_EQ(Lines(report, finding::kDuplicateDescription),
            (Lines_{"blaue_hosen.html|Gleich|2|rote_schuhe.html", "rote_schuhe.html|Gleich|2|blaue_hosen.html"}));
  EXPECT_EQ(Lines(report, finding::kKeywordNotInTitle),
            (Lines_{"blaue_hosen.html|blaue hosen", "rote_schuhe.html|rote schuhe"}));
  EXPECT_FALSE(report.Failed());  // worth fixing, but no reason to stop the upload
}

TEST(Audit, NearDuplicatesAboveTheThreshold) {
  AuditWorld world;
  // 300 shared filler words make the two bodies nearly identical.
  const std::string shared = Text(0, 300);
  world.AddDoorway("rote_schuhe.html", DoorwayText("Rote Schuhe", "Rote Schuhe", "rote schuhe " + shared));
  world.AddDoorway("blaue_hosen.html", DoorwayText("Blaue Hosen", "Blaue Hosen", "blaue hosen " + shared));
  AuditReport report = world.Audit();
  const Lines_ near = Lines(report, finding::kNearDuplicate);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_TRUE(near[0].starts_with("blaue_hosen.html|rote_schuhe.html|")) << near[0];
  EXPECT_TRUE(near[1].starts_with("rote_schuhe.html|blaue_hosen.html|")) << near[1];
  // The last field is the similarity percentage.
  EXPECT_GT(std::stoi(near[0].substr(near[0].rfind('|') + 1)), 90);
  // Half the text in common is far from a duplicate.
  world.AddDoorway("blaue_hosen.html", DoorwayText("Blaue Hosen", "Blaue Hosen", "blaue hosen " + Text(0, 150) + Text(5000, 150)));
  report = world.Audit();
  EXPECT_TRUE(Lines(report, finding::kNearDuplicate).empty());
  // The threshold is a setting: at 100 % these are not the same page.
  AuditThresholds strict;
  strict.nearDuplicatePercent = 100;
  EXPECT_TRUE(Lines(world.Audit(strict), finding::kNearDuplicate).empty());
}

TEST(Audit, BrokenAndExternalLinks) {
  AuditWorld world;
  // The fine links are a relative page, a folder path, a page with a fragment, a non-page file,
  // and the own host with a query. mailto is skipped. fehlt.html and a link climbing above the
  // root are broken, and another host is external.
  world.AddDoorway("rote_schuhe.html",
                   DoorwayText("Rote Schuhe", "Rote Schuhe", "rote schuhe " + Text(0, 48) +
                           "<a href=\"kontakt.htm\">ok</a><a href=\"/produkte/\">ok</a>"
                           "<a href=\"blaue_hosen.html#oben\">ok</a><img src=\"style.css\">"
                           "<a href=\"http://www.example.com/index.html?x=1\">ok</a>"
                           "<a href=\"mailto:a@example.com\">skip</a>"
                           "<a href=\"fehlt.html\">broken</a><a href=\"../../index.html\">broken</a>"
                           "<a href=\"http://www.example.org/\">external</a>"));
  const AuditReport report = world.Audit();
  EXPECT_EQ(Lines(report, finding::kBrokenLink),
            (Lines_{"rote_schuhe.html|../../index.html", "rote_schuhe.html|fehlt.html"}));
  EXPECT_EQ(Lines(report, finding::kExternalLink), (Lines_{"rote_schuhe.html|http://www.example.org/"}));
  // Broken links make the audit fail.
  EXPECT_TRUE(report.Failed());
}

TEST(Audit, HiddenLinkMissingOrDoubled) {
  AuditWorld world;
  // kontakt.htm loses its code block and produkte/index.html gets two.
  world.AddSiteCopy("kontakt.htm", "<html><body>ohne Code</body></html>");
  world.AddSiteCopy("produkte/index.html", std::string("<html><body>") + kCode + kCode + "</body></html>");
  // Downloaded but never changed: missing; with the prohibition marker: left alone.
  world.AddPage("neu.html", "neu.html", "<html><body>neu</body></html>");
  world.AddPage("verboten.html", "verboten.html", "<html><!--sitemap_code_prohibited--></html>");
  // Changed and uploaded earlier: on the server with its code.
  world.AddPage("alt.html", "alt.html", "<html><body>alt</body></html>");
  // An upload attribute on the site copy entry marks alt.html as already uploaded, so it is not
  // reported missing.
  world.project().DoorwayWebsite().FindOrAdd("alt.html").Attrs().Set("upload", "2007-09-18 14:03:59");
  const AuditReport report = world.Audit();
  EXPECT_EQ(Lines(report, finding::kMissingHiddenLink),
            (Lines_{"kontakt.htm|no code block", "neu.html|no changed copy"}));
  EXPECT_EQ(Lines(report, finding::kMultipleCodeBlocks), (Lines_{"produkte/index.html|2"}));
  EXPECT_TRUE(report.Failed());

  // Only the index page gets the link: the others are not missing it.
  world.project().settings.SetBool(Setting::HiddenLinkOnlyInIndex, true);
  world.project().settings.SetText(Setting::WebsiteIndexFile, "index.html");
  EXPECT_EQ(Lines(world.Audit(), finding::kMissingHiddenLink), (Lines_{"kontakt.htm|no code block"}));
}

TEST(Audit, KeywordShareAndPageSize) {
  AuditWorld world;
  // The body has 3 keyword phrases plus 3 filler words, 9 words, and the code block adds one for
  // 10 words. The 6 keyword words make 60.0 percent.
  world.AddDoorway("rote_schuhe.html",
                   DoorwayText("Schuhe", "Nichts", "rote schuhe rote schuhe rote schuhe " + Text(0, 3)));
  AuditThresholds limits;
  // The blaue_hosen body below holds 200 filler words of at least 9 bytes each, about 1.8 KB, well
  // above the 1 KB limit.
  limits.pageSizeMaxKb = 1;
  world.AddDoorway("blaue_hosen.html", DoorwayText("Blaue Hosen", "Blaue Hosen", "blaue hosen " + Text(1000, 200)));
  const AuditReport report = world.Audit(limits);
  EXPECT_EQ(Lines(report, finding::kKeywordShareHigh), (Lines_{"rote_schuhe.html|rote schuhe|60.0"}));
  EXPECT_EQ(Lines(report, finding::kKeywordNotInTitle), (Lines_{"rote_schuhe.html|rote schuhe"}));
  EXPECT_EQ(Lines(report, finding::kKeywordNotInDescription), (Lines_{"rote_schuhe.html|rote schuhe"}));
  const Lines_ large = Lines(report, finding::kPageTooLarge);
  ASSERT_EQ(large.size(), 1u);
  EXPECT_TRUE(large[0].starts_with("blaue_hosen.html|")) << large[0];
  // None of these findings fails the audit.
  EXPECT_FALSE(report.Failed());
}

TEST(Audit, ReportsAsTextAndAsOneHtmlFile) {
  AuditWorld world;
  // A title with "<", ">" and "&" checks escaping in the HTML report.
  world.AddDoorway("rote_schuhe.html", DoorwayText("<Rote> & Schuhe", "Rote Schuhe", "rote schuhe " + Text(0, 48) +
                                                                                        "<a href=\"fehlt.html\">x</a>"));
  world.AddDoorway("blaue_hosen.html", DoorwayText("<Rote> & Schuhe", "Blaue Hosen", "blaue hosen " + Text(100, 48)));
  const AuditReport report = world.Audit();
  const std::string text = AuditTextReport(report);
  // The text report is one tab-separated line per finding; here the broken link comes first.
  EXPECT_TRUE(text.starts_with("broken_link\trote_schuhe.html\tfehlt.html\n")) << text;
  EXPECT_NE(text.find("\npage\trote_schuhe.html\trote schuhe\t"), std::string::npos) << text;

  // The name passed in appears in the HTML title.
  const std::string html = AuditHtmlReport(report, "Sch\xF6n");
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(html.find("<title>Pr\xC3\xBC" "fbericht - Sch\xC3\xB6n</title>"), std::string::npos);
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("<td>fehlt.html</td>"), std::string::npos);
  EXPECT_NE(html.find("&lt;Rote&gt; &amp; Schuhe"), std::string::npos);
  // Readable offline: nothing is loaded from elsewhere.
  for (const char* outside : {"<script", "<link", "<img", "src=", "url("}) EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

// Three keywords on a two-page site. Before insertion the changed pages lack their code block;
// after DoorwayEinbindenClick no link check fails.
TEST(Audit, GeneratedAndIntegratedProjectPassesItsLinkChecks) {
  GenerationWorld world;
  world.SetKeywords({"rote schuhe", "blaue hosen", "gelbe jacken"});
  world.AddPage("index.html", "index.html", "<html><body><a href=\"kontakt.htm\">K</a></body></html>");
  world.AddPage("kontakt.htm", "kontakt.htm", "<html><body>Kontakt</body></html>");
  ASSERT_TRUE(world.Generate().started);
  EXPECT_GT(RunAudit(world.project(), {}).Count(finding::kMissingHiddenLink), 0u);  // not yet inserted
  DoorwayEinbindenClick(*world.store, HiddenLinkOptions{});

  const AuditReport report = RunAudit(world.project(), {});
  EXPECT_EQ(report.Count(finding::kBrokenLink), 0u) << AuditTextReport(report);
  EXPECT_EQ(report.Count(finding::kMissingHiddenLink), 0u) << AuditTextReport(report);
  EXPECT_FALSE(report.Failed());
  // Every doorway page is known by its keyword from the sitemap.
  const Lines_ pages = Lines(report, finding::kPage);
  ASSERT_EQ(pages.size(), 3u);
  // The field after the page name, the keyword, is never empty.
  for (const std::string& line : pages) EXPECT_NE(line[line.find('|') + 1], '|') << line;
}

}  // namespace
}  // namespace pelmora
