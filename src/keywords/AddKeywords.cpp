/*
 * Backs the add-keywords dialog with a pending list of keyword strings, an optional selection in
 * it, and the page the new keywords will get. Entries arrive through Enter, split at commas when
 * commaSplitting is set, or through LoadFromFile as decoded, trimmed and length-filtered lines.
 * The page starts as the index file name and changes through UseStartPage, ChoosePage or Suggest.
 * Insert hands every pending entry to the KeywordList with that page and then empties the pending
 * list, so nothing is kept between inserts.
 */
#include "keywords/AddKeywords.h"

#include "base/Frontend.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "keywords/BestPage.h"
#include "keywords/KeywordCsv.h"
#include "keywords/KeywordFileText.h"
#include "keywords/KeywordList.h"
#include "keywords/PageTree.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {

std::vector<std::string> SplitKeywordInput(std::string_view text, bool commaSplitting) {
  std::vector<std::string> entries;
  if (text.empty()) return entries;
  if (!commaSplitting) {
    entries.emplace_back(text);
    return entries;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    // Only a non-empty span becomes an entry, while a span of blanks is trimmed to an empty entry:
    // "a, ,b,,c" gives "a", "", "b" and "c".
    if (end > start) entries.push_back(TrimControl(text.substr(start, end - start)));
    // A trailing comma, as in "a,", leaves start at text.size(), so the loop ends without adding
    // an entry.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return entries;
}

std::vector<std::string> KeywordLinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : TextLines(text)) {
    std::string trimmed = TrimControl(line);
    if (!trimmed.empty()) lines.push_back(std::move(trimmed));
  }
  return lines;
}

AddKeywordsModel::AddKeywordsModel(KeywordList& list) : list_(list), page_(list.IndexFileName()) {}

void AddKeywordsModel::SelectPending(std::size_t index) {
  // An index past the list end is ignored and keeps the previous selection.
  if (index < pending_.size()) selected_ = index;
}

void AddKeywordsModel::Enter(std::string_view editText) {
  for (std::string& entry : SplitKeywordInput(editText, commaSplitting)) pending_.push_back(std::move(entry));
}

bool AddKeywordsModel::LoadFromFile(Frontend& ui, TDSAQuarnelStorage& dialogFlags) {
  ShowSwitchableMessage(ui, dialogFlags, kDsaKeywordsLoadFromFile,
                        Tr("Mit dieser Funktion k\xF6nnen Sie aus einer Textdatei Schlagw\xF6rter in die Liste "
                        "einf\xFCgen lassen.\r\nVoraussetzung: Jedes Schlagwort muss in einer eigenen Zeile stehen."));
  FileDialogRequest request;
  request.title = Tr("Schlagw\xF6rter aus Datei laden");
  request.filter = Tr("Alle Dateien|*.*");
  request.fileMustExist = true;
  const auto path = ui.ChooseOpenFile(request);
  if (!path) return false;
  const Result<std::string> text = ReadWholeFile(*path);
  if (!text) {
    MessageRequest error;
    error.kind = MessageKind::Error;
    error.text = Tr("Die Datei \"") + TextFromNativePath(*path) + Tr("\" kann nicht gelesen werden.");
    ui.ShowMessage(error);
    return false;
  }
  const KeywordFileText decoded = DecodeKeywordFile(*text);
  if (decoded.refusal) {
    MessageRequest error;
    error.kind = MessageKind::Error;
    error.text = NoKeywordFileText(TextFromNativePath(*path), *decoded.refusal);
    ui.ShowMessage(error);
    return false;
  }
  // The limit collects the lines it rejects, so a single warning can follow the loop instead of
  // one message per line.
  KeywordLengthLimit lengthLimit(maxKeywordLength);
  for (const KeywordFileLine& line : decoded.lines) {
    if (line.unconvertible) {
      list_.Log().LogLine(UnconvertibleLineText(line));
      continue;
    }
    std::string keyword = TrimControl(line.text);
    // Blank lines are dropped after trimming and never reach the length test.
    if (keyword.empty()) continue;
    if (!lengthLimit.Allows(keyword)) continue;
    pending_.push_back(std::move(keyword));
  }
  if (const auto tooLong = lengthLimit.Warning()) {
    MessageRequest warning;
    warning.kind = MessageKind::Warning;
    warning.text = *tooLong;
    list_.Log().LogLine(warning.text);
    ui.ShowMessage(warning);
  }
  return true;
}

bool AddKeywordsModel::ClearPending(Frontend& ui) {
  MessageRequest question;
  question.kind = MessageKind::Confirmation;
  question.text = Tr("Sollen wirklich alle Eintr\xE4ge der Liste entfernt werden?");
  question.buttons = MessageButtons::YesNo;
  // Any answer other than Yes keeps both the entries and the selection.
  if (ui.ShowMessage(question).button != ButtonResult::Yes) return false;
  pending_.clear();
  selected_.reset();
  return true;
}

void AddKeywordsModel::RemoveSelectedPending() {
  // Nothing happens without a selection or with one that points past the list.
  if (!selected_ || *selected_ >= pending_.size()) return;
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(*selected_));
  if (pending_.empty()) {
    selected_.reset();
  } else if (*selected_ >= pending_.size()) {
    selected_ = pending_.size() - 1;
  }
}

void AddKeywordsModel::UseStartPage() { page_ = list_.IndexFileName(); }

bool AddKeywordsModel::ChoosePage(const PageTree& tree, int node) {
  // The root and any node CanChoose rejects leave the page unchanged.
  if (node == tree.Root() || !tree.CanChoose(node)) return false;
  page_ = tree.PagePathOfNode(node);
  return true;
}

std::string AddKeywordsModel::SuggestionTerms(std::string_view editText) const {
  if (!editText.empty()) return std::string(editText);
  // A selection past the list end falls through to the first entry.
  if (selected_ && *selected_ < pending_.size()) return pending_[*selected_];
  if (!pending_.empty()) return pending_.front();
  return {};
}

bool AddKeywordsModel::Suggest(Frontend& ui, std::string_view editText, PageTextCache& pages,
                               const BestPageEnvironment& env) {
  const auto terms = ui.InputBox(Tr("Vorschlagen..."),
                                 Tr("Bitte geben Sie Begriffe ein, die in der vorgeschlagenen Datei enthalten sein "
                                 "sollen:"),
                                 SuggestionTerms(editText));
  if (!terms) return false;
  const std::string page = SuggestBestPage(*terms, pages, env);
  // An empty proposal, which SuggestBestPage returns when no page fits or the search was
  // cancelled, falls back to the index file name.
  page_ = page.empty() ? list_.IndexFileName() : page;
  return true;
}

std::size_t AddKeywordsModel::Insert() {
  // Clearing first means that afterwards the list's selection holds only the keywords added here,
  // since each one is added with the select flag set.
  list_.ClearSelection();
  for (const std::string& keyword : pending_) list_.AddOrUpdateKeyword(keyword, page_, true, false);
  // The count is taken before clearing, and it includes entries that only updated an existing
  // keyword.
  const std::size_t added = pending_.size();
  pending_.clear();
  selected_.reset();
  return added;
}

}  // namespace pelmora
