#pragma once
// The command line's front end. Nobody can be asked: notices are printed,
// questions get their safe answer (never a destructive one), choosers and
// input boxes are cancelled. Log window lines go to the error stream unless
// quiet; progress is drawn as one line there when it is a terminal
// (cli/ProgressLine.h), kept below the log lines and redrawn at most ten
// times a second. Texts are converted from Windows-1252 to UTF-8 on the way out.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <mutex>

#include "base/Frontend.h"

namespace pelmora::cli {

class CliFrontend final : public Frontend {
 public:
  // terminalWidth: the columns of the terminal on err (0: ask the terminal on standard error, else 80).
  CliFrontend(std::ostream& out, std::ostream& err, bool quiet, bool errIsTerminal, std::size_t terminalWidth = 0);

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
  void ProcessPendingEvents() override {}
  void OpenUrl(const std::string& url) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  // Hand-overs run in place on the worker, under the printing lock.
  void RunOnUiThread(const std::function<void()>& call) override;
  // With nothing to handle, this only sleeps until WakeUp.
  void ProcessEventsUntil(const std::function<bool()>& done) override;
  void WakeUp() override;

 private:
  void ClearProgressLine();
  void DrawProgressLine();

  std::ostream& out_;
  std::ostream& err_;
  bool quiet_;
  bool errIsTerminal_;
  bool progressLineShown_ = false;
  std::size_t terminalWidth_;
  ProgressState progress_;  // the last state handed over
  std::chrono::steady_clock::time_point countingSince_;
  std::chrono::steady_clock::time_point lastDrawn_;
  std::string clipboard_;
  std::recursive_mutex mutex_;  // one printer at a time; hand-overs run under it
  std::mutex wakeMutex_;
  std::condition_variable wakeChanged_;
  std::uint64_t wakeUps_ = 0;  // counts WakeUp calls; under wakeMutex_
};

}  // namespace pelmora::cli
