/*
 * Tests the settings table and the ProjectSettings store built on it. Each row gives a document
 * path, a kind, and German and English defaults. ProjectSettings fills defaults for a UI language,
 * reads stored attributes leniently through SetFromDocument, and checks typed input through
 * SetFromUser, which returns a refusal only for bad input. DocumentForm gives the text to save,
 * and each real change is reported to one listener.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "project/ProjectSettings.h"

namespace pelmora {
namespace {

// Lookup by path must return the row itself, so every path is unique. Boolean defaults are spelt
// "yes" or "no". Only rows stored empty at their default may differ between languages; the sitemap
// file name is the one exception allowed here.
TEST(ProjectSettingsTable, EveryRowHasAPathAndMatchingDefaultsOfItsKind) {
  for (const SettingDef& def : SettingsTable()) {
    SCOPED_TRACE(std::string(def.path));
    EXPECT_EQ(FindSettingByPath(def.path), &def);
    if (def.kind == SettingKind::Boolean) {
      EXPECT_TRUE(def.germanDefault == "yes" || def.germanDefault == "no");
    }
    if (!def.emptyWhenDefault && def.id != Setting::SitemapFileName) {
      EXPECT_EQ(def.germanDefault, def.englishDefault) << "only texts stored empty may follow the language";
    }
  }
  EXPECT_EQ(FindSettingByPath("options/website/@nope"), nullptr);
}

TEST(ProjectSettings, DefaultsFollowTheInterfaceLanguage) {
  const ProjectSettings german(UiLanguage::German);
  const ProjectSettings english(UiLanguage::English);
  EXPECT_EQ(german.Text(Setting::SitemapTitle), "Andere Seiten");
  EXPECT_EQ(english.Text(Setting::SitemapTitle), "Other pages");
  EXPECT_EQ(german.Text(Setting::MetaDescriptionAlt),
            "%keyword%: Informationen \xFC"
            "ber das Thema \"%keyword%\"");
  EXPECT_EQ(german.Text(Setting::InsertTextBodyStart),
            "<h1>%keyword%</h1>\r\n<p>Die Originalseite zum Thema %keyword%:\r\n"
            "<a href=\"%template_url%\"><b>%template_title%</b></a></p>");
  EXPECT_EQ(german.Text(Setting::SitemapFileName), "seiten_andere.html");
  EXPECT_EQ(english.Text(Setting::SitemapFileName), "other_pages.html");
  // Fixed defaults are the same everywhere, the extension list included.
  EXPECT_EQ(english.Text(Setting::FilterFileExtensions), "htm;html;php;php3;php4;php5;phtml;asp;cgi;jsp");
  EXPECT_EQ(english.Text(Setting::WebsiteUrl), "http://");
  EXPECT_TRUE(english.Bool(Setting::MetaUseDublinCore));
  EXPECT_EQ(english.Int(Setting::FtpConnections), 5);
  EXPECT_EQ(UiLanguageFromId(3082), UiLanguage::German);
}

// Each case gives the stored attribute (nullopt when it is missing) and the text held afterwards.
// max_links "5" and "abc" fall back to 100, while "10" is kept. Separators are cut to ten
// characters and the country code to two. An empty boolean takes its default "yes"; "TRUE", "Y"
// and "1" read as yes and "maybe" as no. An empty sitemap title takes the German default.
TEST(ProjectSettings, ReadingRulesOfStoredValues) {
  struct Case {
    Setting id;
    std::optional<std::string> stored;
    std::string held;
  };
  const Case cases[] = {
      {Setting::SitemapMaxLinks, "5", "100"},
      {Setting::SitemapMaxLinks, "abc", "100"},
      {Setting::SitemapMaxLinks, "10", "10"},
      {Setting::FtpConnections, "x", "5"},
      {Setting::FtpConnections, "7", "7"},
      {Setting::FileNameSeparators, "", "_-+,"},
      {Setting::FileNameSeparators, "abcdefghijkl", "abcdefghij"},
      {Setting::CountryCode, "chx", "ch"},
      {Setting::LanguageCode, std::nullopt, "de"},
      {Setting::MetaUseDublinCore, "", "yes"},
      {Setting::MetaUseDublinCore, "TRUE", "yes"},
      {Setting::MetaUseDublinCore, "maybe", "no"},
      {Setting::NoXhtml, "Y", "yes"},
      {Setting::NoXhtml, "1", "yes"},
      {Setting::SitemapTitle, "", "Andere Seiten"},
      {Setting::WebsiteUrl, "http://example.com/", "http://example.com/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SettingDefOf(c.id).path) + " <- " + c.stored.value_or("(missing)"));
    ProjectSettings settings;
    if (c.stored) {
      settings.SetFromDocument(c.id, std::string_view(*c.stored), UiLanguage::German);
    } else {
      settings.SetFromDocument(c.id, std::nullopt, UiLanguage::German);
    }
    EXPECT_EQ(settings.Text(c.id), c.held);
  }
}

// DocumentForm writes "" for a default only in rows marked emptyWhenDefault. Other defaults, such
// as the sitemap file name and the FTP path "/", are written in full. Asked for English, the
// German title no longer matches that language's default, so it is written out.
TEST(ProjectSettings, DefaultsAreStoredEmptyOnlyWhereTheTableSaysSo) {
  ProjectSettings settings(UiLanguage::German);
  EXPECT_EQ(settings.DocumentForm(Setting::SitemapTitle, UiLanguage::German), "");
  EXPECT_EQ(settings.DocumentForm(Setting::FilterFileExtensions, UiLanguage::German), "");
  EXPECT_EQ(settings.DocumentForm(Setting::SitemapFileName, UiLanguage::German), "seiten_andere.html");
  EXPECT_EQ(settings.DocumentForm(Setting::FtpPath, UiLanguage::German), "/");
  // A German default is an ordinary text for a program running in English.
  EXPECT_EQ(settings.DocumentForm(Setting::SitemapTitle, UiLanguage::English), "Andere Seiten");
  settings.SetText(Setting::SitemapTitle, "Mehr");
  EXPECT_EQ(settings.DocumentForm(Setting::SitemapTitle, UiLanguage::German), "Mehr");
}

// Booleans accept "Yes" and "0" but refuse "perhaps". FtpConnections takes 10 but not 11, and
// SitemapMaxLinks refuses 9 and "12x". Accepted values are normalised: a slash is appended to the
// download URL and "usa" is cut to "us".
TEST(ProjectSettings, ValuesFromTheUserAreCheckedByKind) {
  ProjectSettings settings;
  EXPECT_FALSE(settings.SetFromUser(Setting::FtpPassiveMode, "Yes"));
  EXPECT_TRUE(settings.Bool(Setting::FtpPassiveMode));
  EXPECT_FALSE(settings.SetFromUser(Setting::FtpPassiveMode, "0"));
  EXPECT_FALSE(settings.Bool(Setting::FtpPassiveMode));
  EXPECT_TRUE(settings.SetFromUser(Setting::FtpPassiveMode, "perhaps"));

  EXPECT_FALSE(settings.SetFromUser(Setting::FtpConnections, "10"));
  EXPECT_EQ(settings.Int(Setting::FtpConnections), 10);
  EXPECT_TRUE(settings.SetFromUser(Setting::FtpConnections, "11"));
  EXPECT_TRUE(settings.SetFromUser(Setting::SitemapMaxLinks, "9"));
  EXPECT_TRUE(settings.SetFromUser(Setting::SitemapMaxLinks, "12x"));
  EXPECT_EQ(settings.Int(Setting::FtpConnections), 10) << "a refused value changes nothing";

  EXPECT_FALSE(settings.SetFromUser(Setting::WebsiteDownloadUrl, "http://mirror.example"));
  EXPECT_EQ(settings.Text(Setting::WebsiteDownloadUrl), "http://mirror.example/");
  EXPECT_FALSE(settings.SetFromUser(Setting::CountryCode, "usa"));
  EXPECT_EQ(settings.Text(Setting::CountryCode), "us");
}

// A missing protocol attribute reads as "ftp" and is written back empty. Each round first resets
// the value to "ftps", so a refused entry is seen to keep "ftps". Accepted input is lower-cased,
// and "" means "ftp".
TEST(ProjectSettings, FtpProtocolDefaultsToPlainFtpStoredEmpty) {
  ProjectSettings settings;
  settings.SetFromDocument(Setting::FtpProtocol, std::nullopt, UiLanguage::German);  // an older project
  EXPECT_EQ(settings.Text(Setting::FtpProtocol), "ftp");
  EXPECT_EQ(settings.DocumentForm(Setting::FtpProtocol, UiLanguage::German), "");

  struct Case {
    std::string_view typed;
    std::string_view kept;  // empty: refused
  };
  for (const Case& c : std::initializer_list<Case>{
           {"ftps", "ftps"}, {"SFTP", "sftp"}, {"ftp", "ftp"}, {"", "ftp"}, {"https", ""}, {"ftpes", ""}}) {
    settings.SetText(Setting::FtpProtocol, "ftps");
    const auto refused = settings.SetFromUser(Setting::FtpProtocol, c.typed);
    EXPECT_EQ(refused.has_value(), c.kept.empty()) << c.typed;
    EXPECT_EQ(settings.Text(Setting::FtpProtocol), c.kept.empty() ? "ftps" : c.kept) << c.typed;
  }
  settings.SetFromUser(Setting::FtpProtocol, "ftps");
  EXPECT_EQ(settings.DocumentForm(Setting::FtpProtocol, UiLanguage::German), "ftps");
}

// Worked example: 64 lower-case hex digits with a "sha256:" prefix are stored as "SHA256:"
// followed by 32 upper-case byte pairs joined by colons. A short digest is refused, and "" clears
// the fingerprint.
TEST(ProjectSettings, TrustedFingerprintIsKeptInItsCanonicalForm) {
  ProjectSettings settings;
  const std::string hex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
  EXPECT_FALSE(settings.SetFromUser(Setting::FtpTrustedFingerprint, "sha256:" + hex));
  EXPECT_EQ(settings.Text(Setting::FtpTrustedFingerprint),
            "SHA256:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
  EXPECT_TRUE(settings.SetFromUser(Setting::FtpTrustedFingerprint, "SHA256:abc"));
  EXPECT_FALSE(settings.SetFromUser(Setting::FtpTrustedFingerprint, ""));
  EXPECT_EQ(settings.Text(Setting::FtpTrustedFingerprint), "");
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// Each real change is announced once and in order; repeating "/www" adds nothing. A copy carries
// no listener, but assigning it back announces its one differing value while the live settings
// keep their listener. ResetToDefaults then announces exactly the five values changed above.
TEST(ProjectSettings, EveryChangedValueIsAnnouncedOnceAndCopiesDoNotAnnounce) {
  ProjectSettings settings(UiLanguage::German);
  std::vector<Setting> heard;
  settings.SetChangeListener([&](Setting id) { heard.push_back(id); });
  settings.SetText(Setting::FtpPath, "/www");
  settings.SetText(Setting::FtpPath, "/www");  // unchanged: nothing to reload
  settings.SetBool(Setting::FtpPassiveMode, !settings.Bool(Setting::FtpPassiveMode));
  settings.SetInt(Setting::FtpConnections, 7);
  EXPECT_FALSE(settings.SetFromUser(Setting::WebsiteDownloadUrl, "http://x.example/dir").has_value());
  settings.SetFromDocument(Setting::SitemapTitle, "Mehr", UiLanguage::German);
  EXPECT_EQ(heard, (std::vector<Setting>{Setting::FtpPath, Setting::FtpPassiveMode, Setting::FtpConnections,
                                         Setting::WebsiteDownloadUrl, Setting::SitemapTitle}));

  ProjectSettings copy = settings;
  copy.SetText(Setting::FtpPath, "/anders/");
  EXPECT_EQ(heard.size(), 5u) << "the copy has no listener";
  settings = copy;  // the live settings take the copy's values: each change is announced
  EXPECT_EQ(heard.back(), Setting::FtpPath);
  EXPECT_EQ(heard.size(), 6u);

  heard.clear();
  settings.ResetToDefaults(UiLanguage::German);
  EXPECT_EQ(heard.size(), 5u) << "every value that went back to its default";
}

}  // namespace
}  // namespace pelmora
