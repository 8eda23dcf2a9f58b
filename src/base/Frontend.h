#pragma once
// The one way the core reaches the user. Every message box, input box, file
// and folder chooser, the progress window, the log window, event processing,
// the browser, the clipboard and the hand-over from worker threads go through
// this interface, so the core runs the same under the Qt windows, the command
// line and the tests.
//
// All texts are Windows-1252; paths are native file-system paths.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelmora {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel, Custom };

// Button results. The numbers are stored in dsa.ini as the last answer of a
// switched-off dialog, so they must never change. A custom button i (0-based,
// in the order of MessageRequest::customCaptions) answers CustomButton(i).
enum class ButtonResult : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };
constexpr int kFirstCustomButton = 100;
constexpr ButtonResult CustomButton(int index) { return static_cast<ButtonResult>(kFirstCustomButton + index); }
constexpr int CustomButtonIndex(ButtonResult result) { return static_cast<int>(result) - kFirstCustomButton; }

// The caption of the check box that switches a dialog off.
inline constexpr const char* kDontShowAgainText = "Diese Meldung nicht mehr anzeigen";

struct MessageRequest {
  MessageKind kind = MessageKind::Information;
  std::string text;
  MessageButtons buttons = MessageButtons::Ok;
  std::vector<std::string> customCaptions;  // with MessageButtons::Custom
  // The answer a front end that cannot ask gives, and the one Escape gives.
  // Unset: the non-destructive button of the set (OK, No, Cancel); for custom
  // buttons the last one.
  std::optional<ButtonResult> safeAnswer;
  bool dontShowAgainBox = false;  // show the check box kDontShowAgainText
};

struct MessageAnswer {
  ButtonResult button = ButtonResult::None;
  bool dontShowAgain = false;  // the check box was ticked
};

// The answer given where nobody can be asked: the request's safeAnswer, or
// the non-destructive button of its set.
ButtonResult SafeAnswerOf(const MessageRequest& request);

struct FileDialogRequest {
  std::string title;
  std::string fileName;       // proposed name
  std::string filter;         // "Text|*.txt|Alle Dateien|*.*"
  std::string defaultExtension;
  std::filesystem::path initialFolder;
  bool overwritePrompt = false;  // save: ask before replacing a file
  bool pathMustExist = false;
  bool fileMustExist = false;    // open: only existing files
};

// The progress window's visible state. The core's ProgressWindow owns the
// logic (app/ProgressWindow.h) and hands every change to the front end.
struct ProgressState {
  bool visible = false;
  std::string text;
  int maximum = 100;
  int position = 0;
  bool barVisible = false;  // hidden: "Bitte warten... Dies kann einige Zeit dauern." shows instead
  bool cancelEnabled = true;
};

class Frontend {
 public:
  // The thread that makes the front end is its user-interface thread.
  Frontend();
  virtual ~Frontend() = default;
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Message boxes (modal).
  virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;

  // Input box: the entered text, or nothing when cancelled.
  virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& defaultValue) = 0;

  // Choosers: the chosen path, or nothing when cancelled.
  virtual std::optional<std::filesystem::path> ChooseOpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> ChooseSaveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                            const std::filesystem::path& initialFolder) = 0;

  // Progress window: called on every change of its state.
  virtual void UpdateProgress(const ProgressState& state) = 0;

  // Log window: lines appended at its end, or all lines replaced (when the
  // capacity rule cut off its older paragraphs).
  virtual void AppendLogLines(const std::vector<std::string>& lines) = 0;
  virtual void ReplaceLogLines(const std::vector<std::string>& allLines) = 0;

  // Lets the user interface handle what is waiting (repaints, the Cancel
  // button) during long work on its own thread.
  virtual void ProcessPendingEvents() = 0;

  // Opens an address with the user's browser; failures are not reported.
  virtual void OpenUrl(const std::string& url) = 0;

  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;

  // Runs call on the user-interface thread and returns when it has run there.
  // Called on the user-interface thread itself, it runs call at once.
  virtual void RunOnUiThread(const std::function<void()>& call) = 0;
  // Runs call on the user-interface thread, in order with the calling
  // thread's other hand-overs, without waiting for it where the front end
  // can (the windows); elsewhere as RunOnUiThread. For work whose result the
  // caller does not need; an error raised by call is dropped.
  virtual void PostToUiThread(std::function<void()> call) {
    try {
      RunOnUiThread(call);
    } catch (...) {
    }
  }

  // On the user-interface thread: handles its events (hand-overs included)
  // until done() is true, sleeping while nothing happens. done runs on this
  // thread after every round of events and after every WakeUp; code that
  // makes it true on another thread calls WakeUp afterwards.
  virtual void ProcessEventsUntil(const std::function<bool()>& done) = 0;
  // From any thread: a waiting ProcessEventsUntil asks its done() again.
  virtual void WakeUp() = 0;

  // True on the user-interface thread, and inside a hand-over that the front
  // end runs in place on the worker (front ends without an event loop).
  bool OnUiThread() const;

 protected:
  // For RunOnUiThread of a front end that runs hand-overs on the calling
  // worker, serialised by its own lock: the call counts as on the
  // user-interface thread.
  void RunInPlaceAsUiThread(const std::function<void()>& call);

 private:
  std::thread::id uiThread_;
};

// Functions that touch the project, the windows or the log may only run on
// the user-interface thread. Elsewhere they would race with it, so this stops
// the program with a message naming `where` rather than let them go on.
void RequireUiThread(const Frontend& ui, const char* where);

}  // namespace pelmora
