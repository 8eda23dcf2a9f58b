/*
 * Tests for switchable messages, ones with a don't-show-again box, which are registered by number
 * and key. ShowSwitchableMessage looks the number up, asks TDSAQuarnelStorage whether the dialog
 * is switched off, and then either returns the stored answer or shows the message through the
 * frontend. A ticked box stores the state and the answer in dsa.ini in the folder given to
 * SetFolder, under a section named by the dialog's key, so each project folder has its own
 * settings. The scripted frontend answers from a queue filled by QueueAnswer, whose second
 * argument says whether the box was ticked.
 */
#include "log/DialogFlags.h"

#include <gtest/gtest.h>

#include <set>

#include "testing/ScriptedFrontend.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::TempFolder;

TEST(RegisteredDialogs, NumbersAndKeysAreUniqueAndFindable) {
  std::set<int> numbers;
  std::set<std::string> keys;
  for (const auto& dialog : RegisteredDialogs()) {
    numbers.insert(dialog.number);
    keys.insert(dialog.key);
  }
  // Sixteen distinct numbers and sixteen distinct keys mean no two registrations share either.
  EXPECT_EQ(numbers.size(), 16u);
  EXPECT_EQ(keys.size(), 16u);
  ASSERT_NE(FindRegisteredDialog(103), nullptr);
  EXPECT_STREQ(FindRegisteredDialog(103)->key, "dsa_dw_pages_created");
  // 101 is not registered, and the lookup returns null for it.
  EXPECT_EQ(FindRegisteredDialog(101), nullptr);
}

class DialogFlagsTest : public ::testing::Test {
 protected:
  TempFolder temp;
  ScriptedFrontend ui;
  // Each test calls SetFolder first, since the file path comes from that folder.
  TDSAQuarnelStorage storage;
};

TEST_F(DialogFlagsTest, SwitchedOffInOneProjectStillShowsInAnother) {
  storage.SetFolder(temp / "A");
  ui.QueueAnswer(ButtonResult::Ok, true);
  EXPECT_EQ(ShowSwitchableMessage(ui, storage, kDsaDwPagesCreated, "Fertig."), ButtonResult::Ok);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].dontShowAgainBox);
  EXPECT_EQ(ReadFile(temp / "A" / "dsa.ini"), "[dsa_dw_pages_created]\r\nDSA_State=1\r\nLastResult=1\r\n");

  ShowSwitchableMessage(ui, storage, kDsaDwPagesCreated, "Fertig.");
  // The switched-off check reads A's dsa.ini, so no second message is shown.
  EXPECT_EQ(ui.messages.size(), 1u);  // switched off in A

  storage.SetFolder(temp / "B");
  // B has no dsa.ini, so the same dialog is shown again there.
  ShowSwitchableMessage(ui, storage, kDsaDwPagesCreated, "Fertig.");
  EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(DialogFlagsTest, SwitchedOffAnswerComesBackWithoutShowing) {
  storage.SetFolder(temp.Path());
  ui.QueueAnswer(ButtonResult::Yes, true);
  EXPECT_EQ(ShowSwitchableMessage(ui, storage, kDsaTplOftenUsed, "?", MessageKind::Warning, MessageButtons::YesNo),
            ButtonResult::Yes);
  // Both calls return the Yes stored with the ticked box, and neither shows anything.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(ShowSwitchableMessage(ui, storage, kDsaTplOftenUsed, "?", MessageKind::Warning, MessageButtons::YesNo),
              ButtonResult::Yes);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DialogFlagsTest, UntickedAnswerIsNotStoredAndReactivationShowsAllAgain) {
  storage.SetFolder(temp.Path());
  ui.QueueAnswer(ButtonResult::Ok, false);
  ShowSwitchableMessage(ui, storage, kDsaHiddenLink, "x");
  // An answer without the tick leaves the file uncreated.
  EXPECT_FALSE(std::filesystem::exists(storage.FilePath()));

  ui.QueueAnswer(ButtonResult::Ok, true);
  ShowSwitchableMessage(ui, storage, kDsaHiddenLink, "x");
  // Reactivation deletes dsa.ini, so every dialog in this folder counts as switched on again.
  EXPECT_TRUE(storage.ReactivateDialogs());
  EXPECT_FALSE(std::filesystem::exists(storage.FilePath()));
  ShowSwitchableMessage(ui, storage, kDsaHiddenLink, "x");
  EXPECT_EQ(ui.messages.size(), 3u);
}

// Each read of a missing file returns its default, and the project folder is not created.
TEST_F(DialogFlagsTest, ReadingNeverCreatesTheFileOrFolder) {
  storage.SetFolder(temp / "new project");
  EXPECT_FALSE(storage.ReadBool("dsa_no_index", "DSA_State", false));
  EXPECT_EQ(storage.ReadInteger("dsa_no_index", "LastResult", 7), 7);
  EXPECT_EQ(storage.ReadString("dsa_no_index", "x", "d"), "d");
  EXPECT_FALSE(std::filesystem::exists(temp / "new project"));
}

TEST_F(DialogFlagsTest, WritingCreatesTheProjectFolderAndKeepsTypes) {
  // Writing creates the whole missing folder chain.
  storage.SetFolder(temp / "new project" / "deeper");
  storage.WriteBool("k", "b", true);
  storage.WriteInt64("k", "big", 1LL << 40);
  storage.WriteFloat("k", "f", 2.5);
  // The literal is split so that 'e' is not read as another hex digit of the escape before it.
  storage.WriteString("k", "s", "Gr\xFC\xDF" "e");
  EXPECT_TRUE(storage.ReadBool("k", "b", false));
  EXPECT_EQ(storage.ReadInt64("k", "big", 0), 1LL << 40);
  EXPECT_EQ(storage.ReadInteger("k", "big", -1), -1);  // too large for an integer
  EXPECT_DOUBLE_EQ(storage.ReadFloat("k", "f", 0), 2.5);
  EXPECT_EQ(storage.ReadString("k", "s", ""), "Gr\xFC\xDF" "e");
}

TEST_F(DialogFlagsTest, FileThatCannotBeCreatedRaisesTheMessageAfterTheAnswer) {
  // A plain file where the folder should be makes creating the folder, and so dsa.ini, fail.
  testing::WriteFile(temp / "blocker", "a file where the folder should be");
  storage.SetFolder(temp / "blocker" / "project");
  ui.QueueAnswer(ButtonResult::Ok, true);
  try {
    ShowSwitchableMessage(ui, storage, kDsaCopyFinished, "Kopiert.");
    FAIL() << "no error";
  } catch (const EDsaStorageError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Datei \"" + (temp / "blocker" / "project" / "dsa.ini").string() + "\" konnte nicht erstellt werden.");
  }
  // The error is thrown only after the message has been shown and answered.
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DialogFlagsTest, UnregisteredNumberIsRefused) {
  storage.SetFolder(temp.Path());
  // The number is checked before any message is shown.
  EXPECT_THROW(ShowSwitchableMessage(ui, storage, 101, "x"), std::invalid_argument);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace pelmora
