#pragma once
// The settings of a project document as data: one row per setting, with its
// document path below the root element, its value form, its defaults per
// interface language and its limits. Opening, committing, the defaults of a new
// project and the command line's set/get are all driven by this one table.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// Interface languages with texts of their own. Every other identifier falls
// back to German, the built-in language.
enum class UiLanguage { German = 1031, English = 2057 };
UiLanguage UiLanguageFromId(int languageId);

// How a setting's value is stored.
enum class SettingKind {
  Text,       // escaped text (attribute value or element text)
  CDataText,  // element text written as a CDATA section
  Boolean,    // "yes" / "no"
  Integer,    // decimal
};

// Stable identifiers of the settings, in table order (the order the commit
// step writes them, which fixes element and attribute order in new documents).
enum class Setting : std::size_t {
  WebsiteUrl,
  WebsiteSourceFolder,
  WebsiteDownloadUrl,
  WebsiteIndexFile,
  NoXhtml,
  NoDoorwayIdentifier,
  FilterFileExtensions,
  FilterDirectories,
  FilterParameters,
  FilterAllowParameters,
  LocalIndexFile,
  LocalFileExtension,
  FileNameSeparators,
  SitemapTitle,
  SitemapFileName,
  SitemapMaxLinks,
  SitemapLinkHtml,
  SitemapOneLink,
  PixelGraphicFileName,
  StylesheetFileName,
  HiddenLinkOnlyInIndex,
  DoorwayFileExtension,
  DoorwayUseDefaultPage,
  DoorwayTitle,
  MetaKeywords,
  MetaDescription,
  MetaDescriptionAlt,
  MetaUseDublinCore,
  MetaDcSubject,
  MetaDcRelation,
  InsertTextUse,
  InsertTextBodyStart,
  InsertTextBodyEnd,
  ImgAltAddTransparent,
  ImgAltUse,
  ImgAltReplace,
  ImgAltDefault,
  CharEncoding,
  CountryCode,
  LanguageCode,
  FtpHost,
  FtpPath,
  FtpUser,
  FtpPassword,
  FtpPasswordSave,
  FtpPassiveMode,
  FtpConnections,
  FtpProtocol,
  FtpTrustedFingerprint,
  XmlSitemapUse,
  XmlSitemapFileName,
  Count
};
inline constexpr std::size_t kSettingCount = static_cast<std::size_t>(Setting::Count);

struct SettingDef {
  Setting id;
  std::string_view path;  // below the root, "/" between elements, "@" before an attribute
  SettingKind kind;
  std::string_view germanDefault;
  std::string_view englishDefault;  // equal to the German one where the default is fixed
  bool emptyWhenDefault;            // stored as empty text while it equals the language default
  std::size_t maxLength;            // characters kept when read and written; 0: no limit
  int minValue;                     // integers: range accepted from the user
  int maxValue;
  // Not written while it has its default and the document has no value for
  // it: later additions leave the documents of projects that do not use them
  // as they were.
  bool absentWhenDefault = false;
};

std::span<const SettingDef> SettingsTable();
const SettingDef& SettingDefOf(Setting id);
const SettingDef* FindSettingByPath(std::string_view path);
std::string_view DefaultValue(const SettingDef& def, UiLanguage language);

// A document path split into its element names and an optional attribute:
// "options/website/@url" gives {"options/website", "url"}.
struct SettingPath {
  std::string elementPath;
  std::string attribute;  // empty: the setting is the element's text
};
SettingPath SplitSettingPath(std::string_view path);

// Texts of the interface language that the project store needs beyond the table.
std::string_view AlternativeSitemapFileName(UiLanguage language);
std::string_view PageIndexRootText(UiLanguage language);

}  // namespace pelmora
