/*
 * Maps drop-down positions to stored setting values and back. Only FtpProtocol has a list; any
 * other setting gets an empty span, so ChoiceIndex returns nothing and ChoiceValue returns empty.
 */
#include "project/SettingChoices.h"

#include <array>

#include "formats/Cp1252.h"

namespace pelmora {
namespace {

constexpr std::array<std::string_view, 3> kFtpProtocols = {"ftp", "ftps", "sftp"};

}  // namespace

std::span<const std::string_view> SettingChoices(Setting id) {
  if (id == Setting::FtpProtocol) return kFtpProtocols;
  return {};
}

std::optional<int> ChoiceIndex(Setting id, std::string_view value) {
  const auto choices = SettingChoices(id);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Matching ignores letter case, so a stored "SFTP" selects position 2.
    if (SameTextNoCase(choices[i], value)) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string_view ChoiceValue(Setting id, int index) {
  const auto choices = SettingChoices(id);
  // A negative index or one past the end, such as 3 for the protocol, yields an empty value.
  if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return {};
  return choices[static_cast<std::size_t>(index)];
}

}  // namespace pelmora
