#pragma once
// Project names: the characters a name can never hold, and the names that would
// not stay inside the data folder.

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// The characters dropped from a project name as it is typed.
inline constexpr std::string_view kForbiddenProjectNameChars = "\"*/:<>?\\|";

// The name with every forbidden character removed (NUL too, which no file
// system path can carry).
std::string RemoveForbiddenNameChars(std::string_view name);

// Why the name cannot be used as a project folder, or nothing when it can. A
// name made of dots only ("." and ".." among them) would name the data folder
// or one above it, so it is refused. The empty name is allowed: it stands for
// the folder "default".
std::optional<std::string> ProjectNameProblem(std::string_view name);

// The folder name of a project: the name, or "default" for the empty name.
std::string ProjectFolderName(std::string_view name);

}  // namespace pelmora
