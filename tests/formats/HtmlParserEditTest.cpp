/*
 * Checks attribute lookup and the editing helpers on trees from ParseHtml. Each edit changes a
 * copy of the page text and adds its change in length to an offset. Later edits add that offset to
 * the parser's positions, so edits must run in ascending text order. Find gives the first node of
 * a kind.
 */
#include "formats/HtmlParserEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/HtmlParser.h"

namespace pelmora {
namespace {

// First node of that kind in document order.
const TKvTagInfo* Find(const TKvTagInfo& root, TKvTagKind kind) {
  // Children go onto the stack in reverse, so the first child is popped first and the walk follows
  // document order; nullptr if no node matches.
  std::vector<const TKvTagInfo*> stack{&root};
  while (!stack.empty()) {
    const TKvTagInfo* node = stack.back();
    stack.pop_back();
    if (node->Kind == kind) return node;
    for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

TEST(HtmlTagOptions, FindAndReadAttributes) {
  const auto tree = ParseHtml("<body><img SRC=\"a.gif\" alt='x' Alt=\"y\" e=></body>");
  const TKvTagInfo& img = *Find(*tree, tkImg);

  // The name is compared without case and comes back lower-case. Value keeps its quotes. Positions
  // count from 1: StartPos 31 is the blank before Alt, and EndPos 38 is its closing quote.
  const TKvTagOption alt = FindTagOption(img, "ALT");  // the last one wins
  EXPECT_EQ(alt.Name, "alt");
  EXPECT_EQ(alt.Value, "\"y\"");
  EXPECT_EQ(alt.StartPos, 31);
  EXPECT_EQ(alt.EndPos, 38);
  EXPECT_EQ(GetTagOptionValue(img, "src", "dflt"), "a.gif");
  EXPECT_EQ(GetTagOptionValue(img, "alt", "dflt"), "y");
  // "e=" has an empty value, which gives the default like a missing attribute.
  EXPECT_EQ(GetTagOptionValue(img, "e", "dflt"), "dflt");  // empty value
  EXPECT_EQ(GetTagOptionValue(img, "missing", "dflt"), "dflt");
}

TEST(HtmlTagOptions, OnePairOfMatchingQuotesIsRemoved) {
  struct Case {
    const char* value;
    const char* result;
  };
  // Only a matching outer pair is stripped. A mismatched pair stays, and a lone quote leaves an
  // empty value.
  const Case cases[] = {
      {"\"x\"", "x"},     {"'x'", "x"},   {"'x\"", "'x\""}, {"\"\"x\"\"", "\"x\""},
      {"\"", ""},         {"'", ""},      {"''", ""},        {"x", "x"},
  };
  for (const auto& c : cases) {
    TKvTagInfo node;
    node.Options.push_back({"v", c.value, 0, 0});
    EXPECT_EQ(GetTagOptionValue(node, "v", "dflt"), c.result) << c.value;
  }
}

TEST(HtmlTagOptions, AbsentAttributePointsAtTheEndOfTheStartTag) {
  const auto tree = ParseHtml("<body><p class=x>t</p><br/></body>");
  const TKvTagInfo& p = *Find(*tree, tkP);
  // An absent attribute has EndPos 0 and StartPos at the start tag's '>', which is where a new
  // attribute would go.
  const TKvTagOption absent = FindTagOption(p, "ID");
  EXPECT_EQ(absent.Name, "id");
  EXPECT_EQ(absent.Value, "");
  EXPECT_EQ(absent.EndPos, 0);
  EXPECT_EQ(absent.StartPos, p.ContentStart - 1);  // the '>' of <p ...>

  const TKvTagInfo& br = *Find(*tree, tkBr);
  // For an empty element like <br/>, that is one before TagEnd.
  EXPECT_EQ(FindTagOption(br, "id").StartPos, br.TagEnd - 1);
}

TEST(HtmlEdit, ReplaceTagContent) {
  struct Case {
    const char* page;
    const char* replacement;
    const char* result;
    std::int32_t offset;
  };
  // The offset grows by new minus old length: "T" to "New" gives +2, empty to "New" +3, and the 11
  // characters of "Alter Titel" to empty give -11.
  const Case cases[] = {
      {"<head><title>T</title></head>", "New", "<head><title>New</title></head>", 2},
      {"<head><title></title></head>", "New", "<head><title>New</title></head>", 3},
      {"<head><title>Alter Titel</title></head>", "", "<head><title></title></head>", -11},
      // Without content there is nothing to replace.
      {"<head><title/></head>", "New", "<head><title/></head>", 0},
      // An open title runs past the end of the text: only what exists goes.
      {"<head><title>T", "New", "<head><title>New", 2},
  };
  for (const auto& c : cases) {
    const auto tree = ParseHtml(c.page);
    std::string work = c.page;
    std::int32_t offset = 0;
    ReplaceTagContent(*Find(*tree, tkTitle), work, offset, c.replacement);
    EXPECT_EQ(work, c.result) << c.page;
    EXPECT_EQ(offset, c.offset) << c.page;
  }

  // An element with child nodes is left alone.
  const auto tree = ParseHtml("<body><p>a<b>c</b></p></body>");
  std::string work = "<body><p>a<b>c</b></p></body>";
  std::int32_t offset = 0;
  ReplaceTagContent(*Find(*tree, tkP), work, offset, "x");
  EXPECT_EQ(work, "<body><p>a<b>c</b></p></body>");
  EXPECT_EQ(offset, 0);
}

TEST(HtmlEdit, SetTagOption) {
  struct Case {
    const char* page;
    const char* name;
    const char* value;
    const char* result;
  };
  // A new attribute is written with a blank and double quotes. Before "/>" the slash and the
  // whitespace before it stay after the new attribute.
  const Case cases[] = {
      {"<meta name=\"a\">", "content", "k1, k2", "<meta name=\"a\" content=\"k1, k2\">"},
      // A tag closed with "/>" stays closed: the attribute goes before the slash.
      {"<meta name=\"a\" />", "content", "k", "<meta name=\"a\" content=\"k\" />"},
      {"<meta name=\"a\"/>", "content", "k", "<meta name=\"a\" content=\"k\"/>"},
      {"<meta name='a'\t/>", "content", "k", "<meta name='a' content=\"k\"\t/>"},
      // The slash of an unquoted value is part of it and stays with it.
      {"<meta name=a/>", "content", "k", "<meta name=a/ content=\"k\">"},
      // An existing attribute is replaced as written, its separator kept.
      {"<meta\tNAME='a'  content=old>", "content", "new", "<meta\tNAME='a'  content=\"new\">"},
      {"<meta content=old name=a>", "Content", "x", "<meta Content=\"x\" name=a>"},
  };
  for (const auto& c : cases) {
    const std::string page = std::string("<html><head>") + c.page + "</head></html>";
    const auto tree = ParseHtml(page);
    std::string work = page;
    std::int32_t offset = 0;
    SetTagOption(*Find(*tree, tkMeta), work, offset, c.name, c.value);
    EXPECT_EQ(work, std::string("<html><head>") + c.result + "</head></html>") << c.page;
    // The offset equals the total change in page length.
    EXPECT_EQ(offset, static_cast<std::int32_t>(work.size() - page.size())) << c.page;
  }

  // On an element with content the attribute goes before the '>' of its start tag.
  const std::string page = "<body><a href=x>t</a></body>";
  const auto tree = ParseHtml(page);
  std::string work = page;
  std::int32_t offset = 0;
  SetTagOption(*Find(*tree, tkA), work, offset, "title", "t");
  EXPECT_EQ(work, "<body><a href=x title=\"t\">t</a></body>");
}

// The slash of "/>" closes the tag: it is no part of a quoted value or a
// bare name before it, so a rewritten alt text keeps the tag closed.
TEST(HtmlEdit, SlashBeforeTheCloseIsNoPartOfTheLastAttribute) {
  struct Case {
    const char* tag;
    const char* name;
    const char* value;  // GetTagOptionValue
    const char* rewritten;  // after SetTagOption name := "new"
  };
  const Case cases[] = {
      {"<img src=\"x.png\" alt=\"Zur\xFC" "ck\"/>", "alt", "Zur\xFC" "ck", "<img src=\"x.png\" alt=\"new\"/>"},
      {"<img alt='a b'/>", "alt", "a b", "<img alt=\"new\"/>"},
      {"<img src=\"x.png\" alt=\"\" />", "alt", "", "<img src=\"x.png\" alt=\"new\" />"},
      {"<img ismap/>", "ismap", "ismap", "<img ismap=\"new\"/>"},
      // Unquoted, the slash belongs to the value, as browsers read it.
      {"<img src=a/>", "src", "a/", "<img src=\"new\">"},
  };
  for (const auto& c : cases) {
    const std::string page = std::string("<body>") + c.tag + "</body>";
    const auto tree = ParseHtml(page);
    const TKvTagInfo& img = *Find(*tree, tkImg);
    EXPECT_EQ(GetTagOptionValue(img, c.name, "dflt"), c.value) << c.tag;
    std::string work = page;
    std::int32_t offset = 0;
    SetTagOption(img, work, offset, c.name, "new");
    EXPECT_EQ(work, std::string("<body>") + c.rewritten + "</body>") << c.tag;
  }
}

TEST(HtmlEdit, InsertTagForms) {
  // The option with an empty name is dropped from the output.
  const std::vector<TKvTagOption> options = {{"name", "robots", 0, 0}, {"", "dropped", 0, 0}, {"content", "all", 0, 0}};
  struct Case {
    const char* content;
    bool plainEmpty;
    bool lineBreak;
    const char* inserted;
  };
  // Empty content without plainEmpty gives the " />" form; plainEmpty gives a bare start tag;
  // content adds an end tag; lineBreak appends CRLF.
  const Case cases[] = {
      {"", false, false, "<meta name=\"robots\" content=\"all\" />"},
      {"", true, true, "<meta name=\"robots\" content=\"all\">\r\n"},
      {"x", true, false, "<meta name=\"robots\" content=\"all\">x</meta>"},
  };
  for (const auto& c : cases) {
    std::string work = "ab";
    std::int32_t offset = 0;
    // Position 2 counts from 1, so the tag takes the place of 'b'.
    InsertTag(work, offset, 2, "meta", options, c.content, c.plainEmpty, c.lineBreak);
    EXPECT_EQ(work, std::string("a") + c.inserted + "b");
    EXPECT_EQ(offset, static_cast<std::int32_t>(std::string(c.inserted).size()));
  }

  // Positions past either end clamp: before the start, or appended.
  std::string work = "ab";
  std::int32_t offset = 0;
  InsertTag(work, offset, 9, "br", {}, "", true, false);
  // The offset is 4 after the first insert, so -5 becomes -1, which clamps to the start.
  InsertTag(work, offset, -5, "hr", {}, "", true, false);
  EXPECT_EQ(work, "<hr>ab<br>");
}

TEST(HtmlEdit, EditsInAscendingOrderFollowTheOffset) {
  const std::string page =
      "<html><head><title>Alt</title><meta name=\"keywords\" content=\"a\"></head>"
      "<body bgcolor=white><p>Text</p></body></html>";
  const auto tree = ParseHtml(page);
  const TKvTagInfo& head = *Find(*tree, tkHead);
  const TKvTagInfo& body = *Find(*tree, tkBody);
  std::string work = page;
  std::int32_t offset = 0;
  ReplaceTagContent(*Find(*tree, tkTitle), work, offset, "Neuer Titel");
  SetTagOption(*Find(*tree, tkMeta), work, offset, "content", "k1, k2");
  // ContentEnd + 1 is the '<' of "</head>", so the tag goes just before it, and body.ContentStart
  // is the first character after "<body ...>".
  InsertTag(work, offset, head.ContentEnd + 1, "meta", {{"name", "robots", 0, 0}}, "", false, true);
  InsertTag(work, offset, body.ContentStart, "a", {{"href", "s.html", 0, 0}}, "Sitemap", false, false);
  InsertTag(work, offset, body.ContentEnd + 1, "div", {{"class", "dwtext", 0, 0}}, "k1", false, true);
  EXPECT_EQ(work,
            "<html><head><title>Neuer Titel</title><meta name=\"keywords\" content=\"k1, k2\">"
            "<meta name=\"robots\" />\r\n</head>"
            "<body bgcolor=white><a href=\"s.html\">Sitemap</a><p>Text</p>"
            "<div class=\"dwtext\">k1</div>\r\n</body></html>");
  EXPECT_EQ(offset, static_cast<std::int32_t>(work.size() - page.size()));
}

}  // namespace
}  // namespace pelmora
