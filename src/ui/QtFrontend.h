#pragma once
// The engine's front end under Qt: message boxes, input box, choosers, the
// progress window, the log pane, event processing, the browser, the
// clipboard and the hand-over from worker threads. Lives on the user-interface
// thread. Texts cross from Windows-1252 here.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "base/Frontend.h"
#include "ui/ProgressForm.h"

class QPlainTextEdit;


namespace pelmora {



class QtFrontend final : public QObject, public Frontend {
  Q_OBJECT
 public:
  QtFrontend();

  // The windows it draws into, once they exist. The progress state that came
  // before is handed over at once; the log pane starts with the lines the
  // engine's log window holds already (ActivityLog::WindowLines), since the
  // log keeps them and this front end keeps no copy.
  void AttachMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }
  void AttachProgressForm(TProgressForm* form);
  void AttachLogPane(QPlainTextEdit* pane, const std::vector<std::string>& shownLines = {});

  // The window message boxes belong to: the progress window while it is up
  // (so they show above it), else the active window, else the main window.
  QWidget* DialogParent() const;

  const ProgressState& LastProgress() const { return progress_; }

  // The message box's title for a kind of message.
  static QString CaptionOf(MessageKind kind);

  MessageAnswer ShowMessage(const MessageRequest& request) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& defaultValue) override;
  std::optional<std::filesystem::path> ChooseOpenFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                    const std::filesystem::path& initialFolder) override;
  void UpdateProgress(const ProgressState& state) override;
  void AppendLogLines(const std::vector<std::string>& lines) override;
  void ReplaceLogLines(const std::vector<std::string>& allLines) override;
  void ProcessPendingEvents() override;
  void ProcessEventsUntil(const std::function<bool()>& done) override;
  void WakeUp() override;
  void OpenUrl(const std::string& url) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  void RunOnUiThread(const std::function<void()>& call) override;
  void PostToUiThread(std::function<void()> call) override;

 private:
  std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request, bool save);
  void FlushLogLines();

  QPointer<QWidget> mainWindow_;
  QPointer<TProgressForm> progressForm_;
  QPointer<QPlainTextEdit> logPane_;
  // Lines handed over by workers, shown together once the hand-overs queued
  // meanwhile have run: a busy upload logs three lines per file, and laying
  // out the pane for each would hold up every worker waiting for this thread.
  QStringList pendingLogLines_;
  bool logFlushQueued_ = false;
  bool progressApplyQueued_ = false;  // the same for the progress window
  int handOverDepth_ = 0;  // inside a worker's call
  ProgressState progress_;
};

}  // namespace pelmora
