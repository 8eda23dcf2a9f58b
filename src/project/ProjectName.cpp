/*
 * Checks whether a project name can serve as a folder name and strips the characters it may not
 * contain. The empty name maps to the folder "default".
 */
#include "project/ProjectName.h"

#include <algorithm>
#include "platform/Translation.h"

namespace pelmora {

std::string RemoveForbiddenNameChars(std::string_view name) {
  std::string result;
  result.reserve(name.size());
  for (char c : name) {
    // NUL is dropped as well as the listed characters.
    if (c == '\0' || kForbiddenProjectNameChars.find(c) != std::string_view::npos) continue;
    result += c;
  }
  return result;
}

std::optional<std::string> ProjectNameProblem(std::string_view name) {
  // A name made only of dots is refused before the character check.
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; })) {
    return Tr("Der Projektname \"") + std::string(name) +
           Tr("\" ist nicht zul\xE4ssig: Ein Name nur aus Punkten bezeichnet kein eigenes Projektverzeichnis.");
  }
  // Any character that removal would drop makes the name invalid.
  if (RemoveForbiddenNameChars(name) != name) {
    return Tr("Der Projektname \"") + std::string(name) +
           Tr("\" enth\xE4lt ung\xFCltige Zeichen: \\ / : * ? \" < > |");
  }
  return std::nullopt;
}

std::string ProjectFolderName(std::string_view name) { return name.empty() ? "default" : std::string(name); }

}  // namespace pelmora
