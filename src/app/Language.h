#pragma once
// The choice of the interface language. German (1031) is built in; any other
// language needs its module next to the executable, named like the executable
// with the language's three-letter abbreviation as extension ("ENG" for 2057),
// or with its first two letters ("EN"). On Linux the executable has no
// extension, so the module of "pelmora" is "pelmora.ENG". An installed program
// keeps it in its data folder instead, ../share/pelmora/ from the executable.
// Without a module the interface is German. The module is a catalogue of
// translations keyed by the German texts (doc/language-module.md).

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Result.h"

namespace pelmora {

inline constexpr int kLanguageGerman = 1031;
inline constexpr int kLanguageEnglish = 2057;
inline constexpr const char* kRegistryKey = "Software\\Kelvane\\Quarnel\\1.0";

struct LanguageChoice {
  int language = kLanguageGerman;
  std::optional<std::filesystem::path> module;  // to be loaded; none for German
};

// The three-letter abbreviation of a language identifier ("DEU", "ENG",
// "ENU", ...); empty when unknown.
std::string LanguageAbbreviation(int language);

// The language identifier of the system's default language, from LC_ALL,
// LC_MESSAGES or LANG ("de_DE.UTF-8" gives 1031); 1031 when none is set.
int SystemDefaultLanguage();

// registryValue 0 means the system's default language.
LanguageChoice ChooseLanguage(int registryValue, int systemDefault, const std::filesystem::path& executable);

// Loads the chosen module and installs it as the catalogue of Tr; for German
// it takes back any catalogue installed before. On failure nothing is installed and the reason is
// returned: the program then runs in German.
Result<void> InstallLanguageModule(const LanguageChoice& choice);

// The help file's language code: "de" for German, "en" for English.
std::string HelpLanguageCode(int language);

}  // namespace pelmora
