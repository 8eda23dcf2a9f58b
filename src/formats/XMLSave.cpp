#include "formats/XMLSave.h"

#include <algorithm>
#include <system_error>

#include "formats/Cp1252.h"
#include "formats/XMLText.h"
#include "platform/FileContent.h"

namespace pelmora {

std::string XMLEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

void AppendAttrs(std::string& token, const TXMLElementAttrs& attrs) {
  for (const auto& attr : attrs) {
    if (attr.Name.empty()) continue;  // a deleted attribute
    token += ' ';
    token += attr.Name;
    token += "=\"";
    token += XMLEscape(attr.Value);
    token += '"';
  }
}

}  // namespace

void TXMLSave::WriteToken(std::string_view token) {
  // Control characters that XML 1.0 forbids (a NUL in a page title) would
  // leave a file no reader accepts; they are dropped, in every kind of token.
  std::string cleaned;
  if (std::any_of(token.begin(), token.end(), IsXMLForbiddenByte)) {
    cleaned = WithoutXMLForbidden(token);
    token = cleaned;
  }
  if (token.empty()) return;
  if (token.size() > 1) {
    const bool opensTag = token[0] == '<';
    const char second = token[1];
    const bool isStart = opensTag && second != '!' && second != '/' && second != '?';
    const bool isEnd = opensTag && second == '/';
    const bool closes = isEnd || (opensTag && token[token.size() - 2] == '/');
    bool lineBreak = opensTag && token.substr(0, 3) != "<![" && !out_.empty();
    if (lineBreak && isEnd && token.back() == '>' && token.substr(2, token.size() - 3) == lastStartTag_)
      lineBreak = false;  // <name>text</name> stays on one line
    if (closes && !isStart) --depth_;
    if (lineBreak) {
      out_ += "\r\n";
      if (depth_ > 0) out_.append(static_cast<std::size_t>(depth_), ' ');
    }
    if (isStart && !closes) ++depth_;
  }
  // A declaration naming an unknown encoding writes "UTF-8", so the bytes
  // must be UTF-8 as well or the file would not read back.
  if (encoding_ == kXMLEncodingUtf8 || encoding_ == kXMLEncodingOther)
    out_ += Cp1252ToUtf8(token);
  else
    out_ += token;
}

void TXMLSave::WriteDeclaration(const TXMLDeclaration& declaration) {
  std::string token = "<?xml version=\"" + declaration.Version + "\" encoding=\"";
  token += XMLEncodingName(declaration.Encoding);
  token += '"';
  if (declaration.Standalone) token += " standalone=\"yes\"";
  token += " ?>";
  encoding_ = declaration.Encoding;
  WriteToken(token);
}

void TXMLSave::WriteInstruction(const TXMLElement& instruction) {
  std::string token = "<?" + instruction.Name;
  AppendAttrs(token, instruction.Attrs);
  token += "?>";
  WriteToken(token);
}

void TXMLSave::WriteComment(std::string_view text) {
  std::string token = "<!--";
  token += text;
  token += "-->";
  WriteToken(token);
}

void TXMLSave::WriteStartTag(std::string_view name, const TXMLElementAttrs& attrs, bool empty) {
  std::string token = "<";
  token += name;
  AppendAttrs(token, attrs);
  token += empty ? " />" : ">";
  lastStartTag_ = name;
  WriteToken(token);
}

void TXMLSave::WriteCharData(std::string_view text, bool isCData) {
  if (text.empty()) return;
  if (isCData) {
    // A "]]>" inside would end the section early and lose the rest of the
    // text: it is split between two sections, which the reader joins again.
    std::string token = "<![CDATA[";
    std::size_t start = 0;
    for (std::size_t end = text.find("]]>"); end != std::string_view::npos; end = text.find("]]>", start)) {
      token += text.substr(start, end + 2 - start);
      token += "]]><![CDATA[";
      start = end + 2;
    }
    token += text.substr(start);
    token += "]]>";
    WriteToken(token);
  } else {
    WriteToken(XMLEscape(text));
  }
}

void TXMLSave::WriteEndTag(std::string_view name) {
  std::string token = "</";
  token += name;
  token += '>';
  WriteToken(token);
}

void TXMLSave::SaveToFile(const std::filesystem::path& path) const {
  if (const Result<void> written = WriteFileAtomically(path, out_); !written)
    throw std::filesystem::filesystem_error("cannot write file: " + written.Error(), path,
                                            std::make_error_code(std::errc::io_error));
}

}  // namespace pelmora
