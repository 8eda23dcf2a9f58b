#pragma once
// Project settings whose value is one of a fixed list, shown as a drop-down
// list: the list positions and the values they store. The window keeps only
// the captions; which value a position means is decided here.

#include <optional>
#include <span>
#include <string_view>

#include "project/ProjectSettingsTable.h"

namespace pelmora {

// The stored values in list order; empty for a setting that is no choice.
// options/ftp/@protocol: "ftp", "ftps", "sftp".
std::span<const std::string_view> SettingChoices(Setting id);

// The list position of a stored value (compared without regard to letter
// case); nothing for a value the list does not hold, so that a window shows
// no entry rather than one that is not stored.
std::optional<int> ChoiceIndex(Setting id, std::string_view value);

// The value stored for a list position; empty outside the list.
std::string_view ChoiceValue(Setting id, int index);

}  // namespace pelmora
