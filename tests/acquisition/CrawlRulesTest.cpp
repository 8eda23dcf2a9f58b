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

// One ResolveLink row: the link as written, the page address it is read against, whether the query
// survives, and the expected address, or an empty string when nothing is to be fetched.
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
      // A fragment is never part of an address, whatever it holds: "core.html#</" must not become a folder.
      {"a#b/c.html", "http://host/", false, "http://host/a"},
      {"a.html#</x>", "http://host/sub/", false, "http://host/sub/a.html"},
      {"../mod/core.html#</directory>", "http://host/doc/sub/", true, "http://host/doc/mod/core.html"},
      {"p.php?x=a/b#c/d", "http://host/", true, "http://host/p.php?x=a/b"},
      // Only http and https are pages; any other scheme is nothing to fetch, and no error.
      {"tel:+49301234", "http://host/", false, ""},
      {"data:text/html,<a>", "http://host/", false, ""},
      {"FILE:///etc/passwd", "http://host/", false, ""},
      {"news:de.comp", "http://host/", false, ""},
      {"sms:123", "http://host/", false, ""},
      {" \t mailto:a@b.c", "http://host/", false, ""},
      {"x.html?a=tel:1", "http://host/", true, "http://host/x.html?a=tel:1"},  // ":" after "?" is no scheme
      // Blanks around are ignored; inside they go escaped; 8-bit bytes stay as the page wrote them.
      {"  a b.html \r\n", "http://host/", false, "http://host/a%20b.html"},
      {"enc\xC3\xBC" "ded.html", "http://host/", false, "http://host/enc\xC3\xBC" "ded.html"},
      {"enc%C3%BC" "ded.html", "http://host/", false, "http://host/enc%C3%BC" "ded.html"},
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
  // Unlike ResolveLink, AbsoluteAddress keeps the query, and a ../ inside the query is left alone,
  // as only the path is resolved against the base.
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
  // A bare name drops every parameter of that name, while name=value drops only that pair, so
  // mode=xyz goes and mode=abc stays; names match with exact case.
  for (const auto& c : cases) EXPECT_EQ(FilterParameters(c.address, c.drop), c.expected) << c.address;
}

TEST(DownloadFilterTest, BaseFoldersAndExtensions) {
  // Arguments: the base address, the excluded folders as CRLF-separated lines below the base, and
  // the fetched extensions separated by semicolons.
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
      {"http://host/site/page.HTML", true},  // extensions in any letter case
      {"http://host/site/page.Htm", true},
      {"http://host/site/page.Gif", false},
      {"http://host/site/page.php?x=a.gif", true},
      {"http://host/site/page?x=a.html", false},  // only the query has a ".": the segment is judged
      {"http://host/site/a.b/contact", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(filter.UrlPassesFilter(c.address), c.passes) << c.address;

  // A leading empty line in the excluded list excludes every address, while a trailing CRLF does
  // not.
  const DownloadFilter emptyLine("http://host/", "\r\nshop", "html");
  EXPECT_FALSE(emptyLine.UrlPassesFilter("http://host/a.html"));
  EXPECT_TRUE(DownloadFilter("http://host/", "shop\r\n", "html").UrlPassesFilter("http://host/a.html"));
}

TEST(ExtractLinksTest, FindsHrefsFramesAndBaseInDocumentOrder) {
  int frames = 0;
  // The page ends inside an unclosed href, which still yields "open"; the later BASE tag replaces
  // the first, img, link and a name give no link, and the callback fires once, for the frame tag,
  // not for the iframe.
  const PageLinks links = ExtractLinks(
      "<html><BASE HREF=\"http://x/one/\"><a href=\"a.html\">x</a><A\r\nclass=c HREF='b.php?x=1&amp;y=2'>"
      "<img src=\"i.gif\"><a href=c.html title=t><frame src=\"f.html\"><iframe src=\"if.html\">"
      "<link href=\"s.css\"><a name=x><a href = \"  spaced.html\" ><base href=\"http://x/two/\"><a "
      "href=\"open",
      [&] { ++frames; });
  EXPECT_EQ(links.links, (std::vector<std::string>{"a.html", "b.php?x=1&y=2", "c.html", "f.html", "if.html",
                                                   "  spaced.html", "open"}));
  ASSERT_TRUE(links.base.has_value());
  EXPECT_EQ(*links.base, "http://x/two/");
  EXPECT_EQ(frames, 1);
  // Text such as "< a href" with a blank after the "<" starts no tag.
  EXPECT_TRUE(ExtractLinks("no tags > at all < a href=x").links.empty());
}

// Pages as they come: each of these hid its link from a scan that ended a tag
// at the first ">" and looked for the first " href" in the text.
TEST(ExtractLinksTest, ReadsTagsAsABrowserDoes) {
  // Entities in attribute values are decoded in a single pass, so &amp;#46; becomes &#46; and not
  // a dot; comments, script and style bodies hide their links, and an unclosed script hides
  // everything after it.
  const struct {
    const char* page;
    std::vector<std::string> links;
  } cases[] = {
      {"<a\thref=\"tab.html\">", {"tab.html"}},
      {"<a\r\n\thref=x.html>", {"x.html"}},
      {"<a title=\"a > b\" href=\"after.html\">", {"after.html"}},
      {"<a href=\"core.html#</directory>\">x</a><a href=\"next.html\">", {"core.html#</directory>", "next.html"}},
      {"<a hreflang=\"de\" href=\"de.html\">", {"de.html"}},
      {"<a data-href=\"no.html\" href=yes.html>", {"yes.html"}},
      {"<a HREF=first.html href=second.html>", {"first.html"}},
      {"<a href=\"x&#46;html\"><a href='y&#x2E;html'><a href=\"p?a=1&amp;b=2&copy=3\">",
       {"x.html", "y.html", "p?a=1&b=2&copy=3"}},
      {"<a href=\"&amp;#46;\">", {"&#46;"}},  // one pass
      {"<area shape=rect href=\"area.html\"><iframe src=\"inner.html\"></iframe>", {"area.html", "inner.html"}},
      {"<img src=\"i.html\"><link href=\"s.html\"><abbr href=\"no.html\">", {}},
      {"<!-- <a href=\"commented.html\"> --><a href=\"real.html\">", {"real.html"}},
      {"<script>if (a<b && s == \"'\") x = '<a href=\"js.html\">';</script><a href=\"after.html\">",
       {"after.html"}},
      {"<SCRIPT src=\"s.js\"></Script><style>a[title=\"\"]{}</style><a href=ok.html>", {"ok.html"}},
      {"a < b and 1<2 <a href=\"x.html\">", {"x.html"}},
      {"<a href=\"multi\r\nline.html\">", {"multiline.html"}},
      {"<script>never closed <a href=\"x.html\">", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractLinks(c.page).links, c.links) << c.page;

  int frames = 0;
  // The frameset tag adds nothing to the count; the two frame tags do.
  ExtractLinks("<iframe src=a.html><frameset><frame src=b.html><frame src=c.html>", [&] { ++frames; });
  EXPECT_EQ(frames, 2);  // the warning is for frames; an inline frame is a page like any other
}

TEST(UrlFolderDepthTest, CountsTheFoldersOfThePath) {
  // Counts the folders between the host and the last segment: in host:81/a/b/c.html?x=/1/2/3 the
  // query's slashes are ignored and a and b give 2.
  EXPECT_EQ(UrlFolderDepth("http://host"), 0u);
  EXPECT_EQ(UrlFolderDepth("http://host/"), 0u);
  EXPECT_EQ(UrlFolderDepth("http://host/x.html"), 0u);
  EXPECT_EQ(UrlFolderDepth("http://host:81/a/b/c.html?x=/1/2/3"), 2u);
  EXPECT_EQ(UrlFolderDepth("http://host/a/b/"), 2u);
}

TEST(ExtractTitleTest, DecodesAndNeedsBothTags) {
  // Only the first title is taken, an opening tag must come before a closing one, and &uuml;
  // decodes to a single Windows-1252 byte.
  EXPECT_EQ(ExtractTitle("<head><title>A &amp; B</title></head>"), "A & B");
  EXPECT_EQ(ExtractTitle("<TITLE>A</TITLE>"), "A");  // tag names in any letter case
  EXPECT_EQ(ExtractTitle("</title><title>open"), "");
  EXPECT_EQ(ExtractTitle("<title>M&uuml;nchen</title><title>zwei</title>"), "M\xFCnchen");
}

TEST(LocalFileNameTest, NamesBelowWwwAndNumbersTakenNames) {
  testing::TempFolder temp;
  // Fields: the www folder, the site's base address, the file name for folder addresses, and the
  // extension every stored page gets.
  const LocalFileNaming naming{temp.Path() / "www", "http://host/", "index.html", "html"};
  // A refused address, an empty result, maps to a marker so that it compares like any name.
  const auto name = [&](const char* address) {
    const auto file = LocalFileName(address, naming);
    return file ? file->relativeName : std::string("<refused>");
  };
  EXPECT_EQ(name("http://host/"), "index.html");
  EXPECT_EQ(name("http://host/dir/"), "dir\\index.html");
  EXPECT_EQ(name("http://host/shop/item.php"), "shop\\item.html");
  // The query is kept in the name after a "#", with "=" escaped as %3D, so two queries of one page
  // get different files.
  EXPECT_EQ(name("http://host/shop/item.php?id=5&x=1"), "shop\\item.php#id%3D5&x%3D1.html");
  EXPECT_EQ(name("http://host/contact"), "contact.html");
  EXPECT_EQ(LocalFileName("http://host/shop/item.php", naming)->path,
            temp.Path() / "www" / "shop" / "item.html");

  // Once item.html exists on disk, another address mapping to it gets item_2.html, then
  // item_3.html; taken names are judged by the files present, not by earlier calls.
  testing::WriteFile(temp.Path() / "www" / "shop" / "item.html", "x");
  EXPECT_EQ(name("http://host/shop/item.htm"), "shop\\item_2.html");
  testing::WriteFile(temp.Path() / "www" / "shop" / "item_2.html", "x");
  EXPECT_EQ(name("http://host/shop/item.asp"), "shop\\item_3.html");

  // Addresses that would climb out of www through ../, backslashes or escaped dots are refused.
  for (const char* escaping : {"http://host/../../etc/passwd", "http://host/a/../../x.html",
                               "http://host/..\\..\\x", "http://host/x\\..\\..\\",
                               "http://host/%2E%2E/%2E%2E/x.html"}) {
    EXPECT_EQ(name(escaping), "<refused>") << escaping;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "x.html"));
}

// Files carry the server's own names: the escapes of the address decoded, and
// UTF-8 given as the code page's letters, so that the file on disk (UTF-8) is
// named as the one on the server.
TEST(LocalFileNameTest, DecodesEscapesToTheServersName) {
  testing::TempFolder temp;
  const LocalFileNaming naming{temp.Path() / "www", "http://host/", "index.html", "html"};
  const auto name = [&](const char* address) {
    const auto file = LocalFileName(address, naming);
    return file ? file->relativeName : std::string("<refused>");
  };
  const struct {
    const char* address;
    const char* expected;
  } cases[] = {
      {"http://host/enc%C3%BC" "ded.html", "enc\xFC" "ded.html"},
      {"http://host/%C3%A4rger/a%20b+c.htm", "\xE4rger\\a b+c.html"},
      {"http://host/latin%FC.html", "latin\xFC.html"},  // not UTF-8: a server of the 8-bit days
      {"http://host/raw\xC3\xBC.html", "raw\xFC.html"},  // UTF-8 the page wrote unescaped
      {"http://host/%E4%B8%AD.html", "%E4%B8%AD.html"},   // a letter the code page lacks: as written
      {"http://host/100%25.html", "100%.html"},
      {"http://host/bad%zz.html", "bad%zz.html"},
      {"http://host/p.php?a=%C3%BC&b=1/2", "p.php#a%3D%25C3%25BC&b%3D1%5C2.html"},  // the query as before
      {"http://host/a%2Fb.html", "<refused>"},
      {"http://host/a%5C..%5C..%5Cx.html", "<refused>"},
      {"http://host/nul%00.html", "<refused>"},
  };
  // Escapes are decoded in the path only; an escaped slash, backslash or NUL is refused rather
  // than becoming a separator or a cut in the name.
  for (const auto& c : cases) EXPECT_EQ(name(c.address), c.expected) << c.address;
  // relativeName holds Windows-1252 letters while the path on disk is UTF-8, so the two differ for
  // the same address.
  EXPECT_EQ(LocalFileName("http://host/enc%C3%BC" "ded.html", naming)->path,
            temp.Path() / "www" / "enc\xC3\xBC" "ded.html");
}

// "dir/" after another page stored as dir\index.html ("dir/index.htm") gets a
// file of its own, as any other name does.
TEST(LocalFileNameTest, IndexNameIsNumberedWhenTaken) {
  testing::TempFolder temp;
  const LocalFileNaming naming{temp.Path() / "www", "http://host/", "index.html", "html"};
  testing::WriteFile(temp.Path() / "www" / "dir" / "index.html", "x");
  EXPECT_EQ(LocalFileName("http://host/dir/", naming)->relativeName, "dir\\index_2.html");
}

TEST(FilterSettingsTest, TidiesFolderListAndDownloadAddress) {
  // Each line is trimmed and loses one leading and one trailing slash; lines left empty, blank
  // ones or a lone "/", are dropped, so //x// becomes /x/.
  EXPECT_EQ(TidyExcludedFolders(" /shop/ \r\n\r\n\tsonstige/bilder \r\n/\r\n//x//"),
            "shop\r\nsonstige/bilder\r\n/x/");
  EXPECT_EQ(TidyExcludedFolders(""), "");
  // A trailing slash is added only when missing, and an empty input stays empty.
  EXPECT_EQ(DownloadAddressFromInput("http://host/site"), "http://host/site/");
  EXPECT_EQ(DownloadAddressFromInput("http://host/site/"), "http://host/site/");
  EXPECT_EQ(DownloadAddressFromInput(""), "");
}

}  // namespace
}  // namespace pelmora
