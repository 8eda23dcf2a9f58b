#pragma once
// The user's folders as the XDG base directory rules give them. An
// environment variable counts only when it holds an absolute path; otherwise
// the default below the home folder applies. An empty path means the folder
// cannot be told (no usable home).

#include <filesystem>

namespace pelmora {

std::filesystem::path HomeFolder();       // $HOME, else the password database
std::filesystem::path XdgConfigHome();    // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path XdgDataHome();      // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path XdgRuntimeFolder(); // $XDG_RUNTIME_DIR, else XdgConfigHome()

}  // namespace pelmora
