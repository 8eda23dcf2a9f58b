/*
 * Carries out the engine's front-end calls with Qt widgets: message, input and chooser dialogs,
 * the progress window, the log pane, the clipboard, link opening and the event loop. Every dialog
 * is parented through DialogParent. Worker threads reach this thread through RunOnUiThread, which
 * blocks, or PostToUiThread, which does not. While such a call runs, handOverDepth_ is above zero,
 * and UpdateProgress and AppendLogLines then leave the drawing to one queued call that shows the
 * latest state or all waiting lines together. ProcessEventsUntil and WakeUp let this thread wait
 * in the event loop until a condition holds.
 */
#include "ui/QtFrontend.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <exception>
#include <utility>

#include "app/FileFilter.h"
#include "app/Hyperlink.h"
#include "ui/KvHyperlink.h"
#include "ui/ProgressForm.h"
#include "ui/QtText.h"

namespace pelmora {
namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
  }
  // Reached only for a value outside the listed kinds; such a box shows no icon.
  return QMessageBox::NoIcon;
}

// The buttons of a set, in the order they are shown, with their answers.
std::vector<std::pair<QString, ButtonResult>> ButtonsOf(const MessageRequest& request) {
  const QString ok = TrQt("OK"), cancel = TrQt("Abbrechen");
  const QString yes = TrQt("&Ja"), no = TrQt("&Nein");
  switch (request.buttons) {
    case MessageButtons::Ok: return {{ok, ButtonResult::Ok}};
    case MessageButtons::YesNo: return {{yes, ButtonResult::Yes}, {no, ButtonResult::No}};
    case MessageButtons::YesNoCancel:
      return {{yes, ButtonResult::Yes}, {no, ButtonResult::No}, {cancel, ButtonResult::Cancel}};
    case MessageButtons::OkCancel: return {{ok, ButtonResult::Ok}, {cancel, ButtonResult::Cancel}};
    case MessageButtons::Custom: {
      std::vector<std::pair<QString, ButtonResult>> buttons;
      // Captions map to answers by position: the third caption answers CustomButton(2).
      for (std::size_t i = 0; i < request.customCaptions.size(); ++i)
        buttons.emplace_back(ToQt(request.customCaptions[i]), CustomButton(static_cast<int>(i)));
      return buttons;
    }
  }
  // Any unlisted button set falls back to a single OK button.
  return {{ok, ButtonResult::Ok}};
}

// The engine's CR LF line breaks as Qt's.
QString MessageText(const std::string& text) {
  QString result = ToQt(text);
  // "a\r\nb" becomes "a\nb"; a lone "\r" is left as it is.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return result;
}

}  // namespace

QtFrontend::QtFrontend() { setObjectName(QStringLiteral("QtFrontend")); }

void QtFrontend::AttachProgressForm(TProgressForm* form) {
  progressForm_ = form;
  // A form attached mid-operation starts with the state recorded so far rather than empty.
  if (form) form->Apply(progress_);
}

void QtFrontend::AttachLogPane(QPlainTextEdit* pane, const std::vector<std::string>& shownLines) {
  logPane_ = pane;
  // With a null pane nothing is drawn; the lines stay with the engine's log.
  if (pane) ReplaceLogLines(shownLines);
}

QWidget* QtFrontend::DialogParent() const {
  // A hidden progress form is skipped even though it is still attached.
  if (progressForm_ && progressForm_->isVisible()) return progressForm_;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return mainWindow_;
}

QString QtFrontend::CaptionOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return TrQt("Information");
    case MessageKind::Warning: return TrQt("Warnung");
    case MessageKind::Error: return TrQt("Fehler");
    case MessageKind::Confirmation: return TrQt("Bestätigung");
  }
  // Reached only for a value outside the listed kinds.
  return QStringLiteral("Pelmora");
}

MessageAnswer QtFrontend::ShowMessage(const MessageRequest& request) {
  QMessageBox box(IconOf(request.kind), CaptionOf(request.kind), MessageText(request.text), QMessageBox::NoButton,
                  DialogParent());
  box.setObjectName(QStringLiteral("MessageDlg"));
  box.setTextFormat(Qt::PlainText);
  // The safe answer is also what is returned when the box closes without a click, for example
  // through the title bar.
  const ButtonResult safe = SafeAnswerOf(request);
  std::vector<std::pair<QAbstractButton*, ButtonResult>> buttons;
  for (const auto& [caption, result] : ButtonsOf(request)) {
    QPushButton* button = box.addButton(caption, QMessageBox::ActionRole);
    buttons.emplace_back(button, result);
    if (result == safe) box.setEscapeButton(button);
  }
  // The first listed button takes Enter: Yes for YesNo and YesNoCancel, OK for Ok and OkCancel.
  if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
  if (request.dontShowAgainBox) {
    // Owned by the box, so it is destroyed when the box leaves scope.
    auto* check = new QCheckBox(ToQt(Tr(kDontShowAgainText)), &box);
    check->setObjectName(QStringLiteral("DontShowAgainBox"));
    box.setCheckBox(check);
  }
  box.exec();
  // The answer starts as the safe one, and the loop below replaces it only when a listed button
  // was clicked.
  MessageAnswer answer{safe, box.checkBox() != nullptr && box.checkBox()->isChecked()};
  for (const auto& [button, result] : buttons)
    if (box.clickedButton() == button) answer.button = result;
  return answer;
}

std::optional<std::string> QtFrontend::InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& defaultValue) {
  QInputDialog dialog(DialogParent());
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setWindowTitle(ToQt(caption));
  dialog.setLabelText(ToQt(prompt));
  dialog.setTextValue(ToQt(defaultValue));
  dialog.setOkButtonText(TrQt("OK"));
  dialog.setCancelButtonText(TrQt("Abbrechen"));
  // Cancel yields nullopt, so callers can tell it apart from an accepted empty text.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQt(dialog.textValue());
}

std::optional<std::filesystem::path> QtFrontend::ChooseFile(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(DialogParent(), ToQt(request.title), QString::fromStdString(request.initialFolder.string()),
                     ToQt(ChooserFilter(request.filter)));
  dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The option is the inverse of the request: overwritePrompt true keeps Qt's overwrite
  // confirmation.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  dialog.setDefaultSuffix(ToQt(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(ToQt(request.fileName));
  dialog.setLabelText(QFileDialog::Accept, save ? TrQt("&Speichern") : TrQt("Ö&ffnen"));
  dialog.setLabelText(QFileDialog::Reject, TrQt("Abbrechen"));
  dialog.setLabelText(QFileDialog::LookIn, TrQt("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, TrQt("Dateiname:"));
  dialog.setLabelText(QFileDialog::FileType, TrQt("Dateityp:"));
  // The loop shows the dialog again after a warning. With pathMustExist, choosing "x/a.txt" where
  // folder x does not exist warns and reopens the dialog; only Cancel or an acceptable path ends
  // it.
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const std::filesystem::path chosen = dialog.selectedFiles().front().toStdString();
    if (!request.pathMustExist || std::filesystem::is_directory(chosen.parent_path())) return chosen;
    QMessageBox::warning(&dialog, CaptionOf(MessageKind::Warning),
                         TrQt("Der Ordner \"%1\" existiert nicht.")
                             .arg(QString::fromStdString(chosen.parent_path().string())));
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> QtFrontend::ChooseOpenFile(const FileDialogRequest& request) {
  return ChooseFile(request, false);
}

std::optional<std::filesystem::path> QtFrontend::ChooseSaveFile(const FileDialogRequest& request) {
  return ChooseFile(request, true);
}

std::optional<std::filesystem::path> QtFrontend::ChooseFolder(const std::string& title,
                                                              const std::filesystem::path& initialFolder) {
  QFileDialog dialog(DialogParent(), ToQt(title), QString::fromStdString(initialFolder.string()));
  dialog.setObjectName(QStringLiteral("FolderDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setLabelText(QFileDialog::Accept, TrQt("&Auswählen"));
  dialog.setLabelText(QFileDialog::Reject, TrQt("Abbrechen"));
  dialog.setLabelText(QFileDialog::LookIn, TrQt("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, TrQt("Ordner:"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void QtFrontend::UpdateProgress(const ProgressState& state) {
  progress_ = state;
  if (!progressForm_) return;
  // The thread's own calls draw at once; only calls inside a worker's hand-over are deferred.
  if (handOverDepth_ == 0) {
    progressForm_->Apply(state);
    return;
  }
  // A worker's step (an upload advances the bar per file) shows with the
  // next round of events, the latest state only.
  if (progressApplyQueued_) return;
  // The flag allows one queued call at a time. That call reads progress_ when it runs, so states
  // replaced in the meantime are never drawn.
  progressApplyQueued_ = true;
  QMetaObject::invokeMethod(this, [this] {
    progressApplyQueued_ = false;
    if (progressForm_) progressForm_->Apply(progress_);
  }, Qt::QueuedConnection);
}

void QtFrontend::AppendLogLines(const std::vector<std::string>& lines) {
  if (!logPane_) return;  // the log keeps the lines for the pane to come
  // Lines are collected even when drawing is deferred, so none are lost between flushes.
  for (const std::string& line : lines) pendingLogLines_.append(ToQt(line));
  if (handOverDepth_ == 0) {
    FlushLogLines();  // the user interface's own lines show at once
    return;
  }
  // Further lines join the batch that the already queued flush will show.
  if (logFlushQueued_) return;
  logFlushQueued_ = true;
  QMetaObject::invokeMethod(this, [this] { FlushLogLines(); }, Qt::QueuedConnection);
}

void QtFrontend::FlushLogLines() {
  // The flag is cleared first so that the next deferred line queues a new flush.
  logFlushQueued_ = false;
  if (pendingLogLines_.isEmpty()) return;
  // One append for the whole batch, so the pane is laid out once rather than once per line.
  if (logPane_) logPane_->appendPlainText(pendingLogLines_.join(QLatin1Char('\n')));
  pendingLogLines_.clear();
}

void QtFrontend::ReplaceLogLines(const std::vector<std::string>& allLines) {
  // Lines still waiting would otherwise be appended a second time by the next flush.
  pendingLogLines_.clear();  // allLines holds them
  if (!logPane_) return;
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(allLines.size()));
  for (const std::string& line : allLines) lines.append(ToQt(line));
  logPane_->setPlainText(lines.join(QLatin1Char('\n')));
  // Keeps the newest line in view after the text is replaced.
  logPane_->verticalScrollBar()->setValue(logPane_->verticalScrollBar()->maximum());
}

void QtFrontend::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtFrontend::OpenUrl(const std::string& url) {
  // Failures are not reported: the engine's callers read no answer.
  const QString address = ToQt(url);
  // Openers are tried in the given order, and the first that reports success ends the loop.
  for (LinkOpener how : HyperlinkOpenOrder(TKvURLType::urlHTTP)) {
    // An address the opener program would read as an option is not handed to it.
    if (how == LinkOpener::OpenerProgram && address.startsWith(QLatin1Char('-'))) continue;
    if (TKvHyperlink::OpenWithDesktop(how, address)) return;
  }
}

void QtFrontend::SetClipboardText(const std::string& text) { QApplication::clipboard()->setText(ToQt(text)); }

std::string QtFrontend::ClipboardText() { return FromQt(QApplication::clipboard()->text()); }

// Each wait blocks until some event arrives, so done() is checked again only after an event has
// been handled.
void QtFrontend::ProcessEventsUntil(const std::function<bool()>& done) {
  // Sleeps in the event loop; a worker's hand-over or WakeUp ends each wait.
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtFrontend::WakeUp() {
  // Any event will do: it makes the waiting loop above ask done() again.
  QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
}

void QtFrontend::RunOnUiThread(const std::function<void()>& call) {
  // On this thread the call runs directly. A blocking queued call to an object on its own thread
  // would deadlock, and handOverDepth_ stays at zero, so output is drawn at once.
  if (QThread::currentThread() == thread()) {
    call();
    return;
  }
  // A worker waits until its call has run on the user-interface thread; an
  // error raised there comes back to the worker.
  std::exception_ptr error;
  // The lambda captures call and error by reference, which holds because the worker stays blocked
  // until the lambda has finished.
  QMetaObject::invokeMethod(
      this,
      [&] {
        // Counts the nesting, so output produced inside the call is deferred and batched.
        ++handOverDepth_;
        try {
          call();
        } catch (...) {
          error = std::current_exception();
        }
        --handOverDepth_;
      },
      Qt::BlockingQueuedConnection);
  // The worker sees the exception as if the call had run on its own thread.
  if (error) std::rethrow_exception(error);
}

void QtFrontend::PostToUiThread(std::function<void()> call) {
  if (QThread::currentThread() == thread()) {
    try {
      // Exceptions are swallowed here as on the queued path, where no caller waits to receive
      // them.
      call();
    } catch (...) {
    }
    return;
  }
  // Queued like RunOnUiThread's calls, so a worker's calls run in the order
  // it made them, whichever way each was handed over.
  QMetaObject::invokeMethod(
      this,
      [this, call = std::move(call)] {
        // The lambda owns the moved call, because the worker does not wait for it to run.
        ++handOverDepth_;
        try {
          call();
        } catch (...) {
        }
        --handOverDepth_;
      },
      Qt::QueuedConnection);
}

}  // namespace pelmora
