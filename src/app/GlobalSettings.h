#pragma once
// The global settings in options.ini of the data folder. One table lists every
// key with its section, type, default and limits; it drives reading, writing
// and the command line's "settings get/set".
//
// The FTP proxy password is never written to the file: the file keeps a
// reference (key ftp_proxy_pwd_ref) to the secret in the keyring. A clear-text
// ftp_proxy_pwd found in an older file is still read, and moved into the
// keyring at the next save.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace pelmora {

class SecretStore;

enum class SettingType { Text, Boolean, Integer, Password };

enum class GlobalSetting : std::size_t {
  LastProject,
  IntroductionShow,
  HttpUserAgent,
  LogWriteFile,
  LogFileContents,
  LogPreserveDays,
  WinxpNoBgImage,
  SplashScreen,
  NoTreeviewTitles,
  HttpMaxPageMb,
  HttpStallSeconds,
  HttpMaxRedirects,
  UseHttpProxy,
  HttpProxyHost,
  HttpProxyPort,
  UseFtpProxy,
  FtpProxyType,
  FtpProxyHost,
  FtpProxyPort,
  FtpProxyUser,
  FtpProxyPwd,
  ResearchService0Url,
  ResearchService1Url,
  ResearchService2Url,
  ResearchService3Url,
  ResearchSearchUrl,
  ResearchSearchPhrase,
  DownloadMaxUrlLength,
  DownloadMaxUrlDepth,
  AuditNearDuplicatePercent,
  AuditKeywordShareMaxPercent,
  AuditPageSizeMaxKb,
  Count
};

struct GlobalSettingDef {
  GlobalSetting id;
  const char* section;
  const char* key;
  SettingType type;
  const char* defaultValue;  // as stored: booleans "1"/"0"
  long long minimum = 0;     // integers: the range "settings set" accepts
  long long maximum = 0;
  bool removeWhenDefault = false;  // the key is deleted instead of written
};

inline constexpr const char* kDefaultHttpUserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; de; rv:1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";
inline constexpr const char* kOptionsFileName = "options.ini";
inline constexpr const char* kFtpProxyPwdRefKey = "ftp_proxy_pwd_ref";

std::span<const GlobalSettingDef> GlobalSettingsTable();
const GlobalSettingDef& GlobalSettingDefOf(GlobalSetting id);
// Section and key compared without regard to letter case; nullptr if unknown.
const GlobalSettingDef* FindGlobalSetting(std::string_view section, std::string_view key);

// Normalises a value for the setting: booleans to "1"/"0" (by the INI rules),
// integers to decimal within their range. When the value does not fit, the
// failure says why (German, Windows-1252).
Result<std::string> NormaliseSettingValue(const GlobalSettingDef& def, std::string_view value);

class GlobalSettings {
 public:
  GlobalSettings();  // every setting at its default

  const std::string& Text(GlobalSetting id) const { return values_[Index(id)]; }
  bool Bool(GlobalSetting id) const;
  long long Int(GlobalSetting id) const;

  void SetText(GlobalSetting id, std::string value) { values_[Index(id)] = std::move(value); }
  void SetBool(GlobalSetting id, bool value) { SetText(id, value ? "1" : "0"); }
  void SetInt(GlobalSetting id, long long value) { SetText(id, std::to_string(value)); }

  // Reads every key of options.ini; the password is fetched from the keyring
  // when the file holds a reference. Read errors of the file propagate; a
  // keyring that cannot be reached leaves the password empty and says so in
  // warning.
  void Load(const std::filesystem::path& optionsFile, SecretStore& secrets, std::string* warning = nullptr);

  // Writes every key. The password goes to the keyring and the file gets its
  // reference; a clear-text value is removed from the file. When the keyring
  // cannot take it, nothing is written for the password (the file keeps what
  // it had) and SecretStoreError propagates after the other keys are written.
  void Save(const std::filesystem::path& optionsFile, SecretStore& secrets) const;

  // Writes one setting (the password through the keyring, as Save does).
  void SaveOne(const std::filesystem::path& optionsFile, SecretStore& secrets, GlobalSetting id) const;

 private:
  static std::size_t Index(GlobalSetting id) { return static_cast<std::size_t>(id); }
  std::array<std::string, static_cast<std::size_t>(GlobalSetting::Count)> values_;
  // The keyring reference the file held at Load (kept so a save replaces
  // that entry instead of leaving an orphan).
  mutable std::string passwordReference_;
};

}  // namespace pelmora
