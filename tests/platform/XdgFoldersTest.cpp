/*
 * Tests the XDG folder lookups. XDG variables are used only when they hold absolute paths;
 * otherwise the folders are built from HOME. With HOME unset, the home folder still resolves to an
 * absolute path. ScopedEnv sets or unsets one variable and restores its earlier value when it
 * leaves scope, and nested scopes undo in reverse order.
 */
#include "platform/XdgFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pelmora {
namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value unsets the variable instead of setting it to empty.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Keeps the caller's pointer, so the name must outlive the object, as string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(XdgFolders, EnvironmentWinsOnlyWithAbsolutePaths) {
  ScopedEnv home("HOME", "/home/tester");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    ScopedEnv data("XDG_DATA_HOME", "/dat");
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/7");
    EXPECT_EQ(XdgConfigHome(), "/cfg");
    EXPECT_EQ(XdgDataHome(), "/dat");
    EXPECT_EQ(XdgRuntimeFolder(), "/run/user/7");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
    // An empty value counts like a relative one and falls back to HOME.
    ScopedEnv data("XDG_DATA_HOME", "");
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(XdgConfigHome(), "/home/tester/.config");
    EXPECT_EQ(XdgDataHome(), "/home/tester/.local/share");
    // With XDG_RUNTIME_DIR unset, the runtime folder falls back to the config folder.
    EXPECT_EQ(XdgRuntimeFolder(), "/home/tester/.config");
  }
}

TEST(XdgFolders, WithoutHomeTheUserDatabaseAnswers) {
  ScopedEnv home("HOME", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  const std::filesystem::path folder = HomeFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_EQ(XdgConfigHome(), folder / ".config");
}

}  // namespace
}  // namespace pelmora
