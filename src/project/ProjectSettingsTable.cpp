/*
 * Holds the constant table that the project code reads for every setting: its document path, kind,
 * German and English defaults, whether it is stored empty at its default, and its length and range
 * limits. Three constexpr helpers build most rows. A compile-time check requires row i to carry
 * the Setting whose value is i, so a lookup by id is plain indexing. The free functions answer
 * queries against the table (by id, by path, default per language), split a path at its attribute
 * marker, and supply two language texts needed beyond the table.
 */
#include "project/ProjectSettingsTable.h"

#include <array>
#include <limits>

namespace pelmora {
namespace {

// These two values fill minValue and maxValue in rows that set no range; as the int extremes they
// exclude no int value.
constexpr int kNoMin = std::numeric_limits<int>::min();
constexpr int kNoMax = std::numeric_limits<int>::max();

using K = SettingKind;
using S = Setting;

// Default for the extension filter, the same in both languages, with a semicolon between the
// extensions.
constexpr std::string_view kFileExtensions = "htm;html;php;php3;php4;php5;phtml;asp;cgi;jsp";

// The percent-delimited words such as %url% and %no% are placeholders that nothing in this file
// fills; each German and English pair below carries the same placeholders, so only the wording
// differs between languages.
constexpr std::string_view kLinkHtmlDe =
    "<div align=\"center\"><a href=\"%url%\" title=\"Sitemap %no%\" style=\"color:gray\">"
    "Suchmaschinen-Sitemap %no%</a></div>";
constexpr std::string_view kLinkHtmlEn =
    "<div align=\"center\"><a href=\"%url%\" title=\"Sitemap %no%\" style=\"color:gray\">"
    "Search engine sitemap %no%</a></div>";

// Lines inside these texts end in CR LF, and the German and English versions keep the same line
// structure.
constexpr std::string_view kBodyStartDe =
    "<h1>%keyword%</h1>\r\n"
    "<p>Die Originalseite zum Thema %keyword%:\r\n"
    "<a href=\"%template_url%\"><b>%template_title%</b></a></p>";
constexpr std::string_view kBodyStartEn =
    "<h1>%keyword%</h1>\r\n"
    "<p>The original page on %keyword%:\r\n"
    "<a href=\"%template_url%\"><b>%template_title%</b></a></p>";

constexpr std::string_view kBodyEndDe =
    "<p>Ende der Informationsseite &uuml;ber %keyword%<br />\r\n"
    "%mistakes%<br />\r\n"
    "<a href=\"%project_url%\" title=\"Gehe zu %project_name%\">%project_name% Home</a><br />\r\n"
    "%link_extern%<br />\r\n"
    "%link_intern%</p>";
constexpr std::string_view kBodyEndEn =
    "<p>End of the information page about %keyword%<br />\r\n"
    "%mistakes%<br />\r\n"
    "<a href=\"%project_url%\" title=\"Go to %project_name%\">%project_name% Home</a><br />\r\n"
    "%link_extern%<br />\r\n"
    "%link_intern%</p>";

// Fixed default: the same text in every language.
constexpr SettingDef Fixed(S id, std::string_view path, K kind, std::string_view def,
                           std::size_t maxLength = 0, int minValue = kNoMin, int maxValue = kNoMax) {
  // Both language columns get def and emptyWhenDefault is false, so the document stores the value
  // even while it equals the default; a maxLength of 0 means no length limit.
  return SettingDef{id, path, kind, def, def, false, maxLength, minValue, maxValue, false};
}
// A later addition, written only once it differs from its default.
constexpr SettingDef Addition(S id, std::string_view path, K kind, std::string_view def) {
  // Starts from a Fixed row and only sets absentWhenDefault, so an Addition row can have neither a
  // length limit nor a range.
  SettingDef result = Fixed(id, path, kind, def);
  result.absentWhenDefault = true;
  return result;
}
// Language-dependent default stored empty while it is in effect.
constexpr SettingDef Localized(S id, std::string_view path, K kind, std::string_view de, std::string_view en,
                               std::size_t maxLength = 0) {
  // emptyWhenDefault is true and no range is set; only maxLength can be given, as CountryCode and
  // LanguageCode do with 2.
  return SettingDef{id, path, kind, de, en, true, maxLength, kNoMin, kNoMax, false};
}

// The rows must follow the Setting enumeration: a new row needs its enumerator at the same
// position, before Count. Integer rows carry their user range, for example SitemapMaxLinks
// defaults to 100 within 10 to 995 and FtpConnections to 5 within 1 to 10. The rows written in
// full for FtpProtocol and FtpTrustedFingerprint set their last field, absentWhenDefault, to true,
// as Addition does.
constexpr std::array<SettingDef, kSettingCount> kTable = {{
    Fixed(S::WebsiteUrl, "options/website/@url", K::Text, "http://"),
    Fixed(S::WebsiteSourceFolder, "options/website/@hd_src_dir", K::Text, ""),
    Fixed(S::WebsiteDownloadUrl, "options/website/@url_download", K::Text, ""),
    Fixed(S::WebsiteIndexFile, "options/website/@index", K::Text, "index.html"),
    Fixed(S::NoXhtml, "options/website/@no_xhtml", K::Boolean, "no"),
    Fixed(S::NoDoorwayIdentifier, "options/website/@no_dw_identifier", K::Boolean, "no"),
    // The extension list is stored empty when default, but its default is the same in every language.
    SettingDef{S::FilterFileExtensions, "options/website/filter/fileext", K::Text, kFileExtensions,
               kFileExtensions, true, 0, kNoMin, kNoMax, false},
    Fixed(S::FilterDirectories, "options/website/filter/directories", K::CDataText, ""),
    Fixed(S::FilterParameters, "options/website/filter/parameters", K::Text, ""),
    Fixed(S::FilterAllowParameters, "options/website/filter/parameters/@allow", K::Boolean, "no"),
    Fixed(S::LocalIndexFile, "options/local/@index", K::Text, "index.html"),
    Fixed(S::LocalFileExtension, "options/local/@fileext", K::Text, "html"),
    Fixed(S::FileNameSeparators, "options/doorway_options/filename/@word_sep_char", K::Text, "_-+,", 10),
    Localized(S::SitemapTitle, "options/doorway_options/sitemap/@title", K::Text, "Andere Seiten",
              "Other pages"),
    SettingDef{S::SitemapFileName, "options/doorway_options/sitemap/@rel_url", K::Text, "seiten_andere.html",
               "other_pages.html", false, 0, kNoMin, kNoMax, false},
    Fixed(S::SitemapMaxLinks, "options/doorway_options/sitemap/@max_links", K::Integer, "100", 0, 10, 995),
    Localized(S::SitemapLinkHtml, "options/doorway_options/sitemap/html_link", K::CDataText, kLinkHtmlDe,
              kLinkHtmlEn),
    Fixed(S::SitemapOneLink, "options/doorway_options/sitemap/html_link/@one_link", K::Boolean, "no"),
    Fixed(S::PixelGraphicFileName, "options/doorway_options/img/@rel_url", K::Text, "img/dw_pixel.gif"),
    Fixed(S::StylesheetFileName, "options/doorway_options/css/@rel_url", K::Text, "dw_style.css"),
    Fixed(S::HiddenLinkOnlyInIndex, "options/doorway_options/hidden_link/@only_in_index", K::Boolean, "no"),
    Fixed(S::DoorwayFileExtension, "options/doorway_options/doorway_pages/main/@fileext", K::Text, "html"),
    Fixed(S::DoorwayUseDefaultPage, "options/doorway_options/doorway_pages/main/@use_default_page",
          K::Boolean, "no"),
    Localized(S::DoorwayTitle, "options/doorway_options/doorway_pages/title", K::Text, "%keyword%",
              "%keyword%"),
    Localized(S::MetaKeywords, "options/doorway_options/doorway_pages/meta/@keywords", K::Text,
              "%keyword% Info, Thema: %keyword%", "%keyword% info, topic: %keyword%"),
    Localized(S::MetaDescription, "options/doorway_options/doorway_pages/meta/@description", K::Text,
              "%keyword%: %d", "%keyword%: %d"),
    Localized(S::MetaDescriptionAlt, "options/doorway_options/doorway_pages/meta/@description_alt", K::Text,
              "%keyword%: Informationen \xFC"
              "ber das Thema \"%keyword%\"",
              "%keyword%: Information about the topic \"%keyword%\""),
    Fixed(S::MetaUseDublinCore, "options/doorway_options/doorway_pages/meta/@use_dublin_core", K::Boolean,
          "yes"),
    Localized(S::MetaDcSubject, "options/doorway_options/doorway_pages/meta/@dc_subject", K::Text,
              "Info \xFC"
              "ber %keyword%",
              "Info about %keyword%"),
    Localized(S::MetaDcRelation, "options/doorway_options/doorway_pages/meta/@dc_relation", K::Text,
              "Unterseite: %keyword%", "Subpage: %keyword%"),
    Fixed(S::InsertTextUse, "options/doorway_options/doorway_pages/insert_text/@use", K::Boolean, "yes"),
    Localized(S::InsertTextBodyStart, "options/doorway_options/doorway_pages/insert_text/bodystart",
              K::CDataText, kBodyStartDe, kBodyStartEn),
    Localized(S::InsertTextBodyEnd, "options/doorway_options/doorway_pages/insert_text/bodyend", K::CDataText,
              kBodyEndDe, kBodyEndEn),
    Fixed(S::ImgAltAddTransparent, "options/doorway_options/doorway_pages/img_alt/@add_transparent",
          K::Boolean, "yes"),
    Fixed(S::ImgAltUse, "options/doorway_options/doorway_pages/img_alt/@use", K::Boolean, "yes"),
    Localized(S::ImgAltReplace, "options/doorway_options/doorway_pages/img_alt/@replace", K::Text,
              "%d (Thema: %keyword%)", "%d (topic: %keyword%)"),
    Localized(S::ImgAltDefault, "options/doorway_options/doorway_pages/img_alt/@default", K::Text,
              "Thema: %keyword% [%n]", "Topic: %keyword% [%n]"),
    Localized(S::CharEncoding, "options/doorway_options/doorway_pages/localized/@char_encoding", K::Text,
              "ISO-8859-1", "ISO-8859-1"),
    Localized(S::CountryCode, "options/doorway_options/doorway_pages/localized/@country_code", K::Text, "de",
              "gb", 2),
    Localized(S::LanguageCode, "options/doorway_options/doorway_pages/localized/@language_code", K::Text,
              "de", "en", 2),
    Fixed(S::FtpHost, "options/ftp/@host", K::Text, ""),
    Fixed(S::FtpPath, "options/ftp/@path", K::Text, "/"),
    Fixed(S::FtpUser, "options/ftp/@user", K::Text, ""),
    Fixed(S::FtpPassword, "options/ftp/@password", K::Text, ""),
    Fixed(S::FtpPasswordSave, "options/ftp/@password_save", K::Boolean, "no"),
    Fixed(S::FtpPassiveMode, "options/ftp/@passive_mode", K::Boolean, "no"),
    Fixed(S::FtpConnections, "options/ftp/@connections", K::Integer, "5", 0, 1, 10),
    // "ftp", "ftps" or "sftp"; plain FTP is stored empty, so older projects read as it.
    SettingDef{S::FtpProtocol, "options/ftp/@protocol", K::Text, "ftp", "ftp", true, 0, kNoMin, kNoMax, true},
    // The one server certificate the user trusts although it does not verify ("SHA256:AB:...").
    SettingDef{S::FtpTrustedFingerprint, "options/ftp/@trusted_fingerprint", K::Text, "", "", false, 0, kNoMin,
               kNoMax, true},
    // The XML sitemap for search engines, beside the HTML sitemap; off unless asked for.
    Addition(S::XmlSitemapUse, "options/doorway_options/xml_sitemap/@use", K::Boolean, "no"),
    Addition(S::XmlSitemapFileName, "options/doorway_options/xml_sitemap/@rel_url", K::Text, "sitemap.xml"),
}};

// Compares each row's id with its position, for example FtpHost must sit at index 40. If a row is
// left out, the array's trailing elements are value-initialized with id 0, which fails this check
// at their index, so a missing row is caught as well.
constexpr bool TableIsInIdOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<std::size_t>(kTable[i].id) != i) return false;
  }
  return true;
}
// Failing at compile time matters because SettingDefOf indexes without searching and would
// otherwise return another setting's row.
static_assert(TableIsInIdOrder(), "settings table rows must follow the Setting enumeration");

}  // namespace

// Only the English identifier 2057 selects English; 1031, 0 or any other number gives German.
UiLanguage UiLanguageFromId(int languageId) {
  return languageId == static_cast<int>(UiLanguage::English) ? UiLanguage::English : UiLanguage::German;
}

// The span views the static table, so it stays valid for the whole run.
std::span<const SettingDef> SettingsTable() { return kTable; }

// Direct indexing relies on the order check above; id must be a real setting below Setting::Count.
const SettingDef& SettingDefOf(Setting id) { return kTable[static_cast<std::size_t>(id)]; }

// Linear search that compares whole path strings and returns null for an unknown path.
const SettingDef* FindSettingByPath(std::string_view path) {
  for (const SettingDef& def : kTable) {
    if (def.path == path) return &def;
  }
  return nullptr;
}

// Any language other than English reads the German column; Fixed rows hold the same text in both.
std::string_view DefaultValue(const SettingDef& def, UiLanguage language) {
  return language == UiLanguage::English ? def.englishDefault : def.germanDefault;
}

// Splits at the first "/@": "options/ftp/@host" gives elementPath "options/ftp" and attribute
// "host". A path without it, such as "options/website/filter/fileext", becomes the element path
// alone, and the empty attribute marks element text.
SettingPath SplitSettingPath(std::string_view path) {
  SettingPath result;
  const std::size_t at = path.find("/@");
  if (at == std::string_view::npos) {
    result.elementPath = std::string(path);
  } else {
    result.elementPath = std::string(path.substr(0, at));
    result.attribute = std::string(path.substr(at + 2));
  }
  return result;
}

// As in DefaultValue, every language but English gets the German text.
std::string_view AlternativeSitemapFileName(UiLanguage language) {
  return language == UiLanguage::English ? "sitemap_alternative.html" : "sitemap_alternativ.html";
}

std::string_view PageIndexRootText(UiLanguage language) {
  return language == UiLanguage::English ? "Root folder" : "Wurzelverzeichnis";
}

}  // namespace pelmora
