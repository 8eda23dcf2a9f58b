#include "formats/HtmlParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "formats/HtmlReferenceScanner.h"

namespace pelmora {
namespace {

using html_reference::DumpTagTree;
using html_reference::ReferenceParse;

// Dump lines: name, kind, [TagStart,ContentStart,ContentEnd,TagEnd], 'Text',
// {option=value@StartPos-EndPos}; children indented by one blank.
struct TreeCase {
  const char* html;
  const char* tree;
};

TEST(HtmlParser, TreeShapesAndPositions) {
  const TreeCase cases[] = {
      // An element with text only keeps it; positions of tag and content.
      {"<body><p>x</p></body>",
       "file k0 [1,1,21,21] ''\n"
       " body k6 [1,7,14,21] ''\n"
       "  p k13 [7,10,10,14] 'x'\n"},
      // Directly in the page a p opens an implicit body holding a copy of it.
      {"<p>x</p>",
       "file k0 [1,1,8,8] ''\n"
       " body k6 [1,1,8,8] ''\n"
       "  p k13 [1,4,4,8] 'x'\n"},
      // Text runs become text children once the element has child elements;
      // a trailing run of whitespace stays in the element's own Text.
      {"<body><div>a<b>c</b>d </div></body>",
       "file k0 [1,1,35,35] ''\n"
       " body k6 [1,7,28,35] ''\n"
       "  div k0 [7,12,22,28] ''\n"
       "   text k1 [12,12,12,12] 'a'\n"
       "   b k0 [13,16,16,20] 'c'\n"
       "   text k1 [12,12,27,27] 'd '\n"},
      {"<body><div>a<b>c</b> </div></body>",
       "file k0 [1,1,34,34] ''\n"
       " body k6 [1,7,27,34] ''\n"
       "  div k0 [7,12,21,27] ' '\n"
       "   text k1 [12,12,12,12] 'a'\n"
       "   b k0 [13,16,16,20] 'c'\n"},
      // Blanks split unquoted attribute text; the lone '=' is an attribute too.
      {"<body><a href = \"x\" title=\"x y\">t</a></body>",
       "file k0 [1,1,44,44] ''\n"
       " body k6 [1,7,37,44] ''\n"
       "  a k20 [7,33,33,37] 't' {href=href@9-13} {=@14-15} {\"x\"=\"x\"@16-19} {title=\"x y\"@20-31}\n"},
      // Void names and "/>" make empty elements; the slash of <p/> is not
      // part of the name, but " />" leaves a "/" attribute.
      {"<body><br><img src=a.gif><br/><p/><meta name=\"a\" /></body>",
       "file k0 [1,1,58,58] ''\n"
       " body k6 [1,7,51,58] ''\n"
       "  br k14 [7,0,0,10] ''\n"
       "  img k19 [11,0,0,25] '' {src=a.gif@15-24}\n"
       "  br k14 [26,0,0,30] ''\n"
       "  p k13 [31,0,0,34] ''\n"
       "  meta k5 [35,0,0,51] '' {name=\"a\"@40-48} {/=/@49-50}\n"},
      // An end tag name of 10 characters is not read: "</b" is skipped and
      // the rest is text. The unmatched end tag marks ContentEnd up to the page.
      {"<body>x</blockquote>y</body>",
       "file k0 [1,1,7,28] ''\n"
       " body k6 [1,7,21,28] 'xlockquote>y'\n"},
      // Doctype and xml declaration are elements holding the rest of the page.
      {"<!DOCTYPE html><html><body>x</body></html>",
       "file k0 [1,1,42,43] ''\n"
       " !doctype k0 [1,16,43,43] '' {html=html@10-14}\n"
       "  html k2 [16,22,35,42] ''\n"
       "   body k6 [22,28,28,35] 'x'\n"},
      {"<?xml version=\"1.0\"?><html><body></body></html>",
       "file k0 [1,1,47,48] ''\n"
       " ?xml k0 [1,22,48,48] '' {version=\"1.0\"?@6-20}\n"
       "  html k2 [22,28,40,47] ''\n"
       "   body k6 [28,34,33,40] ''\n"},
      // Comments are left out of Text; "<!-->" ends where it starts.
      {"<body>a<!-- <b> -->b<!-->c</body>",
       "file k0 [1,1,33,33] ''\n"
       " body k6 [1,7,26,33] 'abc'\n"},
      // An end tag of an enclosing element closes the open p.
      {"<body><table><tr><td><p>x</td></tr></table></body>",
       "file k0 [1,1,50,50] ''\n"
       " body k6 [1,7,43,50] ''\n"
       "  table k15 [7,14,35,43] ''\n"
       "   tr k17 [14,18,30,35] ''\n"
       "    td k18 [18,22,25,30] ''\n"
       "     p k13 [22,25,25,25] 'x'\n"},
      // Content directly in html becomes the body; html itself stays open
      // and keeps its name as written.
      {"<HTML><P>x</P></HTML>",
       "file k0 [1,1,21,21] ''\n"
       " HTML k0 [1,7,14,14] ''\n"
       "  body k6 [7,7,14,14] ''\n"
       "   p k13 [7,10,10,14] 'x'\n"},
      // Elements open at the end of the text end one past it, at any depth.
      {"<html><body><div>x",
       "file k0 [1,1,18,19] ''\n"
       " html k2 [1,7,19,19] ''\n"
       "  body k6 [7,13,19,19] ''\n"
       "   div k0 [13,18,19,19] 'x'\n"},
      // An open quote swallows the '>' and the tag never closes.
      {"<body><a b='z\"'>x",
       "file k0 [1,1,17,18] ''\n"
       " body k6 [1,7,18,18] ''\n"
       "  a k20 [7,0,18,18] ''\n"},
      // Stray end tags and '>' outside any element vanish; a page without
      // body gets an empty one past the end.
      {"</x>a>b",
       "file k0 [1,1,7,8] ''\n"
       " text k1 [0,0,8,8] 'ab'\n"
       " body k6 [8,8,8,8] ''\n"},
      {"",
       "file k0 [1,1,0,0] ''\n"
       " body k6 [1,1,1,1] ''\n"},
      // A '<' inside a start tag abandons that tag unfinished; the attribute
      // text read so far goes to the next tag.
      {"<body><A x<b>y</b></body>",
       "file k0 [1,1,25,25] ''\n"
       " body k6 [1,7,18,25] ''\n"
       "  A k0 [7,0,0,0] ''\n"
       "  b k0 [11,14,14,18] 'y' {x=x@11-12}\n"},
  };
  for (const auto& c : cases) {
    const auto tree = ParseHtml(c.html);
    EXPECT_EQ(DumpTagTree(*tree), c.tree) << c.html;
  }
}

TEST(HtmlParser, ParentsHoldTheirChildren) {
  const auto tree = ParseHtml("<html><head><title>T</title></head><p>a<b>c</b>d</p><div>e</div></html>");
  std::function<void(const TKvTagInfo&)> check = [&](const TKvTagInfo& node) {
    for (const auto& child : node.Children) {
      EXPECT_EQ(child->Parent, &node) << child->Name;
      check(*child);
    }
  };
  EXPECT_EQ(tree->Parent, nullptr);
  check(*tree);
}

TEST(HtmlParser, StrayStretchAfterTheLastElementLeavesTheTreeAsBefore) {
  // A trailing stretch that creates no node (comment, stray end tags and '>')
  // must not disturb what came before it.
  const std::string page = "<html><body>x</body></html>";
  const auto plain = ParseHtml(page);
  for (const std::string tail : {"<!-- c -->", "</p></html>", ">>", "<!-- a --></div>>"}) {
    const auto tree = ParseHtml(page + tail);
    ASSERT_EQ(tree->Children.size(), 1u) << tail;
    EXPECT_EQ(DumpTagTree(*tree->Children[0]), DumpTagTree(*plain->Children[0])) << tail;
    EXPECT_EQ(tree->TagEnd, static_cast<std::int32_t>(page.size() + tail.size())) << tail;
  }
}

TEST(HtmlParser, EndTagOfTheImplicitBodyStopsTheTopLevel) {
  // "</body>" after top-level text closes the implicit body from outside any
  // element: the top level restarts one character before it, reads that
  // character once more and stops there.
  const auto tree = ParseHtml("<p>x</p>t</body><p>y</p>");
  EXPECT_EQ(DumpTagTree(*tree),
            "file k0 [1,1,24,24] ''\n"
            " body k6 [1,1,9,24] ''\n"
            "  p k13 [1,4,4,8] 'x'\n"
            "  text k1 [0,0,9,9] 't'\n"
            "  text k1 [0,0,9,9] 't'\n");
}

// Script and style content is text: a "</body>" in a JavaScript string
// neither ends the body nor starts an element, and the body ends at the
// real end tag.
TEST(HtmlParser, ScriptAndStyleHoldTextNotMarkup) {
  const std::string page =
      "<html><body><p>a</p><script type=\"text/javascript\">document.write(\"</body><p>x</p>\");"
      "if (a<b) c();</SCRIPT><style>p:before{content:\"<!--\"}</style><p>b</p>\r\n</body></html>";
  const auto tree = ParseHtml(page);
  std::vector<const TKvTagInfo*> stack{tree.get()}, bodies, paragraphs, scripts;
  while (!stack.empty()) {
    const TKvTagInfo* node = stack.back();
    stack.pop_back();
    if (node->Kind == tkBody) bodies.push_back(node);
    if (node->Kind == tkP) paragraphs.push_back(node);
    if (node->Name == "script" || node->Name == "style") scripts.push_back(node);
    for (const auto& child : node->Children) stack.push_back(child.get());
  }
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(static_cast<std::size_t>(bodies[0]->ContentEnd), page.rfind("</body>"));  // 1-based: the char before
  EXPECT_EQ(paragraphs.size(), 2u);
  ASSERT_EQ(scripts.size(), 2u);
  for (const TKvTagInfo* script : scripts) EXPECT_TRUE(script->Children.empty()) << script->Name;
  const auto text = [](const TKvTagInfo* node) { return node->Text; };
  EXPECT_TRUE(text(scripts[0]) == "p:before{content:\"<!--\"}" || text(scripts[1]) == "p:before{content:\"<!--\"}");
  EXPECT_TRUE(text(scripts[0]).find("if (a<b) c();") != std::string::npos ||
              text(scripts[1]).find("if (a<b) c();") != std::string::npos);
}

// Random pages from HTML-like pieces, compared node by node with the plain
// recursive scanner. Catches any difference the stack and the lazy position
// updates introduce.
TEST(HtmlParser, MatchesThePlainScannerOnRandomPages) {
  const std::vector<std::string> pieces = {
      "<html>", "</html>", "<HEAD>", "</head>", "<body>", "</body>", "<p>", "</p>", "<div>", "</div>",
      "<b>", "</b>", "<td>", "</td>", "<table>", "</table>", "<title>", "</title>", "<br>", "<br/>",
      "<p/>", "<img src=a>", "<a href=\"x y\">", "</a>", "<!--", "-->", "<!-->", "</", "<", ">", "/>",
      "'", "\"", " ", "\r\n", "=", "x", "text", "</blockquote>", "</file>", "</text>", "<!DOCTYPE html>",
      "<meta name=a />", "<center>", "</>", "<>", "< p>", "</p >", "<h1>", "</H1>", "<i><u>",
      "<img#br>", "<meta#>", "<#br>", "<script>", "</script>", "</SCRIPT >", "<style>", "</style>",
      "<img alt=\"x\"/>", "<input disabled/>", "<a href=x/>", "alt='y'/>"};
  std::mt19937 rng(20240601);
  TagNodePool pool;  // nodes of each page's tree are reused for the next one
  for (int round = 0; round < 30000; ++round) {
    std::string page;
    const int count = static_cast<int>(rng() % 24);
    for (int k = 0; k < count; ++k) page += pieces[rng() % pieces.size()];
    const auto tree = ParseHtml(page);
    const auto expected = ReferenceParse(page);
    ASSERT_EQ(DumpTagTree(*tree), DumpTagTree(*expected)) << page;
    auto pooled = ParseHtml(page, pool);
    ASSERT_EQ(DumpTagTree(*pooled), DumpTagTree(*expected)) << page;
    std::vector<const TKvTagInfo*> pending{pooled.get()};
    while (!pending.empty()) {
      const TKvTagInfo* node = pending.back();
      pending.pop_back();
      for (const auto& child : node->Children) {
        ASSERT_EQ(child->Parent, node) << page;
        pending.push_back(child.get());
      }
    }
    pool.Recycle(std::move(pooled));
  }
}

// Once the pool is full, further nodes are freed as the trees come back: page
// after page of a large site, where freeing a node once crashed.
TEST(HtmlParser, PoolFreesWhatItCannotKeep) {
  std::string page = "<html><body>";
  for (int k = 0; k < 30000; ++k) page += "<p><b>x</b></p>";
  page += "</body></html>";
  TagNodePool pool;
  for (int round = 0; round < 3; ++round) {
    auto tree = ParseHtml(page, pool);
    ASSERT_FALSE(tree->Children.empty());
    pool.Recycle(std::move(tree));
  }
  // A node handed out again is as new, also one whose children were freed.
  const auto node = pool.Take();
  EXPECT_TRUE(node->Children.empty());
}

TEST(HtmlParser, DeepNestingNeitherOverflowsNorSlowsDown) {
  constexpr int kDepth = 200000;
  std::string page;
  for (int k = 0; k < kDepth; ++k) page += "<div>";
  page += "x";
  for (int k = 0; k < kDepth; ++k) page += "</span>";  // walk the whole chain each time
  page += "</html>";
  auto tree = ParseHtml(page);
  const auto n = static_cast<std::int32_t>(page.size());
  // Top-level div became the body; the innermost div holds the text.
  const TKvTagInfo* node = tree->Children.front().get();
  EXPECT_EQ(node->Kind, tkBody);
  int depth = 0;
  while (!node->Children.empty()) {
    node = node->Children.front().get();
    ++depth;
    ASSERT_LE(node->TagEnd, n + 1);
  }
  EXPECT_EQ(depth, kDepth - 1);
  EXPECT_EQ(node->Text, "x");
  FreeTagTree(std::move(tree));
}

TEST(HtmlParser, SamplePage) {
  std::ifstream in(std::string(PELMORA_TEST_DATA_DIR) + "/html/sample.html", std::ios::binary);
  ASSERT_TRUE(in) << "missing tests/data/html/sample.html";
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string page = buffer.str();
  const auto tree = ParseHtml(page);
  EXPECT_EQ(DumpTagTree(*tree), DumpTagTree(*ReferenceParse(page)));

  // The nodes the page rewriting looks for are where they are in the text.
  std::vector<const TKvTagInfo*> all;
  std::vector<const TKvTagInfo*> stack{tree.get()};
  while (!stack.empty()) {
    const TKvTagInfo* node = stack.back();
    stack.pop_back();
    all.push_back(node);
    for (const auto& child : node->Children) stack.push_back(child.get());
  }
  auto find = [&](TKvTagKind kind) -> const TKvTagInfo* {
    for (const TKvTagInfo* node : all)
      if (node->Kind == kind) return node;
    return nullptr;
  };
  const TKvTagInfo* title = find(tkTitle);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text, "M\xFC" "ller &amp; S\xF6hne");
  EXPECT_EQ(page.substr(static_cast<std::size_t>(title->ContentStart - 1), title->Text.size()), title->Text);
  const TKvTagInfo* head = find(tkHead);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(page.substr(static_cast<std::size_t>(head->ContentEnd), 7), "</head>");
  const TKvTagInfo* body = find(tkBody);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(page.substr(static_cast<std::size_t>(body->ContentStart - 2), 1), ">");
  EXPECT_EQ(page.substr(static_cast<std::size_t>(body->ContentEnd), 7), "</body>");
  int metas = 0;
  for (const TKvTagInfo* node : all) metas += node->Kind == tkMeta;
  EXPECT_EQ(metas, 3);
}

}  // namespace
}  // namespace pelmora
