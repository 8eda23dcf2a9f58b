#include "formats/HtmlEntities.h"

#include <array>

#include "formats/TextHelpers.h"

namespace pelmora {
namespace {

// The named entities written for single Windows-1252 characters; each
// replacement consists of plain characters only, so one pass suffices.
const std::array<const char*, 256>& NamedEntities() {
  static const std::array<const char*, 256> table = [] {
    std::array<const char*, 256> t{};
    auto set = [&t](unsigned char c, const char* entity) { t[c] = entity; };
    set(0xDF, "&szlig;");
    set(0xE4, "&auml;");
    set(0xF6, "&ouml;");
    set(0xFC, "&uuml;");
    set(0xC4, "&Auml;");
    set(0xD6, "&Ouml;");
    set(0xDC, "&Uuml;");
    set(0x80, "&euro;");
    set(0x99, "&trade;");
    set(0xA1, "&iexcl;");
    set(0xA3, "&pound;");
    set(0xA7, "&sect;");
    set(0xA9, "&copy;");
    set(0xAE, "&reg;");
    set(0xBF, "&iquest;");
    set(0xC6, "&AElig;");
    set(0xE6, "&aelig;");
    set(0xC7, "&Ccedil;");
    set(0xE7, "&ccedil;");
    set(0xC8, "&Egrave;");
    set(0xC9, "&Eacute;");
    set(0xCA, "&Ecirc;");
    set(0xE8, "&egrave;");
    set(0xE9, "&eacute;");
    set(0xEA, "&ecirc;");
    return t;
  }();
  return table;
}

bool IsPlainHtmlChar(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case ' ': case '!': case '%': case '&': case '(': case ')': case '+': case ',': case '-':
    case '.': case '/': case ':': case ';': case '=': case '?': case '@': case '\\': case '_':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view text) {
  // One pass per entity, in this order: "&amp;lt;" must come out as "<".
  static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&nbsp;", ""},      {"&quot;", "\""},    {"&amp;", "&"},      {"&lt;", "<"},
      {"&gt;", ">"},       {"&auml;", "\xE4"},  {"&ouml;", "\xF6"},  {"&uuml;", "\xFC"},
      {"&Auml;", "\xC4"},  {"&Ouml;", "\xD6"},  {"&Uuml;", "\xDC"},  {"&szlig;", "\xDF"},
  };
  std::string result(text);
  for (const auto& [entity, replacement] : kEntities) ReplaceAllText(result, entity, replacement);
  return result;
}

std::string EncodeNamedEntities(std::string_view text) {
  const auto& named = NamedEntities();
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (const char* entity = named[static_cast<unsigned char>(c)])
      result += entity;
    else
      result += c;
  }
  return result;
}

std::string EncodeHtmlText(std::string_view text) {
  const auto& named = NamedEntities();
  std::string result;
  result.reserve(text.size() + text.size() / 4);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': result += "&amp;"; continue;
      case '"': result += "&quot;"; continue;
      case '<': result += "&lt;"; continue;
      case '>': result += "&gt;"; continue;
      default: break;
    }
    if (const char* entity = named[c]) {
      result += entity;
    } else if (IsPlainHtmlChar(c)) {
      result += ch;
    } else {
      result += "&#";
      result += std::to_string(c);
      result += ';';
    }
  }
  return result;
}

}  // namespace pelmora
