#pragma once
// Streaming XML reader: scans the input once and reports what it finds to
// optional handlers. Tolerant by design: no validation, no namespaces, text
// between tags is normalised (unless xml:space="preserve"), "&nbsp;" and
// single-quoted attribute values are accepted, and input that ends inside
// elements is not an error.
//
// Texts are handed out in Windows-1252; while the encoding is UTF-8 (until a
// declaration names another one) they are converted, characters the code page
// lacks becoming "?".
//
// Nesting is read without recursion; it is limited by MaxDepth, because a
// tree nested hundreds of thousands deep is never a document of this program
// and writing it back indented would take gigabytes.
// Every error raises EXMLError with one of the texts in XMLError.h and the
// position where reading stopped; whatever was reported before the error
// stands. Control characters that XML 1.0 forbids are never handed out.

#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/XMLTypes.h"

namespace pelmora {

class TXMLParser {
 public:
  std::function<void()> OnStartDocument;
  // Once, before the first element or end tag: the declaration, doctype and
  // style sheets found up to then.
  std::function<void(const TXMLDeclaration&, const TXMLDoctype&, const std::vector<TXMLStyleSheet>&)>
      OnPrologComplete;
  std::function<void(const TXMLElement& instruction)> OnProcessingInstruction;
  std::function<void(const std::string& text)> OnComment;
  // The handler may move the name and attributes out of the element.
  std::function<void(TXMLElement& element)> OnStartElement;
  std::function<void(const std::string& text, bool isCData)> OnCharData;
  std::function<void(const std::string& name)> OnEndElement;
  std::function<void()> OnEndDocument;

  static constexpr int kDefaultMaxDepth = 1000;
  // A start tag that would open more than MaxDepth elements raises EXMLError.
  int MaxDepth = kDefaultMaxDepth;
  // Off: an input that ends inside elements just stops reading (the tolerant
  // default). On: such an input, one that ends inside a tag, or one without
  // any element raises EXMLError, for callers that must not mistake a
  // cut-off file for a whole one.
  bool RequireWholeDocument = false;

  void Parse(std::istream& input);
  void Parse(std::string_view input);
  // Raises std::filesystem::filesystem_error when the file cannot be read.
  void ParseFile(const std::filesystem::path& path);
};

}  // namespace pelmora
