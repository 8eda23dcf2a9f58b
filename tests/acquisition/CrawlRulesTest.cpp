#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "acquisition/CrawlRules.h"
#include "acquisition/FilterSettings.h"
#include "acquisition/LinkExtraction.h"
#include "acquisition/LocalFileName.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace pelmora {
namespace {

struct LinkCase {
  const char* link;
  const char* base;
  bool allowParameters;
  const char* expected;
};

TEST(ResolveLinkTest, ResolvesLikeABrowserAndCutsWhatIsNotFetched) {
  const LinkCase cases[] = {
      {"../x.html", "http://host/a/b/", false, "http://host/a/x.html"},
      {"./x.html", "http://host/a/b/", false, "http://host/a/b/x.html"},
      {"/x.html", "http://host/a/b/", false, "http://host/x.html"},
      {"//cdn.host/x.html", "https://host/a/", false, "https://cdn.host/x.html"},
      {"../../../../x.html", "http://host/a/", false, "http://host/x.html"},  // never above the host
      {"a//b/./c.html", "http://host:81/d", false,
       "http://host:81/d/a/b/c.html"},  // a file base counts as folder
      {"sub/", "http://host/", false, "http://host/sub/"},
      {"..", "http://host/a/b/", false, "http://host/a/"},
      {"HTTPS://other/p.php?id=1#f", "http://host/", false, "HTTPS://other/p.php"},
      {"http://host/../x.html", "http://host/", false, "http://host/../x.html"},  // absolute: as it is
      {"page.php?id=1#top", "http://host/", false, "http://host/page.php"},
      {"page.php?id=1#top", "http://host/", true, "http://host/page.php?id=1"},
      {"#top", "http://host/a/", false, "http://host/a/"},
      {"a#b/c.html", "http://host/", false, "http://host/a#b/c.html"},  // "#" outside the last segment stays
      {"p.php?a=1<{DOWNLOAD_ALWAYS}>#x", "http://host/", false, "http://host/p.php?a=1"},
      {"JavaScript:void(0)", "http://host/", false, ""},
      {"mailto:a@b.c", "http://host/", false, ""},
      {"ftp://host/file.html", "http://host/", false, ""},
  };
  for (const LinkCase& c : cases) {
    EXPECT_EQ(ResolveLink(c.link, c.base, c.allowParameters), c.expected) << c.link << " on " << c.base;
  }
}

TEST(ResolveLinkTest, RelativeLocationIsTakenFromThePage) {
  EXPECT_EQ(AbsoluteAddress("/new.php?x=1", "http://host/a/"), "http://host/new.php?x=1");
  EXPECT_EQ(AbsoluteAddress("n.php?x=../1", "http://host/a/"), "http://host/a/n.php?x=../1");
  EXPECT_EQ(AbsoluteAddress("http://x/y", "http://host/a/"), "http://x/y");
}

TEST(FilterParametersTest, DropsListedNamesOrWholeParameters) {
  const struct {
    const char* address;
    const char* drop;
    const char* expected;
  } cases[] = {
      {"http://h/p.php?startpos=3&id=1&mode=xyz&mode=abc", "startpos;highlight;mode=xyz",
       "http://h/p.php?id=1&mode=abc"},
      {"http://h/p.php?startpos=3", "startpos", "http://h/p.php"},
      {"http://h/p.php?Startpos=3", "startpos", "http://h/p.php?Startpos=3"},  // exact case
      {"http://h/p.php?a=1", "", "http://h/p.php?a=1"},
      {"http://h/p.php", "a", "http://h/p.php"},
  };
  for (const auto& c : cases) EXPECT_EQ(FilterParameters(c.address, c.drop), c.expected) << c.address;
}

TEST(DownloadFilterTest, BaseFoldersAndExtensions) {
  const DownloadFilter filter("http://host/site/", "shop\r\nsonstige/bilder\r\n", "htm;html;php");
  const struct {
    const char* address;
    bool passes;
  } cases[] = {
      {"http://HOST/Site/page.html", true},  // base compared without case
      {"http://host/other/page.html", false},
      {"https://host/site/page.html", false},
      {"http://host/site/shop/item.php", false},
      {"http://host/site/shopping/item.php", false},  // a prefix test
      {"http://host/site/sonstige/bilder/a.html", false},
      {"http://host/site/sonstige/a.html", true},
      {"http://host/site/contact", true},  // no extension
      {"http://host/site/logo.gif", false},
      {"http://host/site/page.HTML", false},  // extensions compared exactly
      {"http://host/site/page.php?x=a.gif", true},
      {"http://host/site/page?x=a.html", false},  // only the query has a ".": the segment is judged
      {"http://host/site/a.b/contact", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(filter.UrlPassesFilter(c.address), c.passes) << c.address;

  const DownloadFilter emptyLine("http://host/", "\r\nshop", "html");
  EXPECT_FALSE(emptyLine.UrlPassesFilter("http://host/a.html"));
  EXPECT_TRUE(DownloadFilter("http://host/", "shop\r\n", "html").UrlPassesFilter("http://host/a.html"));
}

TEST(ExtractLinksTest, FindsHrefsFramesAndBaseInDocumentOrder) {
  int frames = 0;
  const PageLinks links = ExtractLinks(
      "<html><BASE HREF=\"http://x/one/\"><a href=\"a.html\">x</a><A\r\nclass=c HREF='b.php?x=1&amp;y=2'>"
      "<img src=\"i.gif\"><a href=c.html title=t><frame src=\"f.html\"><iframe src=\"if.html\">"
      "<link href=\"s.css\"><a name=x><a href = \"  spaced.html\" ><base href=\"http://x/two/\"><a "
      "href=\"open",
      [&] { ++frames; });
  EXPECT_EQ(links.links, (std::vector<std::string>{"a.html", "b.php?x=1&y=2", "c.html", "f.html",
                                                   "  spaced.html", "open"}));
  ASSERT_TRUE(links.base.has_value());
  EXPECT_EQ(*links.base, "http://x/two/");
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(ExtractLinks("no tags > at all < a href=x").links.empty());
}

TEST(ExtractTitleTest, DecodesAndNeedsBothTags) {
  EXPECT_EQ(ExtractTitle("<head><title>A &amp; B</title></head>"), "A & B");
  EXPECT_EQ(ExtractTitle("<TITLE>A</TITLE>"), "A");  // tag names in any letter case
  EXPECT_EQ(ExtractTitle("</title><title>open"), "");
  EXPECT_EQ(ExtractTitle("<title>M&uuml;nchen</title><title>zwei</title>"), "M\xFCnchen");
}

TEST(LocalFileNameTest, NamesBelowWwwAndNumbersTakenNames) {
  testing::TempFolder temp;
  const LocalFileNaming naming{temp.Path() / "www", "http://host/", "index.html", "html"};
  const auto name = [&](const char* address) {
    const auto file = LocalFileName(address, naming);
    return file ? file->relativeName : std::string("<refused>");
  };
  EXPECT_EQ(name("http://host/"), "index.html");
  EXPECT_EQ(name("http://host/dir/"), "dir\\index.html");
  EXPECT_EQ(name("http://host/shop/item.php"), "shop\\item.html");
  EXPECT_EQ(name("http://host/shop/item.php?id=5&x=1"), "shop\\item.php#id%3D5&x%3D1.html");
  EXPECT_EQ(name("http://host/contact"), "contact.html");
  EXPECT_EQ(LocalFileName("http://host/shop/item.php", naming)->path,
            temp.Path() / "www" / "shop" / "item.html");

  testing::WriteFile(temp.Path() / "www" / "shop" / "item.html", "x");
  EXPECT_EQ(name("http://host/shop/item.htm"), "shop\\item_2.html");
  testing::WriteFile(temp.Path() / "www" / "shop" / "item_2.html", "x");
  EXPECT_EQ(name("http://host/shop/item.asp"), "shop\\item_3.html");

  for (const char* escaping : {"http://host/../../etc/passwd", "http://host/a/../../x.html",
                               "http://host/..\\..\\x", "http://host/x\\..\\..\\"}) {
    EXPECT_EQ(name(escaping), "<refused>") << escaping;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "x.html"));
}

TEST(FilterSettingsTest, TidiesFolderListAndDownloadAddress) {
  EXPECT_EQ(TidyExcludedFolders(" /shop/ \r\n\r\n\tsonstige/bilder \r\n/\r\n//x//"),
            "shop\r\nsonstige/bilder\r\n/x/");
  EXPECT_EQ(TidyExcludedFolders(""), "");
  EXPECT_EQ(DownloadAddressFromInput("http://host/site"), "http://host/site/");
  EXPECT_EQ(DownloadAddressFromInput("http://host/site/"), "http://host/site/");
  EXPECT_EQ(DownloadAddressFromInput(""), "");
}

}  // namespace
}  // namespace pelmora
