/*
 * Exercises the Qt front end from outside: conversion between the program's single-byte strings
 * and QString, message boxes, the log pane, calls handed from worker threads to the user-interface
 * thread, and the input box. A modal box is driven by a callback given to WhenModal before the
 * call that opens it. The callback gets the box widget, inspects it and closes it by a click or a
 * key, and only then does ShowMessage or InputBox return. The thread tests start a std::thread and
 * pump events until the worker sets its flag, then join it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/ProgressWindow.h"
#include "base/ProgramFlags.h"
#include "ui/ProgressForm.h"
#include "ui/QtFrontend.h"
#include "ui/QtText.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

using testing::WhenModal;

// Each high byte must become the character shown in the expected string, and FromQt must give back
// the very same bytes; 0x80 is the case a plain Latin-1 conversion would turn into a control
// character instead of the euro sign.
TEST(QtText, Windows1252CrossesToQtAndBack) {
  const std::string text = "Schlagw\xF6rter \x80 \xDF";
  EXPECT_EQ(ToQt(text), QStringLiteral("Schlagwörter € ß"));
  EXPECT_EQ(FromQt(ToQt(text)), text);
}

// Searches all descendant push buttons for an exact caption match, mnemonic ampersands included,
// so callers pass "&Ja" and not "Ja"; gives nullptr if none matches.
QPushButton* ButtonWithText(QWidget* box, const QString& text) {
  for (QPushButton* button : box->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

// Each row opens a confirmation with one button set, clicks one caption and expects that button's
// result. In the custom row "Löschen" is the second caption, index 1, so the answer is
// CustomButton(1).
TEST(QtFrontend, EveryButtonSetAnswersWithTheClickedButton) {
  struct Case {
    MessageButtons buttons;
    std::vector<std::string> custom;
    QString click;
    ButtonResult expected;
  };
  const Case cases[] = {
      {MessageButtons::Ok, {}, QStringLiteral("OK"), ButtonResult::Ok},
      {MessageButtons::YesNo, {}, QStringLiteral("&Ja"), ButtonResult::Yes},
      {MessageButtons::YesNo, {}, QStringLiteral("&Nein"), ButtonResult::No},
      {MessageButtons::YesNoCancel, {}, QStringLiteral("Abbrechen"), ButtonResult::Cancel},
      {MessageButtons::OkCancel, {}, QStringLiteral("OK"), ButtonResult::Ok},
      {MessageButtons::Custom, {"In den Papierkorb", "L\xF6schen", "Abbrechen"}, QStringLiteral("Löschen"),
       CustomButton(1)},
  };
  QtFrontend ui;
  for (const Case& c : cases) {
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = "Frage?";
    request.buttons = c.buttons;
    request.customCaptions = c.custom;
    QString title;
    // Set up before ShowMessage, which does not return until the box is closed; the title is
    // captured here and compared afterwards.
    WhenModal([&](QWidget* box) {
      title = box->windowTitle();
      ButtonWithText(box, c.click)->click();
    });
    EXPECT_EQ(ui.ShowMessage(request).button, c.expected) << c.click.toStdString();
    EXPECT_EQ(title, QStringLiteral("Bestätigung"));
  }
}

// Escape answers with safeAnswer when the request has one; without it the rows expect No for
// YesNo, Cancel for YesNoCancel and Ok for Ok. dontShowAgainBox adds a checkbox whose tick comes
// back in the answer.
TEST(QtFrontend, EscapeGivesTheSafeAnswerAndTheBoxReportsTheTick) {
  QtFrontend ui;
  struct Case {
    MessageButtons buttons;
    std::optional<ButtonResult> safe;
    ButtonResult expected;
  };
  const Case cases[] = {
      {MessageButtons::YesNo, std::nullopt, ButtonResult::No},
      {MessageButtons::YesNoCancel, std::nullopt, ButtonResult::Cancel},
      {MessageButtons::Ok, std::nullopt, ButtonResult::Ok},
      {MessageButtons::YesNo, ButtonResult::Yes, ButtonResult::Yes},
  };
  for (const Case& c : cases) {
    MessageRequest request;
    request.text = "Text";
    request.buttons = c.buttons;
    request.safeAnswer = c.safe;
    WhenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(ui.ShowMessage(request).button, c.expected);
  }

  MessageRequest switchable;
  switchable.kind = MessageKind::Information;
  // The CR LF break must reach the box as a single LF.
  switchable.text = "Fertig.\r\nZweite Zeile";
  switchable.dontShowAgainBox = true;
  QString shownText;
  WhenModal([&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    shownText = box->text();
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    ASSERT_NE(box->checkBox(), nullptr);
    EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Diese Meldung nicht mehr anzeigen"));
    box->checkBox()->setChecked(true);
    ButtonWithText(box, QStringLiteral("OK"))->click();
  });
  const MessageAnswer answer = ui.ShowMessage(switchable);
  EXPECT_EQ(answer.button, ButtonResult::Ok);
  EXPECT_TRUE(answer.dontShowAgain);
  EXPECT_EQ(shownText, QStringLiteral("Fertig.\nZweite Zeile"));
}

// While the progress window is up, a message must be parented to the attached progress form, not
// the main window, so it shows above it; once the window is hidden, DialogParent must no longer
// give the form.
TEST(QtFrontend, MessagesShowAboveTheProgressWindowWhileItIsUp) {
  QtFrontend ui;
  ProgramFlags flags;
  ProgressWindow progress(ui, flags);
  QWidget main;
  TProgressForm form(progress, &main);
  ui.AttachMainWindow(&main);
  ui.AttachProgressForm(&form);
  progress.Show();
  QWidget* parent = nullptr;
  WhenModal([&](QWidget* box) {
    parent = box->parentWidget();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  MessageRequest request;
  request.text = "Warnung";
  ui.ShowMessage(request);
  EXPECT_EQ(parent, &form);
  progress.Hide();
  EXPECT_NE(ui.DialogParent(), &form);
}

// AttachLogPane fills the pane from the list it is handed, not with the line appended before it,
// as the expected text shows; later appends follow after a newline, and ReplaceLogLines swaps the
// whole content.
TEST(QtFrontend, LogPaneGetsTheLinesLoggedBeforeItExisted) {
  QtFrontend ui;
  ui.AppendLogLines({"vor dem Fenster"});  // no pane yet: the log keeps its lines itself
  QPlainTextEdit pane;
  // The empty third line becomes a blank line: joining the four lines with newlines gives
  // "/daten\n\n14:04:00" in the pane.
  ui.AttachLogPane(&pane, {"14:03:59:\tProjektverzeichnis:", "\t/daten", ""});
  // The literal is split after \xDF because "e" is a hex digit and would otherwise be read as part
  // of the escape.
  ui.AppendLogLines({"14:04:00:\tGr\xF6\xDF" "e"});
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("14:03:59:\tProjektverzeichnis:\n\t/daten\n\n14:04:00:\tGröße"));
  ui.ReplaceLogLines({"neu"});
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("neu"));
}

// Lines a worker hands over reach the pane together after its hand-overs,
// in order; a line of the user-interface thread's own shows at once, after them.
TEST(QtFrontend, WorkerLinesReachThePaneInOrderAndOwnLinesAtOnce) {
  QtFrontend ui;
  QPlainTextEdit pane;
  ui.AttachLogPane(&pane, {});
  bool workerDone = false;
  std::thread worker([&] {
    // line is captured by reference in the handed-over call; that holds because RunOnUiThread from
    // a worker waits until the call has run.
    for (const char* line : {"eins", "zwei", "drei"}) ui.RunOnUiThread([&] { ui.AppendLogLines({line}); });
    workerDone = true;
  });
  // The worker's calls can only run while this thread processes events, so events are pumped until
  // it is done, with a five-second limit so a hang ends the test.
  QElapsedTimer timer;
  timer.start();
  while (!workerDone && timer.elapsed() < 5000) QCoreApplication::processEvents();
  worker.join();
  ui.AppendLogLines({"vier"});
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("eins\nzwei\ndrei\nvier"));
  ui.RunOnUiThread([&] { ui.AppendLogLines({"f\xFC" "nf"}); });
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("eins\nzwei\ndrei\nvier\nfünf"));
}

// Posted calls do not wait, run on the user-interface thread, and keep their
// order with the worker's waiting hand-overs.
TEST(QtFrontend, PostedCallsRunInOrderWithTheWorkersOtherHandOvers) {
  QtFrontend ui;
  std::vector<int> order;
  bool allOnUiThread = true;
  bool workerDone = false;
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      ui.PostToUiThread([&, i] {
        allOnUiThread = allOnUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        order.push_back(i);
      });
    }
    // The throwing post must neither reach the worker nor stop the call queued behind it: order
    // still ends with 50.
    ui.PostToUiThread([] { throw std::runtime_error("dropped"); });
    ui.RunOnUiThread([&] { order.push_back(50); });
    workerDone = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!workerDone && timer.elapsed() < 5000) QCoreApplication::processEvents();
  worker.join();
  ASSERT_EQ(order.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(allOnUiThread);
}

// A worker's call runs on the user-interface thread and waits; an exception thrown there comes
// back out of RunOnUiThread in the worker and can be caught there.
TEST(QtFrontend, WorkersHandTheirCallsToTheUiThreadAndWait) {
  QtFrontend ui;
  QThread* ranOn = nullptr;
  bool workerDone = false;
  bool errorCameBack = false;
  std::thread worker([&] {
    ui.RunOnUiThread([&] { ranOn = QThread::currentThread(); });
    try {
      ui.RunOnUiThread([] { throw std::runtime_error("kaputt"); });
    } catch (const std::runtime_error&) {
      errorCameBack = true;
    }
    workerDone = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!workerDone && timer.elapsed() < 5000) QCoreApplication::processEvents();
  worker.join();
  EXPECT_EQ(ranOn, QThread::currentThread());
  EXPECT_TRUE(errorCameBack);

  // On the UI thread itself the call runs at once.
  bool ran = false;
  ui.RunOnUiThread([&] { ran = true; });
  EXPECT_TRUE(ran);
}

// Return gives the field's text converted back to single-byte text, so the default "Alt" with "ä"
// appended comes back as "Alt" and byte 0xE4; Escape gives std::nullopt.
TEST(QtFrontend, InputBoxGivesTheTextOrNothing) {
  QtFrontend ui;
  WhenModal([](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>();
    edit->setText(edit->text() + QStringLiteral("ä"));
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(ui.InputBox("Projekt umbenennen", "Neuer Name:", "Alt"), std::optional<std::string>("Alt\xE4"));
  WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  EXPECT_EQ(ui.InputBox("Projekt umbenennen", "Neuer Name:", "Alt"), std::nullopt);
}

}  // namespace
}  // namespace pelmora
