// The reader, seen through the events it reports.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "formats/XMLError.h"
#include "formats/XMLFile.h"
#include "formats/XMLParser.h"

namespace pelmora {
namespace {

std::string AttrList(const TXMLElementAttrs& attrs) {
  std::string out;
  // Attributes are joined as "[n=v,...]". With none, there are no brackets at all.
  for (const auto& a : attrs) out += (out.empty() ? "" : ",") + a.Name + "=" + a.Value;
  return out.empty() ? "" : "[" + out + "]";
}

// Events as "S:name[attrs]", "T:text", "D:cdata", "E:name", "!:comment",
// "?:target[attrs]", joined by "|".
std::string Events(std::string_view input) {
  std::string log;
  // Each handler appends one event, so the log shows the order in which the parser reported them.
  const auto add = [&log](const std::string& event) { log += (log.empty() ? "" : "|") + event; };
  TXMLParser parser;
  parser.OnStartElement = [&](TXMLElement& e) { add("S:" + e.Name + AttrList(e.Attrs)); };
  parser.OnEndElement = [&](const std::string& name) { add("E:" + name); };
  parser.OnCharData = [&](const std::string& text, bool isCData) { add((isCData ? "D:" : "T:") + text); };
  parser.OnComment = [&](const std::string& text) { add("!:" + text); };
  parser.OnProcessingInstruction = [&](const TXMLElement& pi) { add("?:" + pi.Name + AttrList(pi.Attrs)); };
  // Parse calls the handlers as it goes. A parse error propagates, and ErrorOf catches it.
  parser.Parse(input);
  return log;
}

std::string ErrorOf(std::string_view input) {
  try {
    Events(input);
  } catch (const EXMLError& e) {
    return e.what();
  }
  return "(no error)";
}

struct Case {
  const char* input;
  const char* events;
};

TEST(XMLReader, TextIsNormalisedUnlessSpaceIsPreserved) {
  // Runs of blanks, tabs, CR and LF collapse to one blank. Text that is only white space between
  // tags is dropped. xml:space="preserve" keeps text as it is, is inherited by children, and
  // "default" switches back.
  const Case cases[] = {
      {"<a> x  y </a>", "S:a|T: x y |E:a"},
      {"<a>\r\n\tx\r\ny\t</a>", "S:a|T: x y |E:a"},
      {"<a xml:space=\"preserve\"> x  y </a>", "S:a[xml:space=preserve]|T: x  y |E:a"},
      // white space between tags is dropped, but kept under preserve, which children inherit
      {"<a>\r\n <b/>\r\n</a>", "S:a|S:b|E:b|E:a"},
      {"<a xml:space='preserve'> <b>x\t y</b></a>", "S:a[xml:space=preserve]|T: |S:b|T:x\t y|E:b|E:a"},
      {"<a xml:space='preserve'><b xml:space='default'> x  y </b></a>",
       "S:a[xml:space=preserve]|S:b[xml:space=default]|T: x y |E:b|E:a"},
      // entities are decoded after normalising, so an encoded blank survives
      {"<a>x&nbsp; y</a>", "S:a|T:x  y|E:a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.input), c.events) << c.input;
}

TEST(XMLReader, DecodesTheKnownEntitiesOnceAndKeepsTheRest) {
  // Only the known named entities are decoded, once, so "&amp;lt;" gives "&lt;". Hex references
  // need exactly two digits. Decimal references need exactly three, taken modulo 256, so 321 gives
  // 65. Unknown names, a missing ";" and other lengths stay as written.
  const Case cases[] = {
      {"<a>&amp;lt;</a>", "S:a|T:&lt;|E:a"},
      {"<a>A&#x42;C&#x4a;</a>", "S:a|T:ABCJ|E:a"},
      {"<a>&#065;&#321;</a>", "S:a|T:AA|E:a"},  // three digits, modulo 256
      {"<a>&#65;</a>", "S:a|T:&#65;|E:a"},
      {"<a>&#x4;&#x414;</a>", "S:a|T:&#x4;&#x414;|E:a"},
      {"<a>&uuml;&amp</a>", "S:a|T:&uuml;&amp|E:a"},
      {"<a>x&nbsp;y&lt;&gt;&apos;&quot;</a>", "S:a|T:x y<>'\"|E:a"},
      {"<a>&#x41;&#xE4;</a>", "S:a|T:A\xE4|E:a"},
      {"<e v=\"&lt;&#x41;&amp;amp;\"/>", "S:e[v=<A&amp;]|E:e"},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.input), c.events) << c.input;
}

TEST(XMLReader, ReadsCDataCommentsInstructionsAndOddConstructs) {
  // CDATA passes through raw, with no normalising and no entity decoding. An empty CDATA section
  // gives no event. Comments are raw too. Instruction attributes are decoded like element
  // attributes.
  const Case cases[] = {
      {"<a><![CDATA[ <b>x</b>  ]]></a>", "S:a|D: <b>x</b>  |E:a"},
      {"<a><![CDATA[&amp;\r\n]]></a>", "S:a|D:&amp;\r\n|E:a"},
      {"<a><![CDATA[]]></a>", "S:a|E:a"},
      {"<!--x--><!-- x --><a/>", "!:x|!: x |S:a|E:a"},
      {"<a><!--&amp; <b>--></a>", "S:a|!:&amp; <b>|E:a"},
      {"<?pi?><a/>", "?:pi|S:a|E:a"},
      {"<?pi k=\"&lt;\" x='y'?><a/>", "?:pi[k=<,x=y]|S:a|E:a"},
      {"<!ELEMENT a ANY><a/>", "S:a|E:a"},  // other "<!" constructs are skipped
      {"<a></a >", "S:a|E:a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.input), c.events) << c.input;
}

TEST(XMLReader, ReadsAttributesTolerantly) {
  // A value must start within 10 characters after "=", blanks included; the error table has the
  // 11-character case. An attribute whose name starts with a digit is skipped without an error.
  const Case cases[] = {
      {"<e a='1' b = \"2\" />", "S:e[a=1,b=2]|E:e"},
      {"<e a=\"1\" a=\"2\"/>", "S:e[a=1,a=2]|E:e"},           // duplicates kept in order
      {"<e a=\"x>y\" b='\"'>t</e>", "S:e[a=x>y,b=\"]|T:t|E:e"},  // the tag ends after the values
      {"<e a=         '1'/>", "S:e[a=1]|E:e"},                 // quote 10 characters after "="
      {"<e _x=\"1\" 9=\"2\"/>", "S:e[_x=1]|E:e"},              // names start with a letter or "_"
      {"<e\r\n\ta=\"1\"\r\n/>", "S:e[a=1]|E:e"},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.input), c.events) << c.input;
}

TEST(XMLReader, InputMayEndInsideElements) {
  // Without RequireWholeDocument, running out of input is not an error. Open elements get no end
  // events, and a tag cut inside its name is dropped.
  const Case cases[] = {
      {"<a><b>", "S:a|S:b"},
      {"<a><b>text", "S:a|S:b|T:text"},
      {"<a><bbbbbb", "S:a"},  // ends inside a name
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.input), c.events) << c.input;
}

TEST(XMLReader, NamesUpToFortyNineCharacters) {
  const std::string name49(49, 'n');
  EXPECT_EQ(Events("<" + name49 + ">"), "S:" + name49);
  EXPECT_EQ(ErrorOf("<" + std::string(50, 'n') + ">"), "Fehler in Zusammenhang mit einem Tagnamen.");
  // "/" belongs to the name here, so the end tag of a 49-character name is too long
  EXPECT_EQ(ErrorOf("<" + name49 + "></" + name49 + ">"), "Fehler in Zusammenhang mit einem Tagnamen.");
  const std::string attr49(48, 'k');  // with the "=" the 49th and 50th characters
  EXPECT_EQ(Events("<e " + attr49 + " =\"1\"/>"), "S:e[" + attr49 + "=1]|E:e");
  // Two blanks before "=" push the "=" to the 51st character, past the limit.
  EXPECT_EQ(ErrorOf("<e " + attr49 + "  =\"1\"/>"), "Fehler in Zusammenhang mit einem Tag-Attribut.");
}

TEST(XMLReader, EveryErrorHasItsText) {
  struct ErrorCase {
    const char* input;
    const char* error;
  };
  // Each kind of construct has its own message.
  const ErrorCase cases[] = {
      {"<?xml version=\"1.0\"<a/>", "Fehler in Zusammenhang mit der XML-Deklaration."},
      {"<!DOCTYPE a><a/>", "Fehler in Zusammenhang mit einem DOCTYPE-Bereich."},
      {"<?pi x='1'><a/>", "Fehler in Zusammenhang mit einer Processing-Instruction."},
      {"<?xml-stylesheet href='a'><a/>", "Fehler in Zusammenhang mit einer XML-StyleSheet-Angabe."},
      {"<a></>", "Fehler in Zusammenhang mit einem Tag."},
      {"<a b='1'", "Fehler in Zusammenhang mit einem Tag."},
      {"<a><b></a>", "Fehler in Zusammenhang mit Tags."},
      {"</a>", "Fehler in Zusammenhang mit Tags."},
      {"<a></A>", "Fehler in Zusammenhang mit Tags."},
      {"<>", "Fehler in Zusammenhang mit einem Tagnamen."},
      {"< a>", "Fehler in Zusammenhang mit einem Tagnamen."},
      {"<a b>", "Fehler in Zusammenhang mit einem Tag-Attribut."},
      {"<a b=          '1'>", "Fehler in Zusammenhang mit einem Tag-Attribut."},
      {"<a b=\"1>", "Fehler in Zusammenhang mit einem Tag-Attribut."},
      {"<?pi a=1?>", "Fehler in Zusammenhang mit einem Tag-Attribut."},
      {"<a><!-- x </a>", "Fehler in Zusammenhang mit einem Kommentar."},
      {"<a><![CDATA[x]]</a>", "Fehler in Zusammenhang mit einem CDATA-Bereich."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.input), c.error) << c.input;
}

TEST(XMLReader, ReportsThePrologOnceBeforeTheFirstElement) {
  TXMLParser parser;
  std::string log;
  // OnPrologComplete fires once, just before the first start tag. It passes the declaration, the
  // doctype and the style sheets collected so far.
  parser.OnPrologComplete = [&](const TXMLDeclaration& d, const TXMLDoctype& doctype,
                                const std::vector<TXMLStyleSheet>& sheets) {
    log += "P:" + d.Version + "," + std::to_string(d.Encoding) + "," + (d.Standalone ? "yes" : "no") + "," +
           doctype.Text + "," + std::to_string(sheets.size()) + (sheets.empty() ? "" : sheets[0].Href) + "|";
  };
  parser.OnStartElement = [&](TXMLElement& e) { log += "S:" + e.Name + "|"; };
  parser.Parse(
      "<?xml version=\"1.1\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"s&amp;.xsl\"?>"
      "<!DOCTYPE r [ <!ENTITY e \"&lt;\"> ]>"
      "<r><s/></r>");
  // The doctype text runs from after "DOCTYPE" up to the closing "]" with entities decoded. The
  // style sheet's href is kept as written.
  EXPECT_EQ(log, "P:1.1,2,yes, r [ <!ENTITY e \"<\"> ,1s&amp;.xsl|S:r|S:s|");
}

TEST(XMLReader, DeclaredEncodingDecidesTheConversion) {
  // With no declaration or a byte order mark, UTF-8 is converted to the single-byte code page, and
  // characters it lacks become "?". Names are converted too. The encoding name is compared
  // exactly, so "utf-8" is not recognised and the bytes pass unchanged, while "ISO-8859-1" passes
  // bytes as they are.
  const Case cases[] = {
      {"<a x=\"\xC3\xA4\">\xC3\xA4\xE2\x82\xAC\xE4\xB8\xAD</a>", "S:a[x=\xE4]|T:\xE4\x80?|E:a"},
      {"<\xC3\xA4/>", "S:\xE4|E:\xE4"},
      {"\xEF\xBB\xBF<a>\xC3\xA4</a>", "S:a|T:\xE4|E:a"},  // byte order mark
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE4\xC3\xA4</a>", "S:a|T:\xE4\xC3\xA4|E:a"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC3\xA4</a>", "S:a|T:\xC3\xA4|E:a"},  // names are exact
  };
  for (const auto& c : cases) EXPECT_EQ(Events(c.input), c.events) << c.input;
}

TEST(XMLReader, MillionNestedElementsDoNotExhaustTheStack) {
  constexpr int kDepth = 1'000'000;
  std::string input;
  for (int i = 0; i < kDepth; ++i) input += "<a>";
  for (int i = 0; i < kDepth; ++i) input += "</a>";
  int starts = 0, ends = 0;
  TXMLParser parser;
  // The parser keeps its own stack of open elements, so a million levels need no recursion.
  parser.MaxDepth = kDepth;  // far past the default limit, to show the stack holds
  parser.OnStartElement = [&](TXMLElement&) { ++starts; };
  parser.OnEndElement = [&](const std::string&) { ++ends; };
  parser.Parse(input);
  EXPECT_EQ(starts, kDepth);
  EXPECT_EQ(ends, kDepth);
}

// The error a parser with the given settings raises, with its position as
// " @line:column/offset", or "(no error)".
std::string ErrorAt(std::string_view input, int maxDepth, bool whole) {
  TXMLParser parser;
  parser.MaxDepth = maxDepth;
  parser.RequireWholeDocument = whole;
  try {
    parser.Parse(input);
  } catch (const EXMLError& e) {
    // A line and column are 1-based, while the offset is 0-based, in bytes from the start of the
    // input.
    if (!e.Position()) return std::string(e.what()) + " (no position)";
    return std::string(e.what()) + " @" + std::to_string(e.Position()->line) + ":" +
           std::to_string(e.Position()->column) + "/" + std::to_string(e.Position()->offset);
  }
  return "(no error)";
}

std::string Nested(int depth, bool closed) {
  std::string input;
  for (int i = 0; i < depth; ++i) input += "<a>";
  if (closed)
    for (int i = 0; i < depth; ++i) input += "</a>";
  return input;
}

TEST(XMLReader, NestingDeeperThanTheLimitIsRefusedWhereItStarts) {
  EXPECT_EQ(ErrorAt(Nested(1000, true), TXMLParser::kDefaultMaxDepth, false), "(no error)");
  EXPECT_EQ(ErrorAt(Nested(1001, true), TXMLParser::kDefaultMaxDepth, false),
            "Die Elemente sind zu tief verschachtelt (mehr als 1000 Ebenen). @1:3001/3000");
  // An empty element one level too deep is too deep as well.
  EXPECT_EQ(ErrorAt("<a>\n <b>\n  <c/></b></a>", 2, false),
            "Die Elemente sind zu tief verschachtelt (mehr als 2 Ebenen). @3:3/11");
  // 200,000 levels stop at the limit: nothing near the size they would write back.
  int starts = 0;
  TXMLParser parser;
  parser.OnStartElement = [&](TXMLElement&) { ++starts; };
  // The error is raised at the 1001st start tag, so only 1000 start events are ever reported.
  EXPECT_THROW(parser.Parse(Nested(200'000, false)), EXMLError);
  EXPECT_EQ(starts, 1000);
}

TEST(XMLReader, ErrorsCarryLineColumnAndOffsetOfTheirConstruct) {
  EXPECT_EQ(ErrorAt("<r>\r\n <a>\r\n  <b></a>", 1000, false), "Fehler in Zusammenhang mit Tags. @3:6/16");
  // The position is the "<" of the tag holding the bad attribute, not the attribute itself.
  EXPECT_EQ(ErrorAt("<r><a b>", 1000, false), "Fehler in Zusammenhang mit einem Tag-Attribut. @1:4/3");
}

TEST(XMLReader, AWholeDocumentIsRequiredOnlyWhenAskedFor) {
  const char* const cutOff[] = {
      "",
      "   \r\n",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n",
      "<r><a>x</a>",
      "<r><a>x</a></r",  // inside the end tag's name
      "<r><a>x</a></r ",  // an end tag without ">"
      "<r></r><!x",
      "<r><aaaa",
  };
  for (const char* input : cutOff) {
    // These inputs pass by default. With RequireWholeDocument, each fails because no root element
    // is complete, even the empty input and the declaration alone.
    EXPECT_EQ(ErrorAt(input, 1000, false), "(no error)") << input;
    const std::string whole = ErrorAt(input, 1000, true);
    EXPECT_TRUE(whole.starts_with("Die XML-Datei endet vorzeitig: Elemente oder Tags sind nicht abgeschlossen. @"))
        << input << ": " << whole;
    // The error position is the end of the input, so its offset equals the input's length.
    EXPECT_TRUE(whole.ends_with("/" + std::to_string(std::string_view(input).size())))
        << "the position is the end of the input: " << whole;
  }
  const char* const whole[] = {
      "<r/>",
      "<?xml version=\"1.0\" ?>\r\n<r><a>x</a></r>\r\n",
      "<!-- c --><r></r><!-- after -->",
  };
  // Comments before and after the root, and white space after it, still count as a whole document.
  for (const char* input : whole) EXPECT_EQ(ErrorAt(input, 1000, true), "(no error)") << input;
}

TEST(XMLReader, NeverHandsOutCharactersXMLForbids) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL bytes in the strings. Splitting literals such as "c\x02"
  // "d" stops the hex escape from taking in the next character.
  const std::pair<std::string, std::string> cases[] = {
      {"<a t=\"x\x01y\">p\x00q\x1Fr</a>"s, "S:a[t=xy]|T:pqr|E:a"},
      {"<a>&#x00;&#x0B;&#000;&#031;&#x09;z</a>", "S:a|T:\tz|E:a"},
      {"<a t=\"&#x01;&#007;\"><![CDATA[c\x02" "d]]><!--\x08--></a>", "S:a[t=]|D:cd|!:|E:a"},
      {"<a>\x7F\xC2\x81&#x0A;</a>", "S:a|T:\x7F\x81\n|E:a"},  // DEL and C1 controls are allowed
  };
  // Control bytes below 32, other than tab, LF and CR, are dropped everywhere: in text,
  // attributes, CDATA and comments, raw or as references. DEL and the two-byte UTF-8 controls are
  // kept.
  for (const auto& [input, events] : cases) EXPECT_EQ(Events(input), events) << input;
  TXMLFile doc;
  doc.LoadFromText("<?xml version=\"1.\x00" "0\" ?><r/>"s);
  // The NUL inside the declaration's version is dropped as well, which leaves "1.0".
  EXPECT_EQ(doc.Declaration().Version, "1.0");
}

}  // namespace
}  // namespace pelmora
