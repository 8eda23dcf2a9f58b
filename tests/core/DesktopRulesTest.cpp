// The rules behind the small windows and the link label.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/FileFilter.h"
#include "app/Hyperlink.h"
#include "app/ProgramInfo.h"
#include "app/StartupWindows.h"
#include "base/Clock.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "platform/SecretStore.h"
#include "testing/ScriptedFrontend.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
using namespace std::chrono_literals;

// The address is the URL, or the caption when the URL is empty. It is left as it is when it starts
// with one of the four known prefixes in any letter case, even one that does not match the type.
// Otherwise the type's prefix goes in front. The help:1002 case shows that the custom type adds
// nothing.
TEST(HyperlinkAddress, PrefixOfTheTypeUnlessAKnownSchemeLeadsInAnyCase) {
  struct Case {
    const char* url;
    const char* caption;
    TKvURLType type;
    const char* expected;
  };
  const Case cases[] = {
      {"www.example.com", "", TKvURLType::urlHTTP, "http://www.example.com"},
      {"HTTP://www.example.com", "", TKvURLType::urlHTTP, "HTTP://www.example.com"},
      {"", "www.example.com", TKvURLType::urlHTTP, "http://www.example.com"},  // caption when no URL
      {"ftp.example.com", "x", TKvURLType::urlFTP, "ftp://ftp.example.com"},
      {"info@example.com", "", TKvURLType::urlEMail, "mailto:info@example.com"},
      {"MailTo:info@example.com", "", TKvURLType::urlEMail, "MailTo:info@example.com"},
      {"comp.lang", "", TKvURLType::urlNews, "news://comp.lang"},
      {"help:1002", "", TKvURLType::urlCustom, "help:1002"},
      // Only the four prefixes count: another scheme still gets the type's prefix.
      {"https://www.example.com", "", TKvURLType::urlHTTP, "http://https://www.example.com"},
      {"ftp://host", "", TKvURLType::urlHTTP, "ftp://host"},
  };
  for (const Case& c : cases) EXPECT_EQ(HyperlinkAddress(c.url, c.caption, c.type), c.expected) << c.url;
}

TEST(HyperlinkAddress, OnlyWebAddressesFallBackToTheOpenerProgram) {
  EXPECT_EQ(HyperlinkOpenOrder(TKvURLType::urlHTTP),
            (std::vector<LinkOpener>{LinkOpener::DesktopHandler, LinkOpener::OpenerProgram}));
  // Every type other than HTTP is tried only with the desktop handler.
  for (TKvURLType type : {TKvURLType::urlFTP, TKvURLType::urlEMail, TKvURLType::urlNews, TKvURLType::urlCustom})
    EXPECT_EQ(HyperlinkOpenOrder(type), std::vector<LinkOpener>{LinkOpener::DesktopHandler});
}

// "|" splits the text into name and pattern pairs. Each pair becomes the name followed by its
// ";"-separated patterns, space-separated in brackets, and the pairs are joined by ";;". A name
// without patterns, or whose patterns are all blank, gets "(*)".
TEST(FileFilter, OldStyleFiltersBecomeChooserFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Text|*.txt;*.csv|Alle|*.*", "Text (*.txt *.csv);;Alle (*.*)"},
      {"Text- und Logdateien|*.log;*.txt|Alle Dateien|*.*", "Text- und Logdateien (*.log *.txt);;Alle Dateien (*.*)"},
      {"", ""},
      {"Nur Name", "Nur Name (*)"},            // odd number of parts
      {"CSV|*.csv; ;|", "CSV (*.csv);; (*)"},  // empty patterns dropped
  };
  for (const auto& [oldStyle, expected] : cases) EXPECT_EQ(ChooserFilter(oldStyle), expected) << oldStyle;
}

TEST(ProgramInfo, VersionLineTitleAndMakerPages) {
  const ProgramInfo info{"1.3.2", "18.09.2007", "https://maker.example", "https://forum.example/", "a@maker.example"};
  EXPECT_EQ(VersionLine(info), "Version 1.3.2 vom 18.09.2007");
  EXPECT_EQ(ProgramTitle(info), "Pelmora 1.3.2");
  // The maker page gets a trailing slash, and the newsletter and version-check pages are paths
  // beneath it. The version check passes the version as inst_ver.
  EXPECT_EQ(MakerPageUrl(MakerPage::Website, info), "https://maker.example/");
  EXPECT_EQ(MakerPageUrl(MakerPage::Newsletter, info), "https://maker.example/newsletter.php");
  EXPECT_EQ(MakerPageUrl(MakerPage::Forum, info), "https://forum.example/");
  EXPECT_EQ(MakerPageUrl(MakerPage::VersionCheck, info), "https://maker.example/versioncheck.php?inst_ver=1.3.2");
  // BuildProgramInfo returns the program's built-in version and date.
  EXPECT_EQ(BuildProgramInfo().version, "1.3.2");
  EXPECT_EQ(BuildProgramInfo().versionDate, "18.09.2007");
}

TEST(StartupWindows, SplashStaysFiftyMillisecondsLongerAfterAQuickStart) {
  // Below 500 ms the splash stays 50 ms more. From 500 ms on it closes at once, with 499 and 500
  // marking the edge.
  EXPECT_EQ(SplashCloseDelay(0ms), 50ms);
  EXPECT_EQ(SplashCloseDelay(499ms), 50ms);
  EXPECT_EQ(SplashCloseDelay(500ms), 0ms);
  EXPECT_EQ(SplashCloseDelay(3000ms), 0ms);
}

TEST(StartupWindows, ClosingTheIntroductionWritesItsSettingForTheNextStart) {
  TempFolder temp;
  ScriptedFrontend ui;
  MemorySecretStore secrets;
  FixedClock clock{{2007, 9, 18, 14, 3, 59}};
  std::filesystem::create_directories(temp / "program" / "data");
  ApplicationOptions options;
  options.programFolder = temp / "program";
  options.appDataFolder = temp / "appdata";
  options.registryFile = temp / "registry.ini";
  options.clock = &clock;
  // The clock and secret store are passed by pointer and must outlive every Application built with
  // these options.
  options.secretStore = &secrets;
  {
    Application app(ui, options);
    EXPECT_TRUE(ShowIntroductionAtStart(app));  // the default
    StoreIntroductionShow(app, false);
    EXPECT_FALSE(ShowIntroductionAtStart(app));
  }
  // The file is read only after app is destroyed, and it must already hold show=0 under
  // [introduction].
  EXPECT_NE(ReadFile(temp / "program" / "data" / "options.ini").find("[introduction]\r\nshow=0"), std::string::npos);
  {
    // A new Application built from the same options reads back the setting the first one stored.
    Application again(ui, options);
    EXPECT_FALSE(ShowIntroductionAtStart(again));
    StoreIntroductionShow(again, true);
  }
  Application third(ui, options);
  EXPECT_TRUE(ShowIntroductionAtStart(third));
}

}  // namespace
}  // namespace pelmora
