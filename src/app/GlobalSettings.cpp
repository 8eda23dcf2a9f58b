#include "app/GlobalSettings.h"

#include <charconv>

#include "formats/Cp1252.h"
#include "formats/KvIniFile.h"
#include "formats/Numbers.h"
#include "platform/SecretStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

using enum GlobalSetting;
using T = SettingType;

constexpr GlobalSettingDef kTable[] = {
    {LastProject, "last", "project", T::Text, ""},
    {IntroductionShow, "introduction", "show", T::Boolean, "1"},
    {HttpUserAgent, "global", "http_user_agent", T::Text, kDefaultHttpUserAgent, 0, 0, true},
    {LogWriteFile, "global", "log_write_file", T::Boolean, "1"},
    {LogFileContents, "global", "log_file_contents", T::Boolean, "0"},
    {LogPreserveDays, "global", "log_preserve_days", T::Integer, "30", 1, 90},
    {WinxpNoBgImage, "global", "winxp_no_bg_image", T::Boolean, "0"},
    {SplashScreen, "global", "splash_screen", T::Boolean, "0"},
    {NoTreeviewTitles, "global", "no_treeview_titles", T::Boolean, "0"},
    // Bounds of every HTTP request and of a page's redirects, far beyond what a
    // real site needs; they keep a broken or hostile server from filling the
    // memory or holding the download. Files that never changed them stay as they were.
    {HttpMaxPageMb, "global", "http_max_page_mb", T::Integer, "50", 1, 2047, true},
    {HttpStallSeconds, "global", "http_stall_seconds", T::Integer, "60", 1, 3600, true},
    {HttpMaxRedirects, "global", "http_max_redirects", T::Integer, "20", 0, 100, true},
    {UseHttpProxy, "proxy", "use_http_proxy", T::Boolean, "0"},
    {HttpProxyHost, "proxy", "http_proxy_host", T::Text, ""},
    {HttpProxyPort, "proxy", "http_proxy_port", T::Integer, "0", 0, 65535},
    {UseFtpProxy, "proxy", "use_ftp_proxy", T::Boolean, "0"},
    {FtpProxyType, "proxy", "ftp_proxy_type", T::Integer, "-1", -1, 4},
    {FtpProxyHost, "proxy", "ftp_proxy_host", T::Text, ""},
    {FtpProxyPort, "proxy", "ftp_proxy_port", T::Integer, "0", 0, 65535},
    {FtpProxyUser, "proxy", "ftp_proxy_user", T::Text, ""},
    {FtpProxyPwd, "proxy", "ftp_proxy_pwd", T::Password, ""},
    // Where the keyword research asks: the services and the search engine
    // are outside parties whose hosts change, so they are settings.
    {ResearchService0Url, "research", "service0_url", T::Text, "http://www.keyword-datenbank.de", 0, 0, true},
    {ResearchService1Url, "research", "service1_url", T::Text, "http://www.keywordsuche.de", 0, 0, true},
    {ResearchService2Url, "research", "service2_url", T::Text, "http://freekeywords.wordtracker.com", 0, 0, true},
    {ResearchService3Url, "research", "service3_url", T::Text, "http://inventory.overture.com", 0, 0, true},
    {ResearchSearchUrl, "research", "search_url", T::Text, "http://www.google.com", 0, 0, true},
    {ResearchSearchPhrase, "research", "search_phrase", T::Text, "</b> of about <b>", 0, 0, true},
    // The crawl's last guard against sites whose links make ever longer
    // addresses: no real page has an address this long or this deep.
    {DownloadMaxUrlLength, "download", "max_url_length", T::Integer, "2000", 100, 1000000, true},
    {DownloadMaxUrlDepth, "download", "max_url_depth", T::Integer, "50", 1, 10000, true},
    // The audit of the pages waiting for upload: when two doorway pages count
    // as near duplicates, and when a page's keyword share or size is flagged.
    {AuditNearDuplicatePercent, "audit", "near_duplicate_percent", T::Integer, "90", 50, 100, true},
    {AuditKeywordShareMaxPercent, "audit", "keyword_share_max_percent", T::Integer, "8", 1, 100, true},
    {AuditPageSizeMaxKb, "audit", "page_size_max_kb", T::Integer, "200", 1, 100000, true},
};
static_assert(std::size(kTable) == static_cast<std::size_t>(GlobalSetting::Count));

constexpr const char* kPasswordLabel = "Pelmora: FTP proxy password";

std::optional<long long> ParseDecimal(std::string_view text) { return ParseInteger<long long>(text); }

// The boolean rules of the INI store: a number is true unless 0, else the words.
std::optional<bool> ParseIniBool(std::string_view text) {
  if (auto number = ParseDecimal(text)) return *number != 0;
  for (const char* word : {"true", "yes", "y"})
    if (SameTextNoCase(text, word)) return true;
  for (const char* word : {"false", "no", "n"})
    if (SameTextNoCase(text, word)) return false;
  return std::nullopt;
}

void WriteSetting(TKvIniFile& ini, const GlobalSettingDef& def, const std::string& value) {
  const bool present = ini.ValueExists(def.section, def.key);
  if (def.removeWhenDefault && value == def.defaultValue) {
    if (present) ini.DeleteKey(def.section, def.key);
    return;
  }
  // Every write replaces the file on disk; a key that already holds the value is left alone.
  if (present && ini.ReadRawString(def.section, def.key, "") == value) return;
  ini.WriteString(def.section, def.key, value);
}

}  // namespace

std::span<const GlobalSettingDef> GlobalSettingsTable() { return kTable; }

const GlobalSettingDef& GlobalSettingDefOf(GlobalSetting id) { return kTable[static_cast<std::size_t>(id)]; }

const GlobalSettingDef* FindGlobalSetting(std::string_view section, std::string_view key) {
  for (const auto& def : kTable)
    if (SameTextNoCase(def.section, section) && SameTextNoCase(def.key, key)) return &def;
  return nullptr;
}

Result<std::string> NormaliseSettingValue(const GlobalSettingDef& def, std::string_view value) {
  auto fail = [](std::string message) { return Failure{std::move(message)}; };
  if (value.find_first_of("\r\n") != std::string_view::npos)
    return fail(Tr("Der Wert darf keinen Zeilenumbruch enthalten."));
  switch (def.type) {
    case SettingType::Boolean: {
      const auto flag = ParseIniBool(value);
      if (!flag) return fail("\"" + std::string(value) + Tr("\" ist kein Wahrheitswert (1/0, yes/no, true/false)."));
      return std::string(*flag ? "1" : "0");
    }
    case SettingType::Integer: {
      const auto number = ParseDecimal(value);
      if (!number) return fail("\"" + std::string(value) + Tr("\" ist keine ganze Zahl."));
      if (*number < def.minimum || *number > def.maximum)
        return fail(Tr("Der Wert muss zwischen ") + std::to_string(def.minimum) + Tr(" und ") +
                    std::to_string(def.maximum) + Tr(" liegen."));
      return std::to_string(*number);
    }
    case SettingType::Text:
    case SettingType::Password: return std::string(value);
  }
  return std::string(value);
}

GlobalSettings::GlobalSettings() {
  for (const auto& def : kTable) values_[Index(def.id)] = def.defaultValue;
}

bool GlobalSettings::Bool(GlobalSetting id) const { return Text(id) != "0" && !Text(id).empty(); }

long long GlobalSettings::Int(GlobalSetting id) const {
  return ParseDecimal(Text(id)).value_or(ParseDecimal(GlobalSettingDefOf(id).defaultValue).value_or(0));
}

void GlobalSettings::Load(const std::filesystem::path& optionsFile, SecretStore& secrets, std::string* warning) {
  TKvIniFile ini(optionsFile);
  for (const auto& def : kTable) {
    std::string& value = values_[Index(def.id)];
    switch (def.type) {
      case SettingType::Text: value = ini.ReadString(def.section, def.key, def.defaultValue); break;
      case SettingType::Boolean:
        value = ini.ReadBool(def.section, def.key, std::string_view(def.defaultValue) == "1") ? "1" : "0";
        break;
      case SettingType::Integer:
        value = std::to_string(
            ini.ReadInteger(def.section, def.key, static_cast<int>(*ParseDecimal(def.defaultValue))));
        break;
      case SettingType::Password: {
        passwordReference_ = ini.ReadString(def.section, kFtpProxyPwdRefKey, "");
        if (!IsSecretReference(passwordReference_)) passwordReference_.clear();
        // A clear-text password of an older file still counts; the next save
        // moves it into the keyring.
        value = ini.ReadString(def.section, def.key, "");
        if (value.empty() && !passwordReference_.empty()) {
          try {
            value = Utf8ToCp1252(secrets.Lookup(passwordReference_).value_or(""));
          } catch (const SecretStoreError& error) {
            if (warning) *warning = error.what();
          }
        }
        break;
      }
    }
  }
}

void GlobalSettings::SaveOne(const std::filesystem::path& optionsFile, SecretStore& secrets, GlobalSetting id) const {
  const GlobalSettingDef& def = GlobalSettingDefOf(id);
  TKvIniFile ini(optionsFile);
  if (def.type != SettingType::Password) {
    WriteSetting(ini, def, Text(id));
    return;
  }
  const std::string& password = Text(id);
  if (password.empty()) {
    if (!passwordReference_.empty()) {
      try {
        secrets.Remove(passwordReference_);
      } catch (const SecretStoreError&) {
        // An unreachable keyring keeps an unused entry; the file no longer names it.
      }
      ini.DeleteKey(def.section, kFtpProxyPwdRefKey);
      passwordReference_.clear();
    }
    if (ini.ValueExists(def.section, def.key)) ini.DeleteKey(def.section, def.key);
    return;
  }
  const std::string reference = passwordReference_.empty() ? NewSecretReference() : passwordReference_;
  secrets.Store(reference, kPasswordLabel, Cp1252ToUtf8(password));  // throws: nothing written in clear
  ini.WriteString(def.section, kFtpProxyPwdRefKey, reference);
  if (ini.ValueExists(def.section, def.key)) ini.DeleteKey(def.section, def.key);
  passwordReference_ = reference;
}

void GlobalSettings::Save(const std::filesystem::path& optionsFile, SecretStore& secrets) const {
  // The password last, so that a keyring failure still leaves every other key written.
  for (const auto& def : kTable)
    if (def.type != SettingType::Password) SaveOne(optionsFile, secrets, def.id);
  SaveOne(optionsFile, secrets, GlobalSetting::FtpProxyPwd);
}

}  // namespace pelmora
