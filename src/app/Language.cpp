/*
 * Picks the program's language from a stored number or from the environment's locale, then finds a
 * translation module beside the executable or in the installed data folder. It also installs that
 * module's catalogue and names the help language folder. All four functions share one table that
 * ties each number to its abbreviation and locale.
 */
#include "app/Language.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "formats/Cp1252.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

struct KnownLanguage {
  int id;
  const char* abbreviation;
  const char* locale;  // language_TERRITORY, or the language alone as fallback
};

constexpr std::array<KnownLanguage, 12> kLanguages{{
    {1031, "DEU", "de_DE"},
    {2055, "DES", "de_CH"},
    {3079, "DEA", "de_AT"},
    {2057, "ENG", "en_GB"},
    {1033, "ENU", "en_US"},
    {1036, "FRA", "fr_FR"},
    {1040, "ITA", "it_IT"},
    {1034, "ESN", "es_ES"},
    {1043, "NLD", "nl_NL"},
    {1045, "PLK", "pl_PL"},
    {1029, "CSY", "cs_CZ"},
    {1049, "RUS", "ru_RU"},
}};

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string LanguageAbbreviation(int language) {
  for (const auto& known : kLanguages)
    if (known.id == language) return known.abbreviation;
  return {};
}

int SystemDefaultLanguage() {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // Cuts off the encoding and the modifier. "de_CH.UTF-8" becomes "de_CH" and gives 2055. "fr_BE"
  // has no exact entry and takes the first "fr" entry, 1036. "C" or an unset locale is too short
  // and stays German.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.size() < 2) return kLanguageGerman;
  for (const auto& known : kLanguages)
    if (locale == known.locale) return known.id;
  for (const auto& known : kLanguages)  // the language without its territory: the first entry of it
    if (std::string_view(known.locale).substr(0, 2) == locale.substr(0, 2)) return known.id;
  return kLanguageGerman;
}

LanguageChoice ChooseLanguage(int registryValue, int systemDefault, const std::filesystem::path& executable) {
  // A stored 0 means no choice was made, so the system default decides. German, or a number
  // outside the table, gets no module.
  const int wanted = registryValue != 0 ? registryValue : systemDefault;
  if (wanted == kLanguageGerman) return {};
  const std::string abbreviation = LanguageAbbreviation(wanted);
  if (abbreviation.empty()) return {};
  const std::filesystem::path installedData = executable.parent_path() / ".." / "share" / "pelmora";
  // The module is the executable's file with the abbreviation as extension, then with its first
  // two letters. So "pelmora" gives "pelmora.FRA", then "pelmora.FR", first in the executable's
  // folder, then in ../share/pelmora.
  for (const std::filesystem::path& folder : {executable.parent_path(), installedData}) {
    for (const std::string& extension : {abbreviation, abbreviation.substr(0, 2)}) {
      std::filesystem::path module = folder / executable.filename();
      module.replace_extension(extension);
      if (FileExists(module)) return {wanted, module.lexically_normal()};
    }
  }
  return {};
}

Result<void> InstallLanguageModule(const LanguageChoice& choice) {
  InstallTranslation(nullptr);
  // With no module, the call with nullptr above is all that happens. A catalogue that fails to
  // load returns its failure and installs nothing more.
  if (!choice.module) return {};
  Result<TranslationCatalogue> catalogue = LoadTranslationCatalogue(*choice.module);
  if (!catalogue) return catalogue.GetFailure();
  InstallTranslation(std::make_unique<const TranslationCatalogue>(std::move(catalogue).Value()));
  return {};
}

// Uses the first two letters of the locale, so 1040 gives "it"; a number outside the table gives
// "de".
std::string HelpLanguageCode(int language) {
  for (const auto& known : kLanguages)
    if (known.id == language) return LowerCase(std::string_view(known.locale).substr(0, 2));
  return "de";
}

}  // namespace pelmora
