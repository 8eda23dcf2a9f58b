/*
 * Walks the keyword list one keyword at a time under an OperationGuard. Each step selects only the
 * current keyword, opens its search through OpenSelectedKeywordsInBrowser, and asks through
 * AskNextStep whether to go on, remove it or stop. The progress window shows the index as its
 * position and is hidden by a scope guard however the loop ends. CancelRequested is checked both
 * before and after each opening.
 */
#include "keywords/KeywordBrowseLoop.h"

#include <optional>

#include "app/ProgressWindow.h"
#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "keywords/KeywordList.h"
#include "keywords/ResearchServices.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

enum class NextStep { Continue, Remove, Stop };

NextStep AskNextStep(Frontend& ui, const std::string& keyword) {
  std::string text = Tr(kBrowseNextQuestion);
  text.replace(text.find("%s"), 2, keyword);
  MessageRequest question;
  question.kind = MessageKind::Confirmation;
  question.text = std::move(text);
  question.buttons = MessageButtons::Custom;
  question.customCaptions = {Tr("Fortfahren"), Tr("L\xF6schen"), Tr("Abbrechen")};
  question.safeAnswer = CustomButton(2);  // Escape stops
  const ButtonResult answer = ui.ShowMessage(question).button;
  // Any answer besides the first two buttons stops, Escape included.
  if (answer == CustomButton(0)) return NextStep::Continue;
  if (answer == CustomButton(1)) return NextStep::Remove;
  return NextStep::Stop;
}

}  // namespace

KeywordBrowseResult BrowseAllKeywords(KeywordList& list, const KeywordBrowseEnvironment& env,
                                      KeywordBrowseStart start) {
  KeywordBrowseResult result;
  // Checked before asking, so no question comes up while another operation runs; TryBegin checks
  // again below.
  if (env.flags.OperationRunning) return result;
  MessageRequest confirm;
  confirm.kind = MessageKind::Confirmation;
  confirm.text = Tr(kBrowseAllQuestion);
  confirm.buttons = MessageButtons::OkCancel;
  if (env.ui.ShowMessage(confirm).button != ButtonResult::Ok) return result;

  std::optional<OperationGuard> guard = OperationGuard::TryBegin(env.flags);
  if (!guard) return result;
  result.ran = true;
  std::size_t index = 0;
  if (start == KeywordBrowseStart::SelectedKeyword) {
    const std::vector<std::size_t> selection = list.Selection();
    // With no selection the loop starts at the first keyword.
    if (!selection.empty()) index = selection.front();
  }
  ProgressWindow& progress = env.progress;
  progress.SetText("");
  progress.ShowBar(true);
  progress.SetPosition(0);
  progress.SetMaximum(static_cast<int>(list.Count()));
  progress.Show();
  // The window goes also when a step ends by an error; the guard then clears
  // the flags.
  struct HideAtEnd {
    ProgressWindow& progress;
    ~HideAtEnd() { progress.Hide(); }
  } hideAtEnd{progress};

  while (index < list.Count() && !env.flags.CancelRequested) {
    progress.SetPosition(static_cast<int>(index));
    list.SelectOnly(index);
    // Handles pending events so the new selection and position show before the search opens.
    env.ui.ProcessPendingEvents();
    result.opened += OpenSelectedKeywordsInBrowser(list, env.ui, env.searchUrl, env.languageCode);
    if (env.flags.CancelRequested) break;
    const NextStep next = AskNextStep(env.ui, list.At(index).keyword);
    if (next == NextStep::Stop) break;
    if (next == NextStep::Remove) {
      // The same index now holds the next keyword.
      result.removed += list.RemoveSelected();
    } else {
      ++index;
    }
  }
  // Fills the bar however the loop ended, before HideAtEnd hides the window on return.
  progress.SetPosition(static_cast<int>(list.Count()));
  env.ui.ProcessPendingEvents();
  return result;
}

}  // namespace pelmora
