/*
 * Tests the general settings form: loading it from the application's global settings, editing its
 * fields and applying them. Applying stores the values in options.ini, passes the user agent and
 * HTTP proxy to the given HTTP client, and writes a log line. The fixture builds
 * ApplicationOptions around a temporary program folder, a fixed clock and an in-memory secret
 * store, so each Application made in a test reads and writes the options.ini below that folder.
 * The PortField test covers the free helpers that turn a port field into a stored number and back.
 */
#include "app/GeneralSettingsForm.h"

#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/GlobalSettings.h"
#include "base/Clock.h"
#include "platform/HttpClient.h"
#include "platform/SecretStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "testing/ScriptedFrontend.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
using enum GlobalSetting;

class GeneralSettingsFormTest : public ::testing::Test {
 protected:
  // clock and secretStore get the addresses of the fixture's own members, which outlive every
  // Application built inside a test body.
  GeneralSettingsFormTest() {
    std::filesystem::create_directories(temp / "program" / "data");
    options.programFolder = temp / "program";
    options.appDataFolder = temp / "appdata";
    options.registryFile = temp / "registry.ini";
    options.clock = &clock;
    options.secretStore = &secrets;
  }
  std::filesystem::path OptionsIni() const { return temp / "program" / "data" / "options.ini"; }

  TempFolder temp;
  ScriptedFrontend ui;
  MemorySecretStore secrets;
  FixedClock clock{{2007, 9, 18, 14, 3, 59}};
  ApplicationOptions options;
  // One client is shared by every Apply call in a test, so later checks see what the last Apply
  // left on it.
  HttpClient http;
};

TEST_F(GeneralSettingsFormTest, FreshSettingsShowEmptyPortsAndTheFourthProxyKind) {
  Application app(ui, options);
  const GeneralSettingsForm form = GeneralSettingsForm::Load(app.Settings());
  EXPECT_EQ(form.httpUserAgent, kUserAgentChoices[0]);
  EXPECT_EQ(form.httpProxyPort, "");
  EXPECT_EQ(form.ftpProxyPort, "");
  // A stored -1 means no kind was chosen; the form then shows index 3, and confirming stores that
  // shown 3.
  EXPECT_EQ(form.ftpProxyType, 3);  // stored -1: nothing chosen yet
  EXPECT_EQ(form.logPreserveDays, 30);
  EXPECT_TRUE(form.logWriteFile);
}

TEST_F(GeneralSettingsFormTest, OkStoresTheFieldsHandsThemToTheMainClientAndLogs) {
  // The file starts with a user agent other than the first choice and a key the form does not
  // edit, so the test can check that Apply keeps unrelated keys.
  WriteFile(OptionsIni(), "[global]\r\nhttp_user_agent=Old agent\r\nwinxp_no_bg_image=1\r\n");
  {
    Application app(ui, options);
    GeneralSettingsForm form = GeneralSettingsForm::Load(app.Settings());
    EXPECT_EQ(form.httpUserAgent, "Old agent");
    form.httpUserAgent = kUserAgentChoices[2];
    form.useHttpProxy = true;
    form.httpProxyHost = "proxy.local";
    form.httpProxyPort = "8080";
    // "80a" is not a port number, so it is stored as 0, and 0 reads back as an empty field.
    form.ftpProxyPort = "80a";
    form.ftpProxyType = 4;  // "Transparent"
    form.splashScreen = true;
    form.logPreserveDays = 7;
    // The enclosing block ends this Application before the file is read back below.
    form.Apply(app, http);

    EXPECT_EQ(http.UserAgent(), kUserAgentChoices[2]);
    EXPECT_EQ(http.Proxy().host, "proxy.local");
    EXPECT_EQ(http.Proxy().port, 8080);
    EXPECT_EQ(app.Settings().Int(FtpProxyPort), 0);
    const auto& lines = app.Log().WindowLines();
    ASSERT_GE(lines.size(), 3U);
    // The confirmation is the second-to-last window line and the last line is empty, so Apply logs
    // the message followed by a blank line.
    EXPECT_NE(lines[lines.size() - 2].find("Allgemeine Einstellungen wurden \xFC" "bernommen."), std::string::npos);
    EXPECT_EQ(lines.back(), "");
  }
  const std::string ini = ReadFile(OptionsIni());
  EXPECT_NE(ini.find("winxp_no_bg_image=1"), std::string::npos);  // kept as it was
  EXPECT_NE(ini.find("ftp_proxy_type=4"), std::string::npos);
  EXPECT_NE(ini.find("ftp_proxy_port=0"), std::string::npos);
  EXPECT_NE(ini.find("http_proxy_port=8080"), std::string::npos);
  EXPECT_NE(ini.find("log_preserve_days=7"), std::string::npos);

  // The next opening shows "80a" as an empty field and the chosen kind.
  Application again(ui, options);
  // A second Application on the same options reads the saved file, which is what the next opening
  // of the form would show.
  GeneralSettingsForm form = GeneralSettingsForm::Load(again.Settings());
  EXPECT_EQ(form.ftpProxyPort, "");
  EXPECT_EQ(form.httpProxyPort, "8080");
  EXPECT_EQ(form.ftpProxyType, 4);
  EXPECT_TRUE(form.splashScreen);

  // Choosing the first user agent removes the key; switching the proxy off
  // takes it off the main client at once.
  form.httpUserAgent = kUserAgentChoices[0];
  // Apply saves and updates the client at once: with the proxy off the client's proxy host is
  // cleared, and the first user agent choice is left out of the file.
  form.useHttpProxy = false;
  form.Apply(again, http);
  EXPECT_EQ(ReadFile(OptionsIni()).find("http_user_agent"), std::string::npos);
  EXPECT_EQ(http.UserAgent(), kUserAgentChoices[0]);
  EXPECT_EQ(http.Proxy().host, "");
}

TEST_F(GeneralSettingsFormTest, ConfirmingWithoutChoosingAProxyKindStoresTheShownOne) {
  Application app(ui, options);
  GeneralSettingsForm::Load(app.Settings()).Apply(app, http);
  // Loading and applying without any edit writes the shown kind 3 in place of the stored -1.
  EXPECT_NE(ReadFile(OptionsIni()).find("ftp_proxy_type=3"), std::string::npos);
}

// PortFromField accepts only plain decimals up to 65535; a sign, a hex prefix, trailing letters,
// an empty field or a value past 65535 all give 0. PortForField shows 0 as an empty field and any
// other port as its digits.
TEST(PortField, AnythingButAPortNumberCountsAsZeroAndZeroShowsEmpty) {
  struct Case {
    const char* field;
    int stored;
  };
  for (const Case c : {Case{"21", 21}, Case{"80a", 0}, Case{"", 0}, Case{"-1", 0}, Case{"65536", 0},
                       Case{"65535", 65535}, Case{"0x50", 0}}) {
    EXPECT_EQ(PortFromField(c.field), c.stored) << c.field;
  }
  EXPECT_EQ(PortForField(0), "");
  EXPECT_EQ(PortForField(8080), "8080");
}

}  // namespace
}  // namespace pelmora
