// Byte-exact output of the writer and of whole documents.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/XMLError.h"
#include "formats/XMLFile.h"
#include "formats/XMLSave.h"

namespace pelmora {
namespace {

// Every whole-document expectation below starts with this declaration and then a CRLF, whatever
// declaration the source text had.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

// Each start tag begins its own CRLF-separated line, indented one blank per nesting level, while
// text stays between its tags; an empty element is written as "<f />" and nothing follows the
// root's end tag.
TEST(XMLWriter, DocumentLayoutOneLinePerTagWithTextOnItsLine) {
  TXMLFile doc;
  auto& r = doc.Items().FindOrAddElement("r");
  auto& e = r.Items().AppendElement("e");
  e.Attrs().Set("k", "1");
  e.Items().AddCharData("t", false);
  r.Items().AddElement("f");
  EXPECT_EQ(doc.SaveToText(), kDecl + "\r\n<r>\r\n <e k=\"1\">t</e>\r\n <f />\r\n</r>");
}

// Each case drives its own TXMLSave with no document around it, so a declaration appears only
// where the case writes one.
TEST(XMLWriter, TokenRules) {
  struct Case {
    const char* what;
    void (*write)(TXMLSave&);
    const char* expected;
  };
  const Case cases[] = {
      {"nested elements indent one blank per level",
       [](TXMLSave& s) {
         s.WriteStartTag("a", {}, false);
         s.WriteStartTag("b", {}, false);
         // The last argument true writes a self-closing tag, so c gets no WriteEndTag, and the
         // following </b> goes on its own line because it does not match c.
         s.WriteStartTag("c", {{"x", "1"}}, true);
         s.WriteEndTag("b");
         s.WriteEndTag("a");
       },
       "<a>\r\n <b>\r\n  <c x=\"1\" />\r\n </b>\r\n</a>"},
      {"CDATA stays on the line of its start tag, comments and instructions do not;"
       " the end tag matches the last start tag, so it stays on the line",
       [](TXMLSave& s) {
         s.WriteStartTag("a", {}, false);
         // Inside the CDATA section the CRLF and the blank are written untouched and nothing is
         // escaped.
         s.WriteCharData("x\r\n y", true);
         s.WriteComment(" c ");
         // Instruction attribute values are escaped like element attribute values: "<" becomes
         // "&lt;".
         s.WriteInstruction({"pi", {{"k", "<"}}});
         s.WriteEndTag("a");
       },
       "<a><![CDATA[x\r\n y]]>\r\n <!-- c -->\r\n <?pi k=\"&lt;\"?></a>"},
      {"escaping of texts and attribute values, names unchanged",
       [](TXMLSave& s) {
         // All five special characters become entities, both in the attribute value and in the
         // text.
         s.WriteStartTag("a", {{"v", "&<>'\""}}, false);
         s.WriteCharData("a&b<c>d'e\"f", false);
         s.WriteEndTag("a");
       },
       "<a v=\"&amp;&lt;&gt;&apos;&quot;\">a&amp;b&lt;c&gt;d&apos;e&quot;f</a>"},
      {"empty texts write nothing, deleted attributes are skipped",
       [](TXMLSave& s) {
         // An attribute with an empty name is treated as deleted and skipped, but an empty value
         // is still written as k="".
         s.WriteStartTag("a", {{"", "gone"}, {"k", ""}}, false);
         // Neither call writes anything, so there is not even an empty CDATA section, and the end
         // tag follows the start tag directly.
         s.WriteCharData("", false);
         s.WriteCharData("", true);
         s.WriteEndTag("a");
       },
       "<a k=\"\"></a>"},
      {"an end tag after a same-named empty child stays on its line",
       [](TXMLSave& s) {
         s.WriteStartTag("a", {}, false);
         // The expected output differs from the first case: here </a> follows "<a />" on the same
         // line, because the child carries the same name.
         s.WriteStartTag("a", {}, true);
         s.WriteEndTag("a");
       },
       "<a>\r\n <a /></a>"},
      {"one-character texts get no line break",
       [](TXMLSave& s) {
         s.WriteStartTag("a", {}, false);
         s.WriteCharData("x", false);
         s.WriteEndTag("a");
       },
       "<a>x</a>"},
      {"UTF-8 until a declaration says otherwise, every token converted",
       [](TXMLSave& s) {
         // The input bytes are read as single-byte text and each one is written as its UTF-8
         // sequence, so one input byte becomes two or three output bytes.
         s.WriteStartTag("\xE4", {{"v", "\x80"}}, false);
         s.WriteCharData("\xFC", false);
         s.WriteEndTag("\xE4");
       },
       "<\xC3\xA4 v=\"\xE2\x82\xAC\">\xC3\xBC</\xC3\xA4>"},
      {"a declared 8-bit encoding writes the bytes as they are",
       [](TXMLSave& s) {
         // Passing true for standalone writes standalone="yes", and the first tag after the
         // declaration starts on a new line.
         s.WriteDeclaration({"1.0", kXMLEncodingIso8859_1, true});
         s.WriteStartTag("a", {}, false);
         s.WriteCharData("\xE4", false);
         s.WriteEndTag("a");
       },
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\r\n<a>\xE4</a>"},
      {"an unknown encoding is written as UTF-8, bytes and name alike",
       [](TXMLSave& s) {
         // The declaration names UTF-8 and both bytes are converted, and character data follows
         // the declaration with no line break in between.
         s.WriteDeclaration({"1.0", kXMLEncodingOther, false});
         s.WriteCharData("\xE4\xE4", false);
       },
       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\xC3\xA4\xC3\xA4"},
  };
  // A fresh writer for each case keeps indentation and encoding state from carrying over into the
  // next case.
  for (const auto& c : cases) {
    TXMLSave save;
    c.write(save);
    EXPECT_EQ(save.Text(), c.expected) << c.what;
  }
}

// Add keeps both entries named b in insertion order, and Delete removes only "a", so a repeated
// name is written twice.
TEST(XMLWriter, DeletedAttributesAreDroppedAndDuplicatesKept) {
  TXMLFile doc;
  auto& r = doc.Items().AppendElement("r");
  r.Attrs().Add("a", "1");
  r.Attrs().Add("b", "2");
  r.Attrs().Add("b", "3");
  r.Attrs().Delete("a");
  EXPECT_EQ(doc.SaveToText(), kDecl + "\r\n<r b=\"2\" b=\"3\" />");
}

// Loading and saving drops the stylesheet instruction and the DOCTYPE but keeps the other
// instruction and the comment, each on its own line, and rewrites the declaration.
TEST(XMLWriter, PrologInstructionsAreWrittenButNotDoctypeOrStyleSheets) {
  TXMLFile doc;
  doc.LoadFromText(
      "<?xml version=\"1.0\"?><?xml-stylesheet href=\"s.xsl\"?><!DOCTYPE r [ ]><?app v=\"2\"?>"
      "<!-- c --><r/>");
  EXPECT_EQ(doc.SaveToText(), kDecl + "\r\n<?app v=\"2\"?>\r\n<!-- c -->\r\n<r />");
}

TEST(XMLWriter, TextsComeBackUnchangedWhenPlainOrInCData) {
  const std::string plain[] = {"a b", " lead and trail ", "&<>'\"", "\xE4\x80\xFF", "x"};
  // These texts, with double blanks, line breaks, a tab, or just a blank, are added as CDATA; the
  // check at the loop's end confirms the reader hands back a CDATA node holding exactly these
  // bytes.
  const std::string special[] = {"two  blanks", "line\r\nbreak", "tab\there", " ", "\xE4\n"};
  TXMLFile doc;
  auto& r = doc.Items().AppendElement("r");
  for (const auto& t : plain) r.Items().AppendElement("p").Items().AddCharData(t, false);
  for (const auto& t : special) r.Items().AppendElement("s").Items().AddCharData(t, true);
  TXMLFile back;
  back.LoadFromText(doc.SaveToText());
  auto& root = *back.Items().FindElement("r");
  // This relies on FindNextElement returning the next same-named child on each call, in document
  // order.
  for (const auto& t : plain) EXPECT_EQ(root.Items().FindNextElement("p")->Items().GetText(), t);
  for (const auto& t : special) {
    auto* s = root.Items().FindNextElement("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Items().GetText(), t);
    EXPECT_TRUE(s->Items().Item(0).AsCharData()->IsCData());
  }
}

TEST(XMLWriter, CDataHoldingTheSectionEndIsSplitAndReadBackWhole) {
  {
    TXMLSave save;
    save.WriteCharData("//]]>", true);
    // The section is closed after "//]]" and a second one holds the ">", so no section ever
    // contains "]]>".
    EXPECT_EQ(save.Text(), "<![CDATA[//]]]]><![CDATA[>]]>");
  }
  // These texts put the marker at the start, at the end, repeated, and back to back, plus
  // near-misses such as "]]]>>" and "x]]".
  const std::string texts[] = {"<script>//<![CDATA[\r\nx();\r\n//]]></script>",
                               "]]>", "]]>start", "end]]>", "a]]>b]]>c", "]]>]]>", "]]]>>", "x]]"};
  TXMLFile doc;
  auto& r = doc.Items().AppendElement("r");
  for (const auto& t : texts) r.Items().AppendElement("s").Items().AddCharData(t, true);
  // A following element with an attribute shows that reading resumes correctly after the split
  // sections.
  r.Items().AppendElement("after").Attrs().Set("k", "1");
  TXMLFile back;
  back.LoadFromText(doc.SaveToText());
  auto& root = *back.Items().FindElement("r");
  for (const auto& t : texts) {
    auto* s = root.Items().FindNextElement("s");
    ASSERT_NE(s, nullptr) << t;
    EXPECT_EQ(s->Items().GetText(), t);
    // NextText returning its default shows that loading joined the split sections into one text
    // item with nothing after it.
    EXPECT_EQ(s->Items().NextText("none"), "none") << "the sections are one value";
  }
  ASSERT_NE(root.Items().FindElement("after"), nullptr);
  // Saving the reloaded document reproduces the first output byte for byte.
  EXPECT_EQ(back.SaveToText(), doc.SaveToText());
}

TEST(XMLWriter, CharactersXMLForbidsAreNeverWritten) {
  using namespace std::string_literals;
  TXMLFile doc;
  auto& r = doc.Items().AppendElement("r");
  auto& page = r.Items().AppendElement("page");
  // The s suffix makes this a std::string, so the embedded NUL does not cut the literal short.
  page.Attrs().Set("title", "Start\x00seite\x0B"s);
  page.Items().AddCharData("T\x01\tx\r\n"s, true);
  r.Items().AppendElement("t").Items().AddCharData("\x1F"s, false);
  r.Items().AddNode(std::make_unique<TXMLCommentClass>("c\x07"s));
  const std::string written = doc.SaveToText();
  // The forbidden control bytes are removed while tab, CR and LF stay; the element whose text held
  // only a forbidden byte comes out as "<t></t>", not "<t />".
  EXPECT_EQ(written, kDecl + "\r\n<r>\r\n <page title=\"Startseite\"><![CDATA[T\tx\r\n]]></page>\r\n <t></t>\r\n <!--c-->\r\n</r>");
  TXMLFile back;
  // The strict reader must accept the written text as a whole document.
  back.RequireWholeDocument = true;
  back.LoadFromText(written);
  EXPECT_EQ(back.Items().FindElement("r")->Items().FindElement("page")->Attrs().Get("title"), "Startseite");
}

// The base node class throws EXMLError with this fixed message instead of writing anything.
TEST(XMLWriter, BaseNodeRefusesToWrite) {
  TXMLObjectClass node;
  TXMLSave save;
  try {
    node.WriteToXMLSave(save);
    // This line is reached only if no exception was thrown.
    FAIL();
  } catch (const EXMLError& e) {
    EXPECT_STREQ(e.what(), "Die Prozedur WriteToXMLSave() darf nicht direkt aufgerufen werden.");
  }
}

}  // namespace
}  // namespace pelmora
