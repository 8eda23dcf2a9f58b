#pragma once
// Streaming XML writer: collects indented XML text in memory, one token at a
// time, and writes it to a file in one piece.
//
// Token rules: every tag and comment starts a new line (CR LF) indented by one
// space per open element; text and CDATA stay on the line of their start tag;
// an end tag right after the start tag of the same name stays on that line
// too. The first token gets no line break and the output has no final line
// break. While the encoding is UTF-8 (the default until a declaration says
// otherwise) every token is converted from Windows-1252 to UTF-8. Control
// characters that XML 1.0 forbids are never written.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "formats/XMLTypes.h"

namespace pelmora {

// "&" "<" ">" "'" '"' as entity references; everything else unchanged.
std::string XMLEscape(std::string_view text);

class TXMLSave {
 public:
  // <?xml version="V" encoding="NAME"[ standalone="yes"] ?> and fixes the
  // encoding of the rest of the output.
  void WriteDeclaration(const TXMLDeclaration& declaration);
  // <?target name="escaped value"...?>; attributes with an empty name are skipped.
  void WriteInstruction(const TXMLElement& instruction);
  // <!--text--> (text unchanged).
  void WriteComment(std::string_view text);
  // <name a="v"...> or <name a="v" /> when empty; attributes with an empty
  // name (deleted ones) are skipped.
  void WriteStartTag(std::string_view name, const TXMLElementAttrs& attrs, bool empty);
  // Nothing for an empty text; else <![CDATA[text]]> or the escaped text.
  void WriteCharData(std::string_view text, bool isCData);
  // </name>
  void WriteEndTag(std::string_view name);

  // Everything written so far, in the output encoding.
  const std::string& Text() const { return out_; }

  // Replaces the file atomically with Text(). A failed write raises
  // std::filesystem::filesystem_error and leaves the old file untouched.
  void SaveToFile(const std::filesystem::path& path) const;

 private:
  void WriteToken(std::string_view token);

  std::string out_;
  std::int32_t depth_ = 0;
  std::uint8_t encoding_ = kXMLEncodingUtf8;
  std::string lastStartTag_;
};

}  // namespace pelmora
