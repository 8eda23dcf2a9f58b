/*
 * Tests the desktop windows on Qt's offscreen platform: the progress form driven through a
 * ProgressWindow, the introduction and info windows, and a full DesktopProgram start and close.
 * Each test builds its own QtFrontend and, where files are needed, a temporary program folder from
 * TestOptions, then drives widgets with QTest key and mouse events. The checks cover object names
 * and texts, and what the windows leave in options.ini and the registry file. Modal dialogs are
 * answered through WhenModal, which must be armed before the blocking call.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <fstream>
#include <iterator>

#include "app/ProgressWindow.h"
#include "app/StartupWindows.h"
#include "base/ProgramFlags.h"
#include "formats/Registry.h"
#include "app/Language.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "ui/InfoForm.h"
#include "ui/IntroductionForm.h"
#include "ui/KvHyperlink.h"
#include "ui/MainWindow.h"
#include "ui/ProgressForm.h"
#include "ui/QtFrontend.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

using testing::TestOptions;
using testing::UiTempFolder;
using testing::WhenModal;

// Reads the whole file in binary mode, so the CRLF line ends of options.ini stay in the string for
// the searches below.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TProgressForm, NamesTextsAndTheBarOrItsHint) {
  QtFrontend ui;
  ProgramFlags flags;
  ProgressWindow progress(ui, flags);
  QWidget main;
  TProgressForm form(progress, &main);
  ui.AttachProgressForm(&form);
  EXPECT_EQ(form.objectName(), QStringLiteral("TProgressForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Bitte warten..."));
  EXPECT_FALSE(form.isModal());
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), QStringLiteral("Bitte warten... Dies kann einige Zeit dauern."));
  EXPECT_EQ(form.findChild<QPushButton*>("CancelBtn")->text(), QStringLiteral("Abbrechen"));
  ASSERT_NE(form.findChild<QProgressBar*>("ProgressBar"), nullptr);
  ASSERT_NE(form.findChild<QLabel*>("Text"), nullptr);

  // The 0xFC byte must come out as "ü" in the label, so SetText reads narrow text as a single-byte
  // encoding rather than UTF-8.
  progress.SetText("Seite 3 wird geladen: gr\xFC" "n.html");
  progress.SetMaximum(10);
  progress.SetPosition(4);
  progress.ShowBar(true);
  progress.Show();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Text()->text(), QStringLiteral("Seite 3 wird geladen: grün.html"));
  EXPECT_EQ(form.Bar()->maximum(), 10);
  EXPECT_EQ(form.Bar()->value(), 4);
  EXPECT_TRUE(form.Bar()->isVisible());
  // The bar and Label1 take turns: showing the bar hides the hint label, and ShowBar(false) swaps
  // them back.
  EXPECT_FALSE(form.Label1()->isVisible());
  progress.ShowBar(false);
  EXPECT_FALSE(form.Bar()->isVisible());
  EXPECT_TRUE(form.Label1()->isVisible());

  // Neither Escape nor the window manager's close ends it.
  QTest::keyClick(&form, Qt::Key_Escape);
  // A plain close() must also be refused while the ProgressWindow still shows the form; only
  // progress.Hide() makes it invisible.
  form.close();
  EXPECT_TRUE(form.isVisible());
  progress.Hide();
  EXPECT_FALSE(form.isVisible());
}

// A cancel is accepted once per showing of the form, and a later showing takes a new one.
TEST(TProgressForm, CancelIsTakenOncePerShowing) {
  QtFrontend ui;
  ProgramFlags flags;
  int cancels = 0;
  flags.AddCancelHook([&] { ++cancels; });
  ProgressWindow progress(ui, flags);
  TProgressForm form(progress, nullptr);
  ui.AttachProgressForm(&form);
  progress.Show();
  QTest::mouseClick(form.CancelBtn(), Qt::LeftButton);
  // The second click lands on a button the first click disabled, so the cancel hook runs only
  // once.
  QTest::mouseClick(form.CancelBtn(), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(flags.CancelRequested);
  EXPECT_FALSE(form.CancelBtn()->isEnabled());
  progress.Hide();
  // Hiding and showing again enables the button, and the next click fires the hook a second time.
  progress.Show();
  EXPECT_TRUE(form.CancelBtn()->isEnabled());
  QTest::mouseClick(form.CancelBtn(), Qt::LeftButton);
  EXPECT_EQ(cancels, 2);
}

// temp is declared first, so it is destroyed last, after ui and the secret store have gone.
class SessionTest : public ::testing::Test {
 protected:
  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
};

TEST_F(SessionTest, IntroductionTextsAndEscapeWithTheBoxClearedSwitchesItOff) {
  DesktopSession session(ui, TestOptions(temp, secrets));
  TIntroductionForm form(session.App(), nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Einführung"));
  EXPECT_FALSE(form.isModal());
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.ShowBox()->objectName(), QStringLiteral("show_box"));
  EXPECT_EQ(form.ShowBox()->text(), QStringLiteral("Dieses Fenster bei jedem Start von Pelmora &anzeigen."));
  EXPECT_TRUE(form.ShowBox()->isChecked());
  EXPECT_EQ(form.Schliessen()->objectName(), QStringLiteral("Schliessen"));
  EXPECT_EQ(form.Schliessen()->text(), QStringLiteral("S&chließen"));
  EXPECT_TRUE(form.Schliessen()->isDefault());
  QStringList texts;
  for (QLabel* label : form.findChildren<QLabel*>()) texts << label->text();
  for (const char* expected :
       {"Hierbei benutzt Pelmora Ihre Website als Vorlage für die neuen Dateien, die auf Ihre Schlagwörter optimiert "
        "werden.",
        "Durchzuführende Schritte:", "1. Download Ihrer aktuellen Website",
        "2. Finden und eingeben der Schlagwörter für Suchmaschinen", "3. Erstellung der Doorway-Seiten",
        "4. Einbinden der Doorway-Seiten in Ihre Website", "5. Hochladen der neuen Seiten über FTP", "»",
        "Mehr Informationen", "Ausführliche Anleitung"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;

  QSignalSpy help(&form, &TIntroductionForm::helpTopicRequested);
  // The "Ausführliche Anleitung" link asks for help topic 1111 through the signal instead of
  // opening anything itself.
  form.findChild<TKvHyperlink*>("AnleitungLink")->Click();
  ASSERT_EQ(help.count(), 1);
  EXPECT_EQ(help.at(0).at(0).toInt(), 1111);

  form.ShowNonModal();
  // Space toggles the focused check box from its checked start to cleared.
  QTest::keyClick(form.ShowBox(), Qt::Key_Space);  // clears it
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(ShowIntroductionAtStart(session.App()));
  // Escape both hides the form and saves the cleared box, as show=0 under [introduction] in
  // program/data/options.ini with CRLF line ends.
  EXPECT_NE(ReadAll(temp / "program" / "data" / "options.ini").find("[introduction]\r\nshow=0"), std::string::npos);
}

TEST_F(SessionTest, InfoWindowShowsTheVersionAndTheMakersAddresses) {
  std::vector<std::string> opened;
  // The callback collects each address instead of opening a browser, so the version check URL can
  // be checked.
  TInfoForm info(nullptr, [&](const std::string& url) { opened.push_back(url); });
  EXPECT_EQ(info.windowTitle(), QStringLiteral("Info über Pelmora"));
  EXPECT_TRUE(info.isModal());
  EXPECT_EQ(info.Version()->objectName(), QStringLiteral("Version"));
  EXPECT_EQ(info.Version()->text(), QStringLiteral("Version 1.3.2 vom 18.09.2007"));
  EXPECT_EQ(info.OKBtn()->objectName(), QStringLiteral("OKBtn"));
  EXPECT_TRUE(info.OKBtn()->isDefault());
  EXPECT_EQ(info.VersioncheckBtn()->text(), QStringLiteral("Neue Version?"));
  EXPECT_EQ(info.EmailLink()->URLType(), TKvURLType::urlEMail);
  EXPECT_TRUE(info.EmailLink()->Address().startsWith(QStringLiteral("mailto:")));
  EXPECT_TRUE(info.WebsiteLink()->Address().startsWith(QStringLiteral("http")));
  QTest::mouseClick(info.VersioncheckBtn(), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("/versioncheck.php?inst_ver=1.3.2"), std::string::npos);

  // Armed before exec() because exec() blocks; the timer then finds the dialog and presses Escape,
  // which rejects it.
  WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  info.exec();
  EXPECT_FALSE(info.isVisible());
}

TEST_F(SessionTest, ProgramStartsShowsTheLogAndTheIntroductionThenClosesCleanly) {
  auto options = TestOptions(temp, secrets);
  // A "Laden" folder in the data folder is picked up as the project, and is saved as the last
  // project when the program closes.
  std::filesystem::create_directories(temp / "program" / "data" / "Laden");
  {
    // The inner scope destroys the program before options.ini is read at the end, since closing
    // writes the settings.
    DesktopProgram program(ui, options);
    program.Start();
    TQuarnelForm& main = program.MainWindow();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Pelmora 1.3.2"));
    EXPECT_GE(main.minimumWidth(), 537);
    EXPECT_GE(main.minimumHeight(), 550);
    // The window must be at least as wide as all page tabs together, so none are cut off.
    EXPECT_GE(main.minimumWidth(), main.PageControl()->tabBar()->sizeHint().width());
    EXPECT_TRUE(main.LogMemo()->toPlainText().contains(QStringLiteral("Projektverzeichnis:")));
    EXPECT_TRUE(main.LogMemo()->isReadOnly());
    EXPECT_FALSE(program.SplashWasShown());
    for (const char* name : {"BeendenItem", "EinfuehrungAnzeigenItem", "WebsiteItem", "NewsletterItem", "ForumItem",
                             "WebsiteVersioncheckItem", "InfoItem"})
      EXPECT_NE(main.Item(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(main.Item("InfoItem")->text(), QStringLiteral("Inf&o"));
    EXPECT_EQ(main.Item("BeendenItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));

    // The start timer: the introduction window, then the one-time notice.
    QString notice;
    // The start timer first shows the introduction, then the notice as a modal box; the handler
    // records its text and confirms it with Return.
    WhenModal([&](QWidget* box) {
      notice = qobject_cast<QMessageBox*>(box)->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::qWait(200);
    EXPECT_TRUE(main.IntroductionForm()->isVisible());
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Bitte beachten Sie:")));
    // The notice writes warning=1 to the registry file, which keeps it from showing on later
    // starts.
    EXPECT_EQ(ReadRegistryText(RegistryBranch::CurrentUser, kRegistryKey, "warning", "", temp / "registry.ini"), "1");

    // A cancel on closing reaches the progress window's button.
    program.Session().Progress().Show();
    // Closing while the progress window is up requests a cancel, which disables the progress
    // form's button.
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.ProgressForm()->CancelBtn()->isEnabled());
  }
  const std::string ini = ReadAll(temp / "program" / "data" / "options.ini");
  // The project found at start is written back as [last] project=Laden when the program is
  // destroyed.
  EXPECT_NE(ini.find("[last]\r\nproject=Laden"), std::string::npos) << ini;
  EXPECT_NE(ini.find("splash_screen="), std::string::npos) << ini;
}

}  // namespace
}  // namespace pelmora
