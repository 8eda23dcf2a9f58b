/*
 * Drives the help window and the context help of a started DesktopProgram through real Qt events,
 * inside a temporary program folder. The fixture writes German help pages, a topics.ini that maps
 * context numbers to pages, and a popups file made of ".topic" blocks. It then starts the program
 * with the introduction window switched off. The tests press keys, trigger menu items and send
 * QHelpEvents, then read back the browser text, the popup text and the popup position through
 * TContextHelp. Two stand-alone tests start their own program: one with the help folder removed,
 * and one that checks every entry of ControlHelpContexts against the main window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QWhatsThis>
#include <fstream>

#include "app/Help.h"
#include "app/HelpContexts.h"
#include "app/Language.h"
#include "formats/Registry.h"
#include "platform/SecretStore.h"
#include "ui/ContextHelp.h"
#include "ui/DesktopProgram.h"
#include "ui/HelpForm.h"
#include "ui/IntroductionForm.h"
#include "ui/KvHyperlink.h"
#include "ui/MainWindow.h"
#include "ui/QtFrontend.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

using testing::TestOptions;
using testing::UiTempFolder;
namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream does not create them. Binary mode keeps
// the "\r\n" line ends exactly as written.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The title and the single paragraph carry the same text. For example, Page("Fragen") yields a
// window title of "Fragen" and browser text of "Fragen", so one string checks both.
std::string Page(const char* title) {
  return std::string("<html><head><title>") + title + "</title></head><body><p>" + title +
         "</p></body></html>";
}

// A program whose help folder holds a page per topic and a few popups.
class HelpWindowTest : public ::testing::Test {
 protected:
  // Every file is written before the DesktopProgram is constructed, because Start already looks
  // for the help folder's index.html (see the HelpMissing test).
  HelpWindowTest() {
    auto options = TestOptions(temp, secrets);
    const fs::path help = temp / "program" / "help" / "de";
    Write(help / "index.html", Page("Inhalt"));
    Write(help / "programm.html", Page("Programmhilfe"));
    Write(help / "faq.html", Page("Fragen"));
    Write(help / "anleitung.html", Page("Anleitung"));
    // Only these four context numbers have pages. A context that is not listed falls back to the
    // contents page, as the introduction link test below relies on.
    Write(help / "topics.ini",
          "[topics]\r\n1001=index.html\r\n1101=programm.html\r\n1121=faq.html\r\n"
          "1111=anleitung.html\r\n");
    // Each ".topic N" line opens a popup, and the lines after it up to the next ".topic" are its
    // text. The WebsiteURL block has two lines, which the popup shows joined by "\n". The control
    // numbers come from HelpContextOfControl rather than being written out, so they follow the
    // table. Topic 9999 supplies the text that controls without a context of their own get.
    Write(help / "popups_de.txt", ".topic 9999\r\nAllgemeiner Hinweis.\r\n.topic " +
                                      std::to_string(HelpContextOfControl("WebsiteURL")) +
                                      "\r\nDie Adresse Ihrer Website.\r\nZweite Zeile.\r\n.topic " +
                                      std::to_string(HelpContextOfControl("Projektname")) +
                                      "\r\nDer Name des Projekts.\r\n");
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
    // No introduction window at start: the keys go to the main window.
    Write(temp / "program" / "data" / "options.ini", "[introduction]\r\nshow=0\r\n");
    // The program is built last, after options, files and registry value exist; Start is then
    // called explicitly.
    program = std::make_unique<DesktopProgram>(ui, options);
    program->Start();
    // Activating the window and waiting for it makes the QTest key clicks below arrive at the main
    // window rather than being dropped.
    Main().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
  }
  TQuarnelForm& Main() { return program->MainWindow(); }
  TContextHelp& Help() { return *Main().ContextHelp(); }
  // The text is trimmed so that whitespace around the HTML body does not take part in the
  // comparison.
  QString Shown() { return Help().HelpForm()->Browser()->toPlainText().trimmed(); }
  // Looks up the tool button by its object name inside the help form, then clicks it with the left
  // button.
  void Press(const char* button) {
    QTest::mouseClick(Help().HelpForm()->findChild<QToolButton*>(QString::fromLatin1(button)),
                      Qt::LeftButton);
  }

  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  // Members are destroyed in reverse order, so the program goes first, while the frontend, the
  // secret store and the temporary folder it uses still exist.
  std::unique_ptr<DesktopProgram> program;
};

// F2 opens the contents ("Inhalt") in a fresh help window. A window with no history starts with
// ZurueckBtn disabled.
TEST_F(HelpWindowTest, HelpMenuOpensItsTopicsAndTheWindowGoesBackAndForward) {
  QTest::keyClick(&Main(), Qt::Key_F2);
  ASSERT_NE(Help().HelpForm(), nullptr);
  EXPECT_TRUE(Help().HelpForm()->isVisible());
  EXPECT_EQ(Shown(), QStringLiteral("Inhalt"));
  EXPECT_EQ(Help().HelpForm()->windowTitle(), QStringLiteral("Inhalt"));
  EXPECT_FALSE(Help().HelpForm()->findChild<QToolButton*>(QStringLiteral("ZurueckBtn"))->isEnabled());

  // History now holds Inhalt, then Fragen. The next item adds Programmhilfe as the third entry.
  Main().Item(QStringLiteral("FaqItem"))->trigger();
  EXPECT_EQ(Shown(), QStringLiteral("Fragen"));
  Main().Item(QStringLiteral("ProgrammhilfeItem"))->trigger();
  EXPECT_EQ(Shown(), QStringLiteral("Programmhilfe"));

  // Going back twice from Programmhilfe passes Fragen and ends at Inhalt, the first entry, so
  // ZurueckBtn turns off again. Forward then returns to Fragen. InhaltBtn jumps to the contents
  // wherever the history stands.
  Press("ZurueckBtn");
  EXPECT_EQ(Shown(), QStringLiteral("Fragen"));
  Press("ZurueckBtn");
  EXPECT_EQ(Shown(), QStringLiteral("Inhalt"));
  EXPECT_FALSE(Help().HelpForm()->findChild<QToolButton*>(QStringLiteral("ZurueckBtn"))->isEnabled());
  Press("VorwaertsBtn");
  EXPECT_EQ(Shown(), QStringLiteral("Fragen"));
  Press("InhaltBtn");
  EXPECT_EQ(Shown(), QStringLiteral("Inhalt"));

  // The introduction window's guide link opens its topic in the same window.
  Main().IntroductionForm()->findChild<TKvHyperlink*>(QStringLiteral("AnleitungLink"))->Click();
  EXPECT_EQ(Shown(), QStringLiteral("Anleitung"));
  // A topic without a page of its own shows the contents.
  Main().IntroductionForm()->findChild<TKvHyperlink*>(QStringLiteral("MehrInformationenLink"))->Click();
  EXPECT_EQ(Shown(), QStringLiteral("Inhalt"));
}

// Each case sends the event that the what's-this mode sends. It expects the control's popup text
// and a position equal to PlaceHelpPopup for the click point and the primary screen rectangle.
TEST_F(HelpWindowTest, ContextHelpShowsTheControlsPopupOrTheGeneralOneNearTheClick) {
  auto* url = Main().findChild<QLineEdit*>(QStringLiteral("WebsiteURL"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  struct Case {
    QWidget* control;
    QPoint clicked;
    QString text;
  };
  // A label has no context of its own and none of its parents does: the general text.
  QWidget* label = Main().findChild<QLabel*>(QStringLiteral("ProjektLabel"));
  // The second case clicks at the screen's bottom-right corner, so the compared position is the
  // one PlaceHelpPopup derives at the screen edge.
  for (const Case& c :
       {Case{url, {10, 20}, QStringLiteral("Die Adresse Ihrer Website.\nZweite Zeile.")},
        Case{label, {screen.right(), screen.bottom()}, QStringLiteral("Allgemeiner Hinweis.")}}) {
    // What the context help mode sends to the clicked control.
    QHelpEvent event(QEvent::WhatsThis, QPoint(1, 1), c.clicked);
    QApplication::sendEvent(c.control, &event);
    ASSERT_NE(Help().Popup(), nullptr);
    EXPECT_TRUE(Help().Popup()->isVisible());
    EXPECT_EQ(Help().Popup()->text(), c.text);
    const ScreenPoint placed = PlaceHelpPopup({c.clicked.x(), c.clicked.y()},
                                              {screen.left(), screen.top(), screen.width(), screen.height()});
    EXPECT_EQ(Help().Popup()->pos(), QPoint(placed.x, placed.y));
    // Hiding the popup after each case makes the next isVisible check depend on that case alone.
    Help().Popup()->hide();
  }

  // Shift+F1 asks about the control under the pointer, not the one with the focus.
  QWidget* name = Main().findChild<QWidget*>(QStringLiteral("Projektname"));
  // The focus sits on WebsiteURL while the cursor rests on Projektname's centre. The expected text
  // being Projektname's popup shows which of the two Shift+F1 consults.
  url->setFocus();
  QCursor::setPos(name->mapToGlobal(name->rect().center()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(Help().Popup()->isVisible());
  EXPECT_EQ(Help().Popup()->text(), QStringLiteral("Der Name des Projekts."));
  Help().Popup()->hide();

  // "Direkthilfe": the next click asks about the clicked control (here the edit inside the name box).
  Main().Item(QStringLiteral("DirekthilfeItem"))->trigger();
  EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
  QTest::mouseClick(url, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
  EXPECT_TRUE(Help().Popup()->isVisible());
  EXPECT_EQ(Help().Popup()->text(), QStringLiteral("Die Adresse Ihrer Website.\nZweite Zeile."));
}

// Without a help folder, Start reports the missing index.html once. Afterwards the help command
// creates no help form and shows no further message.
TEST(HelpMissing, IsSaidOnceAtStartAndTheHelpCommandsThenDoNothing) {
  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  auto options = TestOptions(temp, secrets);
  // The help folder is removed after TestOptions builds the program folder but before the program
  // is constructed.
  fs::remove_all(temp / "program" / "help");
  WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
  QStringList messages;
  // Records the text of any message box that appears and presses Return on it, so a modal box
  // never blocks Start or the waits below.
  std::function<void(QWidget*)> answer = [&](QWidget* box) {
    if (auto* message = qobject_cast<QMessageBox*>(box)) messages << message->text();
    QTest::keyClick(box, Qt::Key_Return);
  };
  // Armed before construction because the message comes up during Start itself.
  testing::WhenModal(answer);
  DesktopProgram program(ui, options);
  program.Start();
  ASSERT_EQ(messages.size(), 1);
  // The message quotes the full path of the expected index.html under help/de.
  EXPECT_EQ(messages[0],
            QStringLiteral("Die Hilfedatei \"") +
                QString::fromStdString((temp / "program" / "help" / "de" / "index.html").string()) +
                QStringLiteral("\" konnte nicht gefunden werden."));

  // Armed again so that a second message, if one appeared, would be counted and closed rather than
  // left waiting through the qWait.
  testing::WhenModal(answer, 20);
  program.MainWindow().Item(QStringLiteral("HilfeItem"))->trigger();
  QTest::qWait(300);
  EXPECT_EQ(program.MainWindow().ContextHelp()->HelpForm(), nullptr);
  EXPECT_EQ(messages.size(), 1);
}

// For every entry of the table, the named widget must exist on the started main window, and
// HelpContextOf must give it the listed context.
TEST(HelpContexts, EveryNamedControlIsOnTheMainWindow) {
  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
  DesktopProgram program(ui, TestOptions(temp, secrets));
  program.Start();
  for (const ControlHelpContext& entry : ControlHelpContexts()) {
    // Built from data and size, so the control name need not end in a null character.
    const QString name =
        QString::fromLatin1(entry.control.data(), static_cast<qsizetype>(entry.control.size()));
    QWidget* control = program.MainWindow().findChild<QWidget*>(name);
    // Streaming entry.control names the failing control in the message. ASSERT stops at the first
    // missing one, because the next line would dereference it.
    ASSERT_NE(control, nullptr) << entry.control;
    EXPECT_EQ(HelpContextOf(control), entry.context) << entry.control;
  }
}

}  // namespace
}  // namespace pelmora
