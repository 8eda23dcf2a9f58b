#pragma once
// Errors of the XML library. Reader errors carry German texts that the
// program shows to the user as they stand; they are Windows-1252 bytes.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/ErrorName.h"
#include "platform/Translation.h"

namespace pelmora {

// Where in the input the reader stopped: 1-based line and column (in bytes)
// and the 0-based byte offset.
struct XMLPosition {
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t offset = 0;
};

class EXMLError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EXMLError"; }
  explicit EXMLError(const std::string& message) : std::runtime_error(message) {}
  // A reader error: the message stays the bare text, the position travels
  // beside it so callers can name it in their own words.
  EXMLError(const std::string& message, XMLPosition position)
      : std::runtime_error(message), position_(position) {}

  const std::optional<XMLPosition>& Position() const { return position_; }

 private:
  std::optional<XMLPosition> position_;
};

// A text that does not convert to the wanted value (ParseXMLDate).
class EXMLConvertError : public std::invalid_argument, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EXMLConvertError"; }
  explicit EXMLConvertError(const std::string& message) : std::invalid_argument(message) {}
};

// The reader's error texts, byte for byte.
namespace xml_error_text {
inline constexpr const char* kDeclaration = TrLater("Fehler in Zusammenhang mit der XML-Deklaration.");
inline constexpr const char* kDoctype = TrLater("Fehler in Zusammenhang mit einem DOCTYPE-Bereich.");
inline constexpr const char* kInstruction = TrLater("Fehler in Zusammenhang mit einer Processing-Instruction.");
inline constexpr const char* kStyleSheet = TrLater("Fehler in Zusammenhang mit einer XML-StyleSheet-Angabe.");
inline constexpr const char* kTag = TrLater("Fehler in Zusammenhang mit einem Tag.");
inline constexpr const char* kTags = TrLater("Fehler in Zusammenhang mit Tags.");
inline constexpr const char* kTagName = TrLater("Fehler in Zusammenhang mit einem Tagnamen.");
inline constexpr const char* kAttribute = TrLater("Fehler in Zusammenhang mit einem Tag-Attribut.");
inline constexpr const char* kComment = TrLater("Fehler in Zusammenhang mit einem Kommentar.");
inline constexpr const char* kCData = TrLater("Fehler in Zusammenhang mit einem CDATA-Bereich.");
// Refusals beyond the tolerant reading: too deep a nesting always, an input
// that ends inside elements or constructs when the caller asks for a whole document.
inline constexpr const char* kTooDeep = TrLater("Die Elemente sind zu tief verschachtelt (mehr als %d Ebenen).");
inline constexpr const char* kIncomplete =
    TrLater("Die XML-Datei endet vorzeitig: Elemente oder Tags sind nicht abgeschlossen.");
}  // namespace xml_error_text

}  // namespace pelmora
