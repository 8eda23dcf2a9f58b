/*
 * Turns a whole input, held in memory, into a stream of handler calls on TXMLParser: Run loops
 * Step, which reports any text before the next "<" and sends each construct to its Read* method.
 * Those methods advance the shared offset pos_, and ReadStartTag and ReadEndTag push and pop the
 * open_ stack that tracks nesting and inherited xml:space. The declaration, doctype and style
 * sheets go into fields that OnPrologComplete gets before the first element or end tag. Errors
 * throw EXMLError with a line and column computed from a byte offset.
 */
#include "formats/XMLParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>

#include "formats/Cp1252.h"
#include "formats/XMLError.h"
#include "formats/XMLText.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Attribute names must reach their "=" within this many bytes of their first letter.
constexpr std::size_t kNameLimit = 50;   // name of a construct, and attribute name up to "="
// The opening quote must lie within this many bytes after "=".
constexpr std::size_t kQuoteLimit = 10;  // "=" to the opening quote

// Lets Convert skip the UTF-8 conversion when no byte is above 0x7F.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Attribute scanning skips ahead to the first such byte, so separators and stray characters
// between pairs are ignored.
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// One pass over the whole input. The content of nested elements is read by a
// loop over an explicit stack of open elements, not by recursion.
class Reader {
 public:
  Reader(const TXMLParser& handlers, std::string_view input) : h_(handlers), in_(input) {}

  void Run() {
    // When reading throws, the exception leaves Run and OnEndDocument is not called.
    if (h_.OnStartDocument) h_.OnStartDocument();
    while (Step()) {
    }
    // cutOff_ covers input ending inside a tag, a non-empty open_ covers unclosed elements, and
    // sawElement_ covers input without any start tag.
    if (h_.RequireWholeDocument && (cutOff_ || !open_.empty() || !sawElement_))
      FailAt(Tr(xml_error_text::kIncomplete), in_.size());
    if (h_.OnEndDocument) h_.OnEndDocument();
  }

 private:
  struct OpenElement {
    std::string name;
    bool preserveSpace;
  };

  XMLPosition PositionOf(std::size_t offset) const {
    XMLPosition position;
    position.offset = std::min(offset, in_.size());
    const std::string_view before = in_.substr(0, position.offset);
    position.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    position.column = position.offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return position;
  }

  [[noreturn]] void FailAt(std::string message, std::size_t offset) const {
    throw EXMLError(message, PositionOf(offset));
  }
  // Errors of a construct name the "<" that opened it.
  [[noreturn]] void Fail(const char* text) const { FailAt(Tr(text), constructStart_); }

  // Text of the input in the working code page, without the control
  // characters that XML forbids (they would make the document unreadable
  // once written back).
  std::string Convert(std::string_view text) const {
    // The bytes are kept as they are unless the encoding is UTF-8 and some byte is non-ASCII.
    std::string out =
        decl_.Encoding != kXMLEncodingUtf8 || IsAscii(text) ? std::string(text) : Utf8ToCp1252(text);
    DropXMLForbidden(out);
    return out;
  }

  // Returns npos rather than searching from past the end.
  std::size_t Find(std::string_view what, std::size_t from) const {
    return from > in_.size() ? std::string_view::npos : in_.find(what, from);
  }

  // One step of the content reader; false once reading is over.
  bool Step() {
    const bool topLevel = open_.empty();
    // The top level never preserves spaces; inside elements the flag comes from the innermost open
    // element.
    const bool preserve = !topLevel && open_.back().preserveSpace;
    if (pos_ >= in_.size()) return false;
    if (topLevel && in_.size() - pos_ >= 3 && Utf8ToCp1252(in_.substr(pos_, 3)) == "?") {
      pos_ += 3;  // byte order mark
      if (pos_ >= in_.size()) return false;
    }

    const std::size_t lt = in_.find('<', pos_);
    const std::size_t textEnd = lt == std::string_view::npos ? in_.size() : lt;
    // Text runs up to the next "<", or to the end of the input when none is left.
    if (textEnd > pos_) ReportText(in_.substr(pos_, textEnd - pos_), preserve);
    if (lt == std::string_view::npos) {
      pos_ = in_.size();
      return false;
    }
    constructStart_ = lt;
    pos_ = lt + 1;

    // The construct name ends at whitespace, ">" or "[", so "<![CDATA[" yields the name "!" and
    // "<br/>" yields "br/".
    const std::string_view window = in_.substr(pos_, kNameLimit);
    const std::size_t nameEnd = window.find_first_of(" \t\r\n>[");
    if (nameEnd == std::string_view::npos) {
      // A name with no terminator and at most kNameLimit bytes left is taken as a cut-off file,
      // not as an error.
      if (in_.size() - pos_ <= kNameLimit) {  // the file ends inside the name
        pos_ = in_.size();
        cutOff_ = true;
        return false;
      }
      Fail(xml_error_text::kTagName);
    }
    // A "<" followed directly by whitespace, ">" or "[" is rejected.
    if (nameEnd == 0) Fail(xml_error_text::kTagName);
    const std::string_view name = window.substr(0, nameEnd);

    // A construct that starts with neither "!" nor "?" is an element or an end tag, and reaching
    // the first one closes the prolog.
    if (name[0] != '!' && name[0] != '?' && !prologReported_) {
      prologReported_ = true;
      if (h_.OnPrologComplete) h_.OnPrologComplete(decl_, doctype_, styleSheets_);
    }

    if (name.starts_with("!--")) {
      ReadComment();
    } else if (name == "?xml") {
      ReadDeclaration(name);
    } else if (name == "?xml-stylesheet") {
      ReadStyleSheet(name);
    } else if (name[0] == '?') {
      ReadInstruction(name);
    } else if (name == "!DOCTYPE") {
      ReadDoctype(name);
    } else if (name == "!" && in_.substr(pos_ + 1).starts_with("[CDATA[")) {
      ReadCData();
    } else if (name[0] == '!') {
      // Any other "<!" construct is skipped up to its ">", without being reported.
      const std::size_t gt = in_.find('>', pos_);
      if (gt == std::string_view::npos) cutOff_ = true;
      pos_ = gt == std::string_view::npos ? in_.size() : gt + 1;
    } else if (name[0] == '/') {
      ReadEndTag(name);
    } else {
      ReadStartTag(name, preserve);
    }
    return true;
  }

  void ReportText(std::string_view raw, bool preserve) {
    std::string text = Convert(raw);
    if (!preserve) text = NormalizeXMLSpace(text);
    text = DecodeXMLEntities(text);
    // An empty text is never reported, and outside preserve mode neither is a text that is just
    // one space.
    if (text.empty() || (!preserve && text == " ")) return;
    if (h_.OnCharData) h_.OnCharData(text, false);
  }

  // pos_ stands after "<".
  void ReadComment() {
    const std::size_t start = pos_ + 3;
    const std::size_t end = Find("-->", start);
    if (end == std::string_view::npos) Fail(xml_error_text::kComment);
    const std::string text = Convert(in_.substr(start, end - start));
    pos_ = end + 3;
    if (h_.OnComment) h_.OnComment(text);
  }

  void ReadCData() {
    const std::size_t start = pos_ + 8;  // after "![CDATA["
    const std::size_t end = Find("]]>", start);
    if (end == std::string_view::npos) Fail(xml_error_text::kCData);
    const std::string text = Convert(in_.substr(start, end - start));
    pos_ = end + 3;
    // An empty CDATA section produces no OnCharData call.
    if (!text.empty() && h_.OnCharData) h_.OnCharData(text, true);
  }

  void ReadDoctype(std::string_view name) {
    const std::size_t start = pos_ + name.size();
    const std::size_t end = Find("]>", start);
    if (end == std::string_view::npos) Fail(xml_error_text::kDoctype);
    doctype_.Text = DecodeXMLEntities(Convert(in_.substr(start, end - start)));
    pos_ = end + 2;
  }

  enum class Values { Raw, Converted, Decoded };

  // Reads name="value" pairs from p until no letter or "_" comes before the
  // terminator; p ends after the last value read.
  TXMLElementAttrs ReadAttributes(std::size_t& p, std::string_view terminator, Values values) {
    const char* error = xml_error_text::kAttribute;
    TXMLElementAttrs attrs;
    std::size_t term = Find(terminator, p);
    for (;;) {
      // A terminator found earlier may lie inside a quoted value already read, as in <a t="x>y"
      // b="z">, so it is searched again from p.
      if (term != std::string_view::npos && term < p) term = Find(terminator, p);
      const std::size_t limit = term == std::string_view::npos ? in_.size() : term;
      std::size_t start = p;
      while (start < limit && !IsNameStart(in_[start])) ++start;
      if (start >= limit) return attrs;

      const std::size_t eq = in_.substr(start, kNameLimit).find('=');
      if (eq == std::string_view::npos) Fail(error);
      const std::size_t eqPos = start + eq;
      const std::size_t quoteOffset = in_.substr(eqPos + 1, kQuoteLimit).find_first_of("\"'");
      if (quoteOffset == std::string_view::npos) Fail(error);
      const std::size_t open = eqPos + 1 + quoteOffset;
      // The value ends at the next quote of the same kind as the opening one, so single and double
      // quotes both work.
      const std::size_t close = in_.find(in_[open], open + 1);
      if (close == std::string_view::npos) Fail(error);

      const std::string_view rawName = Trim(in_.substr(start, eq));
      const std::string_view rawValue = in_.substr(open + 1, close - open - 1);
      TXMLElementAttr attr;
      // Declaration pseudo-attributes are neither converted nor entity-decoded; only forbidden
      // control characters are removed.
      if (values == Values::Raw) {
        attr.Name = WithoutXMLForbidden(rawName);
        attr.Value = WithoutXMLForbidden(rawValue);
      } else {
        attr.Name = Convert(rawName);
        attr.Value = values == Values::Decoded ? DecodeXMLEntities(Convert(rawValue)) : Convert(rawValue);
      }
      attrs.push_back(std::move(attr));
      p = close + 1;
    }
  }

  // Finds the closing "?>" of an instruction-like construct (error when
  // missing), reads its pseudo-attributes and moves past it.
  TXMLElementAttrs ReadInstructionBody(std::string_view name, Values values, const char* error) {
    const std::size_t close = Find("?>", pos_ + 1);
    if (close == std::string_view::npos) Fail(error);
    // For "<?pi?>" the name "?pi?" runs past the "?" of the closing "?>", so p is clamped to
    // close.
    std::size_t p = std::min(pos_ + name.size(), close);
    TXMLElementAttrs attrs = ReadAttributes(p, "?>", values);
    // The search starts from p because the attributes may hold a "?>" inside a quoted value.
    const std::size_t end = Find("?>", p);
    if (end == std::string_view::npos) Fail(error);
    pos_ = end + 2;
    return attrs;
  }

  void ReadDeclaration(std::string_view name) {
    for (const auto& attr : ReadInstructionBody(name, Values::Raw, xml_error_text::kDeclaration)) {
      if (attr.Name == "version") {
        decl_.Version = attr.Value;
      } else if (attr.Name == "encoding") {
        // An empty encoding value keeps the current encoding.
        if (!attr.Value.empty()) decl_.Encoding = XMLEncodingIndex(attr.Value);
      } else if (attr.Name == "standalone") {
        decl_.Standalone = attr.Value == "yes";
      }
    }
  }

  void ReadStyleSheet(std::string_view name) {
    TXMLStyleSheet sheet;
    // Only the first href counts; a sheet without one is still stored, with an empty Href.
    for (const auto& attr : ReadInstructionBody(name, Values::Converted, xml_error_text::kStyleSheet))
      if (attr.Name == "href") {
        sheet.Href = attr.Value;
        break;
      }
    styleSheets_.push_back(std::move(sheet));
  }

  void ReadInstruction(std::string_view name) {
    std::string_view target = name.substr(1);
    // "<?pi?>": the name ran into the closing "?>".
    if (target.ends_with('?') && pos_ + name.size() < in_.size() && in_[pos_ + name.size()] == '>')
      target.remove_suffix(1);
    TXMLElement instruction;
    instruction.Name = Convert(target);
    instruction.Attrs = ReadInstructionBody(name, Values::Decoded, xml_error_text::kInstruction);
    if (h_.OnProcessingInstruction) h_.OnProcessingInstruction(instruction);
  }

  void ReadEndTag(std::string_view name) {
    if (name.size() == 1) Fail(xml_error_text::kTag);
    // The name is converted before it is compared, so it matches the converted name stored by
    // ReadStartTag; an end tag with nothing open also fails.
    if (open_.empty() || Convert(name.substr(1)) != open_.back().name) Fail(xml_error_text::kTags);
    if (h_.OnEndElement) h_.OnEndElement(open_.back().name);
    open_.pop_back();
    // Anything between the name and ">" is skipped, and a missing ">" marks the input as cut off.
    const std::size_t gt = in_.find('>', pos_);
    if (gt == std::string_view::npos) cutOff_ = true;
    pos_ = gt == std::string_view::npos ? in_.size() : gt + 1;
  }

  void ReadStartTag(std::string_view name, bool parentPreserve) {
    if (in_.find('>', pos_) == std::string_view::npos) Fail(xml_error_text::kTag);
    std::size_t p = pos_ + name.size();
    std::string_view tagName = name;
    bool empty = false;
    // A "/" glued to the name, as in "<br/>", makes the element empty.
    if (tagName.ends_with('/')) {
      tagName.remove_suffix(1);
      empty = true;
    }
    // A negative MaxDepth counts as 0 and rejects every start tag; with 1000, the 1001st nested
    // start tag fails.
    if (open_.size() >= static_cast<std::size_t>(std::max(h_.MaxDepth, 0))) {
      std::string text = Tr(xml_error_text::kTooDeep);
      if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(h_.MaxDepth));
      FailAt(std::move(text), constructStart_);
    }
    sawElement_ = true;
    TXMLElement element;
    element.Name = Convert(tagName);
    element.Attrs = ReadAttributes(p, ">", Values::Decoded);
    bool preserve = parentPreserve;
    // The first xml:space decides, and any value other than "preserve" switches preservation off
    // for this subtree.
    for (const auto& attr : element.Attrs)
      if (attr.Name == "xml:space") {
        preserve = attr.Value == "preserve";
        break;
      }
    const std::size_t gt = in_.find('>', p);
    if (gt == std::string_view::npos) Fail(xml_error_text::kTag);
    // This catches "<br />", where the "/" is not part of the name.
    if (gt > 0 && in_[gt - 1] == '/') empty = true;
    pos_ = gt + 1;

    // The name is copied before the handler runs, since the handler may move it out of element.
    std::string openName = element.Name;
    if (h_.OnStartElement) h_.OnStartElement(element);
    if (empty) {
      if (h_.OnEndElement) h_.OnEndElement(openName);
    } else {
      // Only non-empty elements are pushed; an empty one has already had its end reported.
      open_.push_back({std::move(openName), preserve});
    }
  }

  const TXMLParser& h_;
  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<OpenElement> open_;
  TXMLDeclaration decl_;
  TXMLDoctype doctype_;
  std::vector<TXMLStyleSheet> styleSheets_;
  bool prologReported_ = false;
  std::size_t constructStart_ = 0;  // the "<" of the construct being read
  bool cutOff_ = false;             // the input ended inside a tag
  bool sawElement_ = false;
};

}  // namespace

// The reader holds the handlers and input only by reference, so both must outlive the call.
void TXMLParser::Parse(std::string_view input) { Reader(*this, input).Run(); }

void TXMLParser::Parse(std::istream& input) {
  // The whole stream is read into memory first, because the reader works on one contiguous view.
  std::ostringstream buffer;
  buffer << input.rdbuf();
  const std::string text = std::move(buffer).str();
  Parse(std::string_view(text));
}

void TXMLParser::ParseFile(const std::filesystem::path& path) {
  const Result<std::string> text = ReadWholeFile(path);
  if (!text) {
    // Error texts that start with kCannotOpen count as open failures and carry the reported errno,
    // or ENOENT when it is zero; any other failure is reported as an I/O error.
    const bool opened = !text.Error().starts_with(kCannotOpen);
    throw std::filesystem::filesystem_error(
        opened ? "cannot read file" : "cannot open file", path,
        opened ? std::make_error_code(std::errc::io_error)
               : std::error_code(text.ErrorNumber() ? text.ErrorNumber() : ENOENT, std::generic_category()));
  }
  Parse(std::string_view(*text));
}

}  // namespace pelmora
