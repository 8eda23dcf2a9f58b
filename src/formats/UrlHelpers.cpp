#include "formats/UrlHelpers.h"

#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

bool StaysPlain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '&' || c == '-' ||
         c == '_';
}

// Offset just past the last '/' before the first '?', or 0 when there is none.
std::size_t FolderPartLength(std::string_view address) {
  const std::size_t query = address.find('?');
  const std::string_view head = address.substr(0, query);
  const std::size_t slash = head.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string UrlEncodeText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size() * 3);
  for (char c : text) {
    if (c == ' ') {
      result += '+';
    } else if (StaysPlain(c)) {
      result += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0x0F];
    }
  }
  return result;
}

std::string UrlDecodeText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  const bool hasEscapes = text.find('%') != std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      result += ' ';
    } else if (c == '%' && hasEscapes) {
      if (text.size() - i < 3) throw EConvertError(Tr("Fehler"));
      result += static_cast<char>(HexToInt(text.substr(i + 1, 2)));
      i += 2;
    } else {
      result += c;
    }
  }
  return result;
}

std::string UrlFolderPart(std::string_view address) {
  return std::string(address.substr(0, FolderPartLength(address)));
}

std::string UrlFileName(std::string_view address) { return std::string(address.substr(FolderPartLength(address))); }

std::string EnsureTrailingSlash(std::string_view text, bool emptyGivesSlash) {
  if (text.empty()) return emptyGivesSlash ? "/" : "";
  std::string result(text);
  if (result.back() != '/') result += '/';
  return result;
}

bool IsStaticHtmlUrl(std::string_view nameOrAddress) {
  const std::string lower = LowerCase(nameOrAddress);
  return lower.ends_with(".htm") || lower.ends_with(".html");
}

}  // namespace pelmora
