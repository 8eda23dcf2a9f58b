#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "project/ProjectSettings.h"
#include "project/SettingChoices.h"

namespace pelmora {
namespace {

// The protocol list of the Upload page: position and stored value both ways,
// and what every stored value reads back as.
TEST(SettingChoices, FtpProtocolPositionsAndValues) {
  struct Case {
    std::string_view stored;
    std::optional<int> index;
  };
  const Case cases[] = {
      {"ftp", 0}, {"ftps", 1}, {"sftp", 2},
      // Stored by hand in another case: the same entry.
      {"FTPS", 1},
      // Not a protocol of the list: no entry is shown rather than a wrong one.
      {"scp", std::nullopt}, {"", std::nullopt}, {"ftp ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored));
    EXPECT_EQ(ChoiceIndex(Setting::FtpProtocol, c.stored), c.index);
  }
  for (int index = 0; index < 3; ++index) {
    const std::string_view value = ChoiceValue(Setting::FtpProtocol, index);
    EXPECT_EQ(ChoiceIndex(Setting::FtpProtocol, value), index);
    // Every value of the list is one the setting takes from the user.
    ProjectSettings settings(UiLanguage::German);
    EXPECT_EQ(settings.SetFromUser(Setting::FtpProtocol, value), std::nullopt);
    EXPECT_EQ(settings.Text(Setting::FtpProtocol), value);
  }
  EXPECT_EQ(ChoiceValue(Setting::FtpProtocol, -1), "");
  EXPECT_EQ(ChoiceValue(Setting::FtpProtocol, 3), "");
  // The new project's default is the first entry.
  EXPECT_EQ(ChoiceIndex(Setting::FtpProtocol, ProjectSettings(UiLanguage::German).Text(Setting::FtpProtocol)), 0);
  // A setting that is no choice maps nothing.
  EXPECT_TRUE(SettingChoices(Setting::FtpHost).empty());
  EXPECT_EQ(ChoiceValue(Setting::FtpHost, 0), "");
}

}  // namespace
}  // namespace pelmora
