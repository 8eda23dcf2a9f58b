/*
 * Builds the address that a link label opens and lists the ways of opening it, from the link's
 * type and texts alone.
 */
#include "app/Hyperlink.h"

#include <array>

namespace pelmora {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string_view PrefixOf(TKvURLType type) {
  switch (type) {
    case TKvURLType::urlHTTP: return "http://";
    case TKvURLType::urlFTP: return "ftp://";
    case TKvURLType::urlEMail: return "mailto:";
    case TKvURLType::urlNews: return "news://";
    case TKvURLType::urlCustom: return "";
  }
  return "";
}

}  // namespace

std::string HyperlinkAddress(std::string_view url, std::string_view caption, TKvURLType type) {
  const std::string_view address = url.empty() ? caption : url;
  static constexpr std::array<std::string_view, 4> kKnown{"http://", "ftp://", "mailto:", "news://"};
  for (std::string_view known : kKnown)
    if (StartsWithNoCase(address, known)) return std::string(address);
  return std::string(PrefixOf(type)) + std::string(address);
}

std::vector<LinkOpener> HyperlinkOpenOrder(TKvURLType type) {
  if (type == TKvURLType::urlHTTP) return {LinkOpener::DesktopHandler, LinkOpener::OpenerProgram};
  return {LinkOpener::DesktopHandler};
}

}  // namespace pelmora
