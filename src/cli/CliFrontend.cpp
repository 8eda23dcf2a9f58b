/*
 * Serves runs without a window. Messages and log lines go to the error stream, questions get
 * SafeAnswerOf's answer, and input boxes and choosers return nothing. Progress becomes a single
 * line that is overwritten in place. One recursive mutex serialises everything that prints, so
 * calls handed to RunOnUiThread may print again under it. A separate mutex and condition variable
 * around a counter let ProcessEventsUntil sleep until WakeUp.
 */
#include "cli/CliFrontend.h"

#include <ostream>

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/ProgressLine.h"
#include "formats/Cp1252.h"

namespace pelmora::cli {
namespace {

// The labels are German like the program's own messages, so ShowMessage can tell when a text
// already starts with its label.
const char* KindLabel(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return "Hinweis";
    case MessageKind::Warning: return "Warnung";
    case MessageKind::Error: return "Fehler";
    case MessageKind::Confirmation: return "Frage";
  }
  // Reached only for a value outside the enumerators.
  return "Hinweis";
}

std::string CaptionOf(const MessageRequest& request, ButtonResult button) {
  switch (button) {
    case ButtonResult::Ok: return "OK";
    case ButtonResult::Cancel: return "Abbrechen";
    case ButtonResult::Yes: return "Ja";
    case ButtonResult::No: return "Nein";
    default: break;
  }
  // Any other button value is taken as a custom one. Its caption comes from customCaptions when
  // the index fits; otherwise the raw number is shown, e.g. "7".
  const int index = CustomButtonIndex(button);
  if (index >= 0 && index < static_cast<int>(request.customCaptions.size())) return request.customCaptions[index];
  return std::to_string(static_cast<int>(button));
}

// Message texts carry CR LF; the terminal wants LF, and "&" marks a shortcut.
std::string ForTerminal(std::string_view cp1252) {
  // The text is converted first and CR LF pairs are collapsed afterwards; a lone CR stays.
  // Example: "a\r\nb" becomes "a\nb".
  std::string text = Cp1252ToUtf8(cp1252);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) result += text[i];
  return result;
}

std::size_t StandardErrorColumns() {
  winsize size{};
  // Asks the terminal on standard error for its width, falling back to 80 when the call fails or
  // reports zero columns.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// The shortest gap between two redraws of plain counting steps, which allows at most ten redraws a
// second.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string WithoutShortcutMark(std::string caption) {
  std::erase(caption, '&');
  return caption;
}

}  // namespace

// An explicit width wins. Otherwise a terminal on stderr is asked for its width, and anything else
// counts as 80 columns.
CliFrontend::CliFrontend(std::ostream& out, std::ostream& err, bool quiet, bool errIsTerminal,
                         std::size_t terminalWidth)
    : out_(out),
      err_(err),
      quiet_(quiet),
      errIsTerminal_(errIsTerminal),
      terminalWidth_(terminalWidth > 0 ? terminalWidth : (errIsTerminal ? StandardErrorColumns() : 80)) {}

void CliFrontend::DrawProgressLine() {
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - countingSince_).count();
  // The carriage return and the erase-to-end-of-line sequence overwrite the previous progress
  // line. The seconds since countingSince_ let FormatProgressLine compute a rate.
  err_ << "\r\x1b[K" << ForTerminal(FormatProgressLine(progress_, elapsed, terminalWidth_)) << std::flush;
  progressLineShown_ = true;
  lastDrawn_ = now;
}

void CliFrontend::ClearProgressLine() {
  // Nothing is written when no line is on screen, so plain output is not littered with escape
  // sequences.
  if (!progressLineShown_) return;
  err_ << "\r\x1b[K" << std::flush;
  progressLineShown_ = false;
}

MessageAnswer CliFrontend::ShowMessage(const MessageRequest& request) {
  std::lock_guard lock(mutex_);
  // The answer is chosen even when nothing is printed, so quiet runs answer exactly as loud ones
  // do.
  const ButtonResult answer = SafeAnswerOf(request);
  // Quiet hides everything except errors.
  if (!quiet_ || request.kind == MessageKind::Error) {
    ClearProgressLine();
    // Many of the program's messages name their kind themselves ("Fehler: ...").
    const std::string label = std::string(KindLabel(request.kind)) + ": ";
    if (!request.text.starts_with(label)) err_ << label;
    err_ << ForTerminal(request.text) << '\n';
    // A question gets its chosen answer on the following line, e.g. "  -> Nein", without the
    // shortcut mark.
    if (request.buttons != MessageButtons::Ok)
      err_ << "  -> " << ForTerminal(WithoutShortcutMark(CaptionOf(request, answer))) << '\n';
    err_ << std::flush;
  }
  return {answer, false};
}

// Nobody can type here, so every input box counts as cancelled.
std::optional<std::string> CliFrontend::InputBox(const std::string&, const std::string&, const std::string&) {
  return std::nullopt;
}

std::optional<std::filesystem::path> CliFrontend::ChooseOpenFile(const FileDialogRequest&) { return std::nullopt; }
std::optional<std::filesystem::path> CliFrontend::ChooseSaveFile(const FileDialogRequest&) { return std::nullopt; }
std::optional<std::filesystem::path> CliFrontend::ChooseFolder(const std::string&, const std::filesystem::path&) {
  return std::nullopt;
}

void CliFrontend::UpdateProgress(const ProgressState& state) {
  std::lock_guard lock(mutex_);
  // Off a terminal or when quiet, the state is not even stored, so progress_.visible stays as it
  // was and AppendLogLines never redraws.
  if (!errIsTerminal_ || quiet_) return;
  const ProgressState before = progress_;
  progress_ = state;
  if (!state.visible) {
    ClearProgressLine();
    return;
  }
  // The rate counts from the showing, or from where the bar was set back.
  const auto now = std::chrono::steady_clock::now();
  // Example: going from 50 of 100 back to 0 of 100, or to a new maximum, restarts the rate.
  if (!before.visible || state.position < before.position || state.maximum != before.maximum) countingSince_ = now;
  // Counting steps come faster than a terminal wants them; a new step text,
  // the first and the last count are drawn at once.
  const bool news = !before.visible || state.text != before.text || state.barVisible != before.barVisible ||
                    state.position == state.maximum;
  // Any other step is drawn only when 100 ms have passed since the last drawing. A skipped step is
  // shown only if a later update arrives.
  if (news || now - lastDrawn_ >= kRedrawInterval) DrawProgressLine();
}

void CliFrontend::AppendLogLines(const std::vector<std::string>& lines) {
  std::lock_guard lock(mutex_);
  if (quiet_) return;
  // Log lines go above the progress line: it is erased first and drawn again after them.
  ClearProgressLine();
  for (const auto& line : lines) err_ << Cp1252ToUtf8(line) << '\n';
  err_ << std::flush;
  // The progress line stays below the log.
  if (errIsTerminal_ && progress_.visible) DrawProgressLine();
}

void CliFrontend::ReplaceLogLines(const std::vector<std::string>&) {
  // The lines were printed as they came; a terminal cannot take them back.
}

void CliFrontend::OpenUrl(const std::string& url) {
  std::lock_guard lock(mutex_);
  // With no browser to open, the address is printed on Out() instead.
  out_ << Cp1252ToUtf8(url) << '\n' << std::flush;
}

void CliFrontend::SetClipboardText(const std::string& text) {
  std::lock_guard lock(mutex_);
  clipboard_ = text;
  // The text is kept for ClipboardText and also printed, because no system clipboard is used here.
  out_ << ForTerminal(text) << '\n' << std::flush;
}

std::string CliFrontend::ClipboardText() {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

void CliFrontend::RunOnUiThread(const std::function<void()>& call) {
  std::lock_guard lock(mutex_);
  // Runs the call on the calling thread; the recursive mutex lets it call back into the printing
  // methods without deadlock.
  RunInPlaceAsUiThread(call);
}

void CliFrontend::ProcessEventsUntil(const std::function<bool()>& done) {
  for (;;) {
    // The counter is read before done() runs. A WakeUp that arrives between done() and the wait
    // changes the count, so the predicate returns at once and the wake-up is not lost.
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(wakeMutex_);
      seen = wakeUps_;
    }
    if (done()) return;
    std::unique_lock lock(wakeMutex_);
    // The predicate also absorbs spurious wake-ups.
    wakeChanged_.wait(lock, [&] { return wakeUps_ != seen; });
  }
}

void CliFrontend::WakeUp() {
  {
    std::lock_guard lock(wakeMutex_);
    ++wakeUps_;
  }
  wakeChanged_.notify_all();
}

}  // namespace pelmora::cli
