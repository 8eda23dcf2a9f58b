/*
 * Tests the global settings command against options.ini in the data folder and the secret store
 * the fixture provides. Values go through set and get: section and key names are lower-cased,
 * "yes" is stored as 1, and the file uses CRLF lines and a single-byte encoding while the terminal
 * uses UTF-8. Usage errors exit with 2 and must leave the file unwritten. Passwords go only to the
 * keyring and are shown masked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CliTestFixture.h"
#include "cli/Command.h"
#include "base/Clock.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

class CliTest : public fixtures::CliCommandTest {
 protected:
  // Reads the file in binary mode, so the CRLF line ends are compared as they are stored.
  std::string OptionsIni() const {
    std::ifstream in(root_ / "data" / "options.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(CliTest, SetThenGetRoundTripsAndNormalises) {
  // Mixed-case section and key names are stored in lower case, and the boolean "yes" is stored as
  // 1.
  EXPECT_EQ(Run({"settings", "set", "global/log_preserve_days=12", "Proxy/Use_Http_Proxy=yes"}), kExitOk) << err.str();
  EXPECT_EQ(OptionsIni(), "[global]\r\nlog_preserve_days=12\r\n[proxy]\r\nuse_http_proxy=1\r\n");
  EXPECT_EQ(Run({"--quiet", "settings", "get", "global/log_preserve_days"}), kExitOk);
  EXPECT_EQ(out.str(), "12\n");
  EXPECT_EQ(err.str(), "");  // --quiet: no log lines
  // A key never set still prints the default value that is in effect.
  EXPECT_EQ(Run({"settings", "get", "global/http_user_agent"}), kExitOk);  // the default in effect
  EXPECT_EQ(out.str(), "Mozilla/5.0 (Windows; U; Windows NT 5.1; de; rv:1.8.1.6) Gecko/20070725 Firefox/2.0.0.6\n");
  EXPECT_NE(err.str().find("Projektverzeichnis:"), std::string::npos);  // log lines on stderr
}

TEST_F(CliTest, TextIsConvertedBetweenTerminalAndFile) {
  EXPECT_EQ(Run({"settings", "set", "last/project=M\xC3\xBCller"}), kExitOk);  // UTF-8 "Müller"
  EXPECT_EQ(OptionsIni(), "[last]\r\nproject=M\xFCller\r\n");                 // Windows-1252 on disk
  Run({"settings", "get", "last/project"});
  EXPECT_EQ(out.str(), "M\xC3\xBCller\n");
}

TEST_F(CliTest, UsageErrorsGiveExitCodeTwoAndWriteNothing) {
  // An unknown key, a key without a section, a missing "=" and a value out of range are all
  // refused. So is a batch with one bad value, and then the good one beside it is not written
  // either.
  const std::vector<std::vector<std::string>> cases = {
      {"settings"},
      {"settings", "get"},
      {"settings", "get", "global/unknown"},
      {"settings", "get", "nokey"},
      {"settings", "set", "global/log_preserve_days"},
      {"settings", "set", "global/log_preserve_days=91"},
      {"settings", "set", "global/log_write_file=0", "global/log_write_file=maybe"},
      {"settings", "frobnicate"},
      {"nosuchcommand"},
      {"--nosuchoption", "settings"},
      {},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), kExitUsage) << ::testing::PrintToString(args);
    EXPECT_FALSE(err.str().empty());
  }
  // No refused run created the settings file.
  EXPECT_FALSE(fs::exists(root_ / "data" / "options.ini"));
}

TEST_F(CliTest, HelpForTheProgramAndEveryCommand) {
  EXPECT_EQ(Run({"help"}), kExitOk);
  EXPECT_NE(out.str().find("settings"), std::string::npos);
  EXPECT_EQ(Run({"--help"}), kExitOk);
  // Each factory in the command table makes a command whose name accepts --help and prints the
  // common usage header.
  for (const auto& factory : CommandTable()) {
    const std::string name(factory()->Name());
    EXPECT_EQ(Run({name, "--help"}), kExitOk) << name;
    EXPECT_NE(out.str().find("Usage: pelmora-cli"), std::string::npos) << name;
  }
  EXPECT_EQ(Run({"help", "settings"}), kExitOk);
  EXPECT_NE(out.str().find("SECTION/KEY"), std::string::npos);
}

TEST_F(CliTest, PasswordGoesToTheKeyringAndIsNeverPrinted) {
  // The value goes to the secret store, so the store holds exactly one entry and the ini file does
  // not contain it.
  EXPECT_EQ(Run({"settings", "set", "proxy/ftp_proxy_pwd=geheim"}), kExitOk) << err.str();
  EXPECT_EQ(OptionsIni().find("geheim"), std::string::npos);
  EXPECT_EQ(secrets.Count(), 1u);
  EXPECT_EQ(Run({"settings", "get", "proxy/ftp_proxy_pwd"}), kExitOk);
  // get and list both mask the password as eight asterisks.
  EXPECT_EQ(out.str(), "********\n");
  EXPECT_EQ(Run({"settings", "list"}), kExitOk);
  EXPECT_EQ(out.str().find("geheim"), std::string::npos);
  EXPECT_NE(out.str().find("proxy/ftp_proxy_pwd=********\n"), std::string::npos);
}

TEST_F(CliTest, PasswordWithoutKeyringFailsClearlyAndWritesNothingInClear) {
  // With the keyring unavailable, setting a password fails instead of falling back to the ini
  // file.
  secrets.SetAvailable(false);
  EXPECT_EQ(Run({"settings", "set", "proxy/ftp_proxy_pwd=geheim"}), kExitFailed);
  EXPECT_NE(err.str().find("nicht gespeichert"), std::string::npos);
  EXPECT_EQ(OptionsIni().find("geheim"), std::string::npos);
  // Other settings still work without a keyring.
  EXPECT_EQ(Run({"settings", "set", "proxy/ftp_proxy_user=me"}), kExitOk);
}

}  // namespace
}  // namespace pelmora::cli
