// Trusting a refused server for the project: only the fingerprint asked
// about is stored, and it is saved at once.

#include <gtest/gtest.h>

#include "PublishingWorld.h"
#include "publishing/ServerTrust.h"
#include "support/Files.h"

namespace pelmora {
namespace {

using testing::PublishingWorld;

// The canonical stored form: "SHA256:" followed by 32 colon-separated upper-case hex pairs.
constexpr const char* kFingerprint =
    "SHA256:3A:7F:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:01:23:45:67:89:AB:CD:EF:10:20:30:40:50:60";

void OpenProject(PublishingWorld& world) {
  world.store->SelectProjectName("p");
  ASSERT_TRUE(world.store->OpenProject());
  // The literal is split so that "c" is not read as a further hex digit of the \xE4 escape.
  world.Project().settings.SetText(Setting::FtpHost, "ftp.b\xE4" "ckerei.example");
  // SetFromUser returns false when it accepts the value, as its use here and in the SFTP tests
  // shows.
  ASSERT_FALSE(world.Project().settings.SetFromUser(Setting::FtpProtocol, "ftps"));
  ASSERT_TRUE(world.store->SaveProject());
}

TEST(ServerTrust, AQuestionOnlyAfterARefusedServerNamingItAndTheFingerprint) {
  PublishingWorld world;
  OpenProject(world);
  // An empty fingerprint means no server was refused, so no question is asked.
  EXPECT_FALSE(TrustQuestionFor(world.Project().settings, ""));
  const auto question = TrustQuestionFor(world.Project().settings, kFingerprint);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->server, "ftp.b\xE4" "ckerei.example");
  EXPECT_EQ(question->fingerprint, kFingerprint);
}

TEST(ServerTrust, YesStoresExactlyThatFingerprintAndSavesTheProject) {
  PublishingWorld world;
  OpenProject(world);
  // As a run reports it, in lower case without colons: stored in the one canonical form.
  std::string reported = "sha256:";
  for (char c : std::string(kFingerprint).substr(7)) {
    if (c != ':') reported += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  ASSERT_TRUE(TrustServerFingerprint(world.Env(), reported));
  EXPECT_EQ(world.Project().settings.Text(Setting::FtpTrustedFingerprint), kFingerprint);
  // The project is no longer marked modified because it was saved at once.
  EXPECT_FALSE(world.Project().modified);
  const std::string onDisk = testing::ReadFile(world.Project().DocumentPath());
  EXPECT_NE(onDisk.find(std::string("trusted_fingerprint=\"") + kFingerprint + "\""), std::string::npos) << onDisk;
  EXPECT_EQ(world.CountLines(std::string("Dem Server \"ftp.b\xE4" "ckerei.example\" wird in diesem Projekt vertraut "
                                         "(SHA-256-Fingerabdruck: ") + kFingerprint + ")."),
            1u)
      << world.WindowText();
  // Success is logged once and shows no box.
  EXPECT_TRUE(world.ui.messages.empty());

  // A later server's fingerprint replaces it: one trusted fingerprint, never a list that grows.
  const std::string other = "SHA256:" + std::string(64, 'B');
  ASSERT_TRUE(TrustServerFingerprint(world.Env(), other));
  EXPECT_EQ(world.Project().settings.Text(Setting::FtpTrustedFingerprint).size(), std::string(kFingerprint).size());
  EXPECT_EQ(world.Project().settings.Text(Setting::FtpTrustedFingerprint).substr(0, 12), "SHA256:BB:BB");
}

TEST(ServerTrust, AMalformedFingerprintIsRefusedAndNothingIsStored) {
  PublishingWorld world;
  OpenProject(world);
  const std::string before = testing::ReadFile(world.Project().DocumentPath());
  // No digest, a bare prefix, too few pairs and another algorithm are each refused with one error
  // box naming the SHA-256 fingerprint.
  for (const char* bad : {"*", "SHA256:", "SHA256:AB:CD", "MD5:00:11"}) {
    SCOPED_TRACE(bad);
    world.ui.messages.clear();
    EXPECT_FALSE(TrustServerFingerprint(world.Env(), bad));
    EXPECT_EQ(world.Project().settings.Text(Setting::FtpTrustedFingerprint), "");
    ASSERT_EQ(world.ui.messages.size(), 1u);
    EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
    EXPECT_NE(world.ui.messages[0].text.find("SHA-256-Fingerabdruck"), std::string::npos);
  }
  // The project document on disk is byte for byte as before.
  EXPECT_EQ(testing::ReadFile(world.Project().DocumentPath()), before);
  EXPECT_EQ(world.CountLines("vertraut"), 0u);
}

// The command line stores through the same call and says so in its own
// words: no box, no log line.
TEST(ServerTrust, StoringWithoutMessagesSavesOrGivesTheRefusal) {
  PublishingWorld world;
  OpenProject(world);
  // The refusal comes back as text in the result instead of a box.
  const StoredTrust refused = StoreTrustedFingerprint(*world.store, "SHA256:AB:CD");
  EXPECT_FALSE(refused.saved);
  EXPECT_NE(refused.refusal.find("SHA-256-Fingerabdruck"), std::string::npos) << refused.refusal;
  EXPECT_EQ(world.Project().settings.Text(Setting::FtpTrustedFingerprint), "");

  // The command line path saves as well, leaves the project unmodified, and neither shows a box
  // nor logs.
  const StoredTrust stored = StoreTrustedFingerprint(*world.store, kFingerprint);
  EXPECT_TRUE(stored.saved);
  EXPECT_EQ(stored.refusal, "");
  EXPECT_FALSE(world.Project().modified);
  EXPECT_NE(testing::ReadFile(world.Project().DocumentPath()).find(kFingerprint), std::string::npos);
  EXPECT_TRUE(world.ui.messages.empty());
  EXPECT_EQ(world.CountLines("vertraut"), 0u);
}

}  // namespace
}  // namespace pelmora
