/*
 * Checks the XML sitemap: how page addresses are escaped, how the address and byte limits split
 * the output into numbered part files plus an index, how a free file name is chosen, and how
 * generation runs write and record the sitemap. Validity is judged by running xmllint against a
 * schema in the test data, so those checks fail where xmllint is not installed. The run tests use
 * GenerationWorld, whose project writes pages into a doorway folder and keeps a record per written
 * file.
 */
#include "generation/XmlSitemap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GenerationWorld.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TextCount.h"

namespace pelmora {
namespace {

using testing::CountOccurrences;
using testing::GenerationWorld;

// Schema with the protocol's element rules, including the 50,000-entry cap that the too-many case
// relies on.
const std::filesystem::path kRules = std::filesystem::path(PELMORA_TEST_DATA_DIR) / "xmlsitemap" / "sitemap-rules.xsd";

// Well-formed, in the protocol's namespace and following its element rules
// (at most 50,000 entries among them), as xmllint from Debian sees it.
::testing::AssertionResult ValidSitemap(const std::filesystem::path& file) {
  // A missing tool counts as a failure rather than a skip, so a machine without it cannot pass
  // silently.
  if (!std::filesystem::exists("/usr/bin/xmllint"))
    return ::testing::AssertionFailure() << "xmllint is missing (Debian package libxml2-utils)";
  // Paths are wrapped in single quotes for the shell, and stderr is discarded, so only xmllint's
  // exit status decides.
  const std::string command =
      "/usr/bin/xmllint --noout --schema '" + kRules.string() + "' '" + file.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << file << " breaks the protocol";
  return ::testing::AssertionSuccess();
}

// Numbering starts at 1, so with 50,001 addresses the last one is page50001.html.
std::vector<std::string> Addresses(int count) {
  std::vector<std::string> addresses;
  for (int i = 1; i <= count; ++i) addresses.push_back("http://www.example.com/page" + std::to_string(i) + ".html");
  return addresses;
}

// The site prefix is used as given. Only the relative part is percent-escaped and then
// XML-escaped, which is why "&" and "'" survive the URL step but end up as entities.
TEST(XmlSitemap, AddressesAreEscapedForUrlAndXml) {
  struct Case {
    std::string site, rel, loc;
  };
  const Case cases[] = {
      {"http://www.example.com/", "rote_schuhe.html", "http://www.example.com/rote_schuhe.html"},
      // "#" would start a fragment, "%" an escape, "?" a query, a blank ends the address.
      {"http://www.example.com/", "c#_kurs.html", "http://www.example.com/c%23_kurs.html"},
      {"http://www.example.com/", "100%_a?b c.html", "http://www.example.com/100%25_a%3Fb%20c.html"},
      // Windows-1252 letters go as UTF-8 bytes.
      {"http://www.example.com/", "\xF8l.html", "http://www.example.com/%C3%B8l.html"},
      {"http://www.example.com/", "a&b'c.html", "http://www.example.com/a&amp;b&apos;c.html"},
      // The site's own escapes stay as they are.
      {"http://www.example.com/~m%C3%BC/", "sub/x+y.html", "http://www.example.com/~m%C3%BC/sub/x+y.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlSitemapAddress(c.site, c.rel), c.loc) << c.rel;
}

// 50,000 addresses still fit one file under the requested name. One more produces "-1" and "-2"
// parts in the same folder, followed by an index that takes the requested name and lists the parts
// by full address with the run's lastmod.
TEST(XmlSitemap, OneFileUpToTheLimitsThenPartsAndAnIndex) {
  const testing::TempFolder folder;
  // Every produced file, index included, is written out and validated on its own.
  const auto check = [&folder](const std::vector<XmlSitemapFile>& files) {
    for (const XmlSitemapFile& file : files) {
      testing::WriteFile(folder.Path() / file.name, file.text);
      EXPECT_TRUE(ValidSitemap(folder.Path() / file.name));
    }
  };
  const std::vector<XmlSitemapFile> one = BuildXmlSitemaps("sitemap.xml", "http://www.example.com/", Addresses(50000), "2007-09-18");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].name, "sitemap.xml");
  EXPECT_EQ(CountOccurrences(one[0].text, "<url>"), 50000u);
  check(one);

  const std::vector<XmlSitemapFile> split =
      BuildXmlSitemaps("maps/sitemap.xml", "http://www.example.com/", Addresses(50001), "2007-09-18");
  ASSERT_EQ(split.size(), 3u);
  EXPECT_EQ(split[0].name, "maps/sitemap-1.xml");
  EXPECT_EQ(split[1].name, "maps/sitemap-2.xml");
  EXPECT_EQ(split[2].name, "maps/sitemap.xml");
  EXPECT_EQ(CountOccurrences(split[0].text, "<url>"), 50000u);
  EXPECT_EQ(CountOccurrences(split[1].text, "<url>"), 1u);
  EXPECT_NE(split[1].text.find("<loc>http://www.example.com/page50001.html</loc>"), std::string::npos);
  EXPECT_EQ(split[2].text,
            "<!--dwp-->\n"
            "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
            "<sitemap><loc>http://www.example.com/maps/sitemap-1.xml</loc><lastmod>2007-09-18</lastmod></sitemap>\n"
            "<sitemap><loc>http://www.example.com/maps/sitemap-2.xml</loc><lastmod>2007-09-18</lastmod></sitemap>\n"
            "</sitemapindex>\n");
  check(split);

  // 50,001 addresses in one file break the protocol: the rules catch it.
  std::string tooMany = one[0].text;
  // Inserting just before the closing tag adds a 50,001st entry to an otherwise valid file.
  tooMany.insert(tooMany.rfind("</urlset>"), "<url><loc>http://www.example.com/x.html</loc></url>\n");
  testing::WriteFile(folder.Path() / "too-many.xml", tooMany);
  EXPECT_FALSE(ValidSitemap(folder.Path() / "too-many.xml"));
}

TEST(XmlSitemap, SplitsByBytesKeepingEveryAddressInOrder) {
  // A 1000-byte cap forces a split long before the address limit. Forty addresses need more than
  // three files.
  const XmlSitemapLimits limits{.maxAddresses = 50000, .maxBytes = 1000};
  const std::vector<XmlSitemapFile> files =
      BuildXmlSitemaps("sitemap.xml", "http://www.example.com/", Addresses(40), "2007-09-18", limits);
  ASSERT_GT(files.size(), 3u);
  std::string all;
  // The loop stops before the last file, which is the index and is not held to the part byte cap.
  for (std::size_t k = 0; k + 1 < files.size(); ++k) {
    EXPECT_LE(files[k].text.size(), limits.maxBytes) << files[k].name;
    all += files[k].text;
  }
  EXPECT_EQ(CountOccurrences(files.back().text, "<sitemap>"), files.size() - 1);
  // Each search starts at the previous match, so finding every address proves the split kept their
  // order.
  std::size_t from = 0;
  for (const std::string& address : Addresses(40)) {
    from = all.find("<loc>" + address + "</loc>", from);
    ASSERT_NE(from, std::string::npos) << address;
  }
}

// The names callback lists every file that a candidate would produce. If any of them is taken, the
// candidate is dropped and "_2", "_3", ... are tried before the extension.
TEST(XmlSitemap, NameChoiceSkipsTakenNamesOfEveryPart) {
  const auto names = [](std::string_view candidate) {
    return std::vector<std::string>{XmlSitemapPartName(candidate, 1), std::string(candidate)};
  };
  EXPECT_EQ(ChooseXmlSitemapName("sitemap.xml", names, [](std::string_view) { return false; }), "sitemap.xml");
  // Only part 1 is taken, but that is enough to reject "sitemap.xml" as a whole.
  EXPECT_EQ(ChooseXmlSitemapName("sitemap.xml", names, [](std::string_view n) { return n == "sitemap-1.xml"; }),
            "sitemap_2.xml");
  EXPECT_EQ(ChooseXmlSitemapName("map", names, [](std::string_view n) { return n == "map" || n == "map_2"; }),
            "map_3");
  // When every name is taken, the result is nullopt rather than an overwrite.
  EXPECT_EQ(ChooseXmlSitemapName("sitemap.xml", names, [](std::string_view) { return true; }), std::nullopt);
}

// Turns the sitemap on and uses keywords whose page names need "#" escaped and a Windows-1252
// letter converted to UTF-8.
struct XmlSitemapRun : ::testing::Test {
  GenerationWorld world;
  XmlSitemapRun() {
    world.project().settings.SetBool(Setting::XmlSitemapUse, true);
    world.SetKeywords({"Rote Schuhe", "C# Kurs", "\xD8l"});
  }
  TXMLElementClass* Record(const std::string& relUrl) { return world.project().DoorwayFiles().Find(relUrl); }
};

// The urlset lists the keyword pages in keyword order and then seiten_andere.html. lastmod and the
// record's create attribute both take the world's timestamp.
TEST_F(XmlSitemapRun, ListsThePagesAndSitemapOfTheRunAndIsRecorded) {
  world.Generate();
  const std::string xml = world.Doorway("sitemap.xml");
  EXPECT_EQ(xml,
            "<!--dwp-->\n"
            "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
            "<url><loc>http://www.example.com/rote_schuhe.html</loc><lastmod>2007-09-18</lastmod></url>\n"
            "<url><loc>http://www.example.com/c%23_kurs.html</loc><lastmod>2007-09-18</lastmod></url>\n"
            "<url><loc>http://www.example.com/%C3%B8l.html</loc><lastmod>2007-09-18</lastmod></url>\n"
            "<url><loc>http://www.example.com/seiten_andere.html</loc><lastmod>2007-09-18</lastmod></url>\n"
            "</urlset>\n");
  EXPECT_TRUE(ValidSitemap(world.project().folder / "doorway" / "sitemap.xml"));
  TXMLElementClass* record = Record("sitemap.xml");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Attrs().Get("rel_fn"), "sitemap.xml");
  EXPECT_EQ(record->Attrs().Get("create"), "2007-09-18 14:03:59");

  // The next run deletes it with the other files of the run and writes it anew.
  world.project().settings.SetBool(Setting::XmlSitemapUse, false);
  world.Generate();
  EXPECT_FALSE(world.DoorwayExists("sitemap.xml"));
  EXPECT_EQ(Record("sitemap.xml"), nullptr);
}

TEST_F(XmlSitemapRun, ANameOfTheSiteIsNotOverwritten) {
  // A site page already occupies "sitemap.xml", so the run must leave it alone and choose
  // "sitemap_2.xml" for its own output.
  world.AddPage("sitemap.xml", "sitemap.xml", "<urlset/>");
  world.Generate();
  EXPECT_FALSE(world.DoorwayExists("sitemap.xml"));
  EXPECT_EQ(Record("sitemap.xml"), nullptr);
  EXPECT_NE(world.Doorway("sitemap_2.xml").find("rote_schuhe.html"), std::string::npos);
  ASSERT_NE(Record("sitemap_2.xml"), nullptr);
}

// A project that never touches the setting gets no sitemap, while the other pages are still
// written.
TEST(XmlSitemapSetting, OffInANewProject) {
  GenerationWorld world;
  world.SetKeywords({"Hut"});
  world.Generate();
  EXPECT_FALSE(world.DoorwayExists("sitemap.xml"));
  EXPECT_TRUE(world.DoorwayExists("seiten_andere.html"));
}

}  // namespace
}  // namespace pelmora
