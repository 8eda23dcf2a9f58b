/*
 * Tests GlobalSettings, the program-wide options kept in options.ini. It covers the defaults for a
 * missing file, the reading of older files, and saving, which drops keys equal to their default
 * and keeps comment lines. The FTP proxy password is kept out of the file: Save puts it into the
 * secret store, and Load reads it back through that store. NormaliseSettingValue is checked for
 * each setting type and range. ApplyHttpLimits, ApplyHttpProxy and ApplyFtpProxy are checked as
 * they turn the stored values into client settings.
 */
#include "app/GlobalSettings.h"

#include <gtest/gtest.h>

#include "app/ApplyProxy.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "platform/SecretStore.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
using enum GlobalSetting;

class GlobalSettingsTest : public ::testing::Test {
 protected:
  TempFolder temp;
  MemorySecretStore secrets;
  // Only a path; most tests start without the file.
  std::filesystem::path file = temp / "options.ini";
};

TEST_F(GlobalSettingsTest, MissingFileGivesTheDefaults) {
  GlobalSettings settings;
  // On a missing file Load keeps every default, and the last check shows that it creates no file.
  settings.Load(file, secrets);
  EXPECT_EQ(settings.Text(HttpUserAgent), kDefaultHttpUserAgent);
  EXPECT_TRUE(settings.Bool(IntroductionShow));
  EXPECT_TRUE(settings.Bool(LogWriteFile));
  EXPECT_FALSE(settings.Bool(SplashScreen));
  EXPECT_EQ(settings.Int(LogPreserveDays), 30);
  EXPECT_EQ(settings.Int(FtpProxyType), -1);
  EXPECT_EQ(settings.Text(FtpProxyPwd), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// An options.ini as older versions wrote it: words for booleans, odd case,
// quotes, and the proxy password in clear text.
TEST_F(GlobalSettingsTest, OldFileIsReadAndItsClearPasswordMovesIntoTheKeyringAtTheNextSave) {
  // The section name is matched regardless of case, and booleans may be words such as no and yes;
  // the quoted user agent equals the default once unquoted, so Save removes it.
  WriteFile(file,
            "[Global]\r\nLog_Write_File=no\r\nlog_preserve_days=7\r\nsplash_screen=yes\r\n"
            "http_user_agent=\"Mozilla/5.0 (Windows; U; Windows NT 5.1; de; rv:1.8.1.6) Gecko/20070725 "
            "Firefox/2.0.0.6\"\r\n"
            "[proxy]\r\nuse_ftp_proxy=1\r\nftp_proxy_type=2\r\nftp_proxy_user=me\r\nftp_proxy_pwd=g\xE9heim\r\n"
            "; kept comment\r\n");
  GlobalSettings settings;
  settings.Load(file, secrets);
  EXPECT_FALSE(settings.Bool(LogWriteFile));
  EXPECT_TRUE(settings.Bool(SplashScreen));
  EXPECT_EQ(settings.Int(LogPreserveDays), 7);
  EXPECT_EQ(settings.Text(FtpProxyPwd), "g\xE9heim");

  // Save writes booleans as 0 or 1 under lower-case keys and moves the clear-text password into
  // one secret store entry, leaving neither the key nor the password in the file.
  settings.Save(file, secrets);
  const std::string saved = ReadFile(file);
  EXPECT_EQ(saved.find("ftp_proxy_pwd="), std::string::npos) << saved;
  EXPECT_EQ(saved.find("heim"), std::string::npos);
  EXPECT_EQ(saved.find("http_user_agent"), std::string::npos);  // equals the default: removed
  EXPECT_NE(saved.find("; kept comment"), std::string::npos);
  EXPECT_NE(saved.find("log_write_file=0\r\n"), std::string::npos);
  ASSERT_EQ(secrets.Count(), 1u);

  GlobalSettings again;
  again.Load(file, secrets);
  EXPECT_EQ(again.Text(FtpProxyPwd), "g\xE9heim");
  // A changed password replaces the existing entry rather than adding one; an empty password
  // deletes the entry and the reference key from the file.
  again.SetText(FtpProxyPwd, "neu");
  again.Save(file, secrets);
  EXPECT_EQ(secrets.Count(), 1u);  // the same keyring entry is replaced
  again.SetText(FtpProxyPwd, "");
  again.Save(file, secrets);
  EXPECT_EQ(secrets.Count(), 0u);
  EXPECT_EQ(ReadFile(file).find(kFtpProxyPwdRefKey), std::string::npos);
}

TEST_F(GlobalSettingsTest, WithoutKeyringNothingIsWrittenInClear) {
  WriteFile(file, "[proxy]\r\nftp_proxy_user=me\r\n");
  // With the store unavailable, Save writes the other keys, leaves the password out of the file
  // and then throws SecretStoreError.
  secrets.SetAvailable(false);
  GlobalSettings settings;
  settings.Load(file, secrets);
  settings.SetText(FtpProxyPwd, "secret");
  settings.SetInt(LogPreserveDays, 12);
  EXPECT_THROW(settings.Save(file, secrets), SecretStoreError);
  const std::string saved = ReadFile(file);
  EXPECT_EQ(saved.find("secret"), std::string::npos);
  EXPECT_NE(saved.find("log_preserve_days=12"), std::string::npos);  // the other keys are saved
}

TEST_F(GlobalSettingsTest, UnreachableKeyringOnLoadLeavesThePasswordEmptyWithAWarning) {
  GlobalSettings settings;
  settings.SetText(FtpProxyPwd, "pw");
  settings.Save(file, secrets);
  secrets.SetAvailable(false);
  GlobalSettings loaded;
  std::string warning;
  // With an unavailable store, Load gives an empty password and fills the optional warning text
  // instead of throwing.
  loaded.Load(file, secrets, &warning);
  EXPECT_EQ(loaded.Text(FtpProxyPwd), "");
  EXPECT_FALSE(warning.empty());
}

TEST_F(GlobalSettingsTest, UserAgentOtherThanTheDefaultIsKept) {
  GlobalSettings settings;
  settings.SetText(HttpUserAgent, "Pelmora");
  settings.Save(file, secrets);
  EXPECT_NE(ReadFile(file).find("http_user_agent=Pelmora\r\n"), std::string::npos);
}

// The three HTTP limits default to 50 MB, 60 seconds and 20 redirects and stay out of the file
// while unchanged.
TEST_F(GlobalSettingsTest, HttpLimitsStayOutOfTheFileUntilChangedAndReachTheClient) {
  GlobalSettings settings;
  EXPECT_EQ(settings.Int(HttpMaxPageMb), 50);
  EXPECT_EQ(settings.Int(HttpStallSeconds), 60);
  EXPECT_EQ(settings.Int(HttpMaxRedirects), 20);
  settings.Save(file, secrets);
  EXPECT_EQ(ReadFile(file).find("http_max"), std::string::npos);
  EXPECT_EQ(ReadFile(file).find("http_stall"), std::string::npos);

  settings.SetInt(HttpMaxPageMb, 2);
  settings.SetInt(HttpStallSeconds, 5);
  settings.Save(file, secrets);
  GlobalSettings reread;
  reread.Load(file, secrets);
  EXPECT_EQ(reread.Int(HttpMaxPageMb), 2);
  EXPECT_EQ(reread.Int(HttpStallSeconds), 5);

  HttpClient client;
  // ApplyHttpLimits converts units: 2 MB becomes 2 * 1024 * 1024 bytes and 5 seconds become 5000
  // ms.
  ApplyHttpLimits(reread, client);
  EXPECT_EQ(client.MaxBodyBytes(), 2 * 1024 * 1024);
  EXPECT_EQ(client.StallTimeoutMs(), 5000);
}

// Each case passes one raw text to NormaliseSettingValue; an expected value is the normalised
// text, and no value means an error with a non-empty message.
TEST(NormaliseSettingValue, FollowsTypeAndRange) {
  struct Case {
    GlobalSetting id;
    const char* input;
    std::optional<std::string> expected;
  };
  // Booleans accept words in any case, and a nonzero number such as 2 gives 1. Log days accept 90
  // but not 0, 91 or trailing letters. The FTP proxy type allows -1 but not 5. A leading plus is
  // dropped from a port, and a host with a line break is refused. Page size and stall time must be
  // above 0, while 0 redirects are allowed.
  const Case cases[] = {
      {LogWriteFile, "yes", "1"},   {LogWriteFile, "FALSE", "0"}, {LogWriteFile, "2", "1"},
      {LogWriteFile, "maybe", {}},  {LogPreserveDays, "90", "90"}, {LogPreserveDays, "91", {}},
      {LogPreserveDays, "0", {}},   {LogPreserveDays, "12abc", {}}, {FtpProxyType, "-1", "-1"},
      {FtpProxyType, "5", {}},      {HttpProxyPort, "+8080", "8080"}, {HttpProxyHost, "a\r\nb", {}},
      {HttpProxyHost, "proxy.example", "proxy.example"},
      {HttpMaxPageMb, "0", {}},     {HttpMaxPageMb, "2047", "2047"}, {HttpStallSeconds, "0", {}},
      {HttpMaxRedirects, "0", "0"},
  };
  for (const auto& c : cases) {
    const Result<std::string> normalised = NormaliseSettingValue(GlobalSettingDefOf(c.id), c.input);
    EXPECT_EQ(normalised ? std::optional<std::string>(*normalised) : std::nullopt, c.expected)
        << GlobalSettingDefOf(c.id).key << "=" << c.input;
    if (!c.expected) {
      EXPECT_FALSE(normalised.Error().empty());
    }
  }
}

// Until UseHttpProxy and UseFtpProxy are set, the apply functions give an empty host,
// FtpProxyMethod::None and no password, whatever the other fields hold.
TEST(ApplyProxy, SettingsReachTheClientsOnlyWhenSwitchedOn) {
  GlobalSettings settings;
  settings.SetText(HttpProxyHost, "proxy");
  settings.SetInt(HttpProxyPort, 3128);
  settings.SetText(FtpProxyHost, "ftpproxy");
  settings.SetInt(FtpProxyType, 3);
  settings.SetText(FtpProxyUser, "u");
  settings.SetText(FtpProxyPwd, "p");
  EXPECT_EQ(ApplyHttpProxy(settings).host, "");
  EXPECT_EQ(ApplyFtpProxy(settings).method, FtpProxyMethod::None);
  EXPECT_EQ(ApplyFtpProxy(settings).password, "");

  settings.SetBool(UseHttpProxy, true);
  settings.SetBool(UseFtpProxy, true);
  EXPECT_EQ(ApplyHttpProxy(settings).host, "proxy");
  EXPECT_EQ(ApplyHttpProxy(settings).port, 3128);
  const FtpProxySettings ftp = ApplyFtpProxy(settings);
  // The stored type 3 maps to the UserPass method.
  EXPECT_EQ(ftp.method, FtpProxyMethod::UserPass);
  EXPECT_EQ(ftp.host, "ftpproxy");
  EXPECT_EQ(ftp.user, "u");
  EXPECT_EQ(ftp.password, "p");
}

}  // namespace
}  // namespace pelmora
