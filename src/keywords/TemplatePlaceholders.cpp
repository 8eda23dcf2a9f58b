/*
 * Edits, imports, checks and clears the template placeholders of the keywords in a KeywordList.
 * The editor works on a copy of one keyword's pairs and writes it back only in Apply, after
 * finding the keyword again by its exact text. The import sets one pair per CSV line, and the
 * check compares each downloaded page's markers with the values of that page's keywords. Every
 * path that changes the list's pairs ends with MarkModified.
 */
#include "keywords/TemplatePlaceholders.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/Frontend.h"
#include "formats/Cp1252.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/XMLNode.h"
#include "keywords/KeywordCsv.h"
#include "keywords/KeywordFileText.h"
#include "keywords/KeywordExchange.h"
#include "keywords/KeywordList.h"
#include "keywords/PageText.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {

std::optional<PlaceholderEditor> PlaceholderEditor::Open(const KeywordList& list) {
  const std::vector<std::size_t> selection = list.Selection();
  // With several keywords selected, only the first in selection order is edited.
  if (selection.empty()) return std::nullopt;
  PlaceholderEditor editor;
  editor.keyword_ = list.At(selection.front()).keyword;
  editor.pairs_ = list.At(selection.front()).placeholders;
  return editor;
}

std::string PlaceholderEditor::Caption() const { return Tr("Vorlagen-Platzhalter f\xFCr \"") + keyword_ + "\""; }

std::optional<std::string> PlaceholderEditor::Problem() const {
  std::unordered_map<std::string, int> seen;
  for (const TemplatePlaceholder& pair : pairs_) {
    if (pair.name.empty()) return std::string(Tr("Ein Schl\xFCssel darf nicht leer sein."));
    // Names are lower-cased before they are counted, so "Title" after "title" is reported as given
    // twice. An empty name is reported as soon as it is reached.
    if (++seen[LowerCase(pair.name)] > 1) return Tr("Der Schl\xFCssel \"") + pair.name + Tr("\" ist doppelt vorhanden.");
  }
  return std::nullopt;
}

std::optional<std::string> PlaceholderEditor::Apply(KeywordList& list) const {
  const std::optional<std::size_t> index = list.FindExact(keyword_);
  // The lookup runs before Problem, so a vanished keyword is reported even when the pairs are also
  // invalid.
  if (!index) return std::string(Tr(kKeywordGoneText));
  if (auto problem = Problem()) return problem;
  std::vector<TemplatePlaceholder> kept;
  for (const TemplatePlaceholder& pair : pairs_) {
    // Pairs whose value is empty are dropped rather than stored.
    if (!pair.value.empty()) kept.push_back(pair);
  }
  list.PlaceholdersOf(*index) = std::move(kept);
  list.MarkModified();
  return std::nullopt;
}

PlaceholderImportResult ImportPlaceholders(KeywordList& list, const std::filesystem::path& file) {
  ActivityLog& log = list.Log();
  log.LogLine(Tr("Lade Vorlagen-Platzhalter aus CSV-Datei \"") + TextFromNativePath(file) + "\"...",
              {.NewParagraph = true});
  PlaceholderImportResult result;
  const Result<std::string> read = ReadWholeFile(file);
  KeywordFileText text;
  // Decoding runs only after a successful read. A read error puts its system reason into the
  // result and writes nothing to the log.
  if (read) text = DecodeKeywordFile(*read);
  if (!read) {
    result.ok = false;
    result.error = std::strerror(read.ErrorNumber());
  } else if (text.refusal) {
    result.ok = false;
    result.error = NoKeywordFileText(TextFromNativePath(file), *text.refusal);
    log.LogLine(result.error);
  } else {
    // Column defaults for a file without a header.
    std::size_t keywordColumn = 0, fieldColumn = 1, valueColumn = 2;
    const std::vector<KeywordFileLine>& lines = text.lines;
    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
      if (lines[lineIndex].unconvertible) {
        log.LogLine(UnconvertibleLineText(lines[lineIndex]));
        continue;
      }
      const std::vector<std::string> fields = SplitCsvFields(lines[lineIndex].text);
      auto fieldAt = [&fields](std::size_t column) {
        return column < fields.size() ? fields[column] : std::string();
      };
      // Only the first line can be a header. The header "value;keyword;field" sets keyword, field
      // and value to columns 1, 2 and 0, and the line is then skipped. A first line without
      // "keyword" in the keyword column is imported as data.
      if (lineIndex == 0) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
          if (fields[i] == "keyword") keywordColumn = i;
          if (fields[i] == "field") fieldColumn = i;
          if (fields[i] == "value") valueColumn = i;
        }
        if (fieldAt(keywordColumn) == "keyword") continue;
      }
      // Lines whose keyword cell is empty or missing are skipped and not counted.
      if (fieldAt(keywordColumn).empty()) continue;
      const std::string keyword = TrimControl(fieldAt(keywordColumn));
      const std::string field = TrimControl(fieldAt(fieldColumn));
      const std::string value = TrimControl(fieldAt(valueColumn));
      // The line number (1-based) minus one, round the list.
      const std::optional<std::size_t> index =
          list.Count() == 0 ? std::nullopt : list.FindNoCaseFrom(keyword, lineIndex % list.Count());
      if (!index) {
        log.LogLine(Tr("Schlagwort \"") + keyword + Tr("\" nicht in Schlagwortliste gefunden!"));
        ++result.notFound;
        continue;
      }
      log.LogLine(Tr("Schlagwort \"") + keyword + Tr("\": F\xFCge Platzhalter \"") + field + Tr("\" ein..."), {.FileOnly = true});
      SetPlaceholderValue(list.PlaceholdersOf(*index), field, value);
      // Counts applied lines, so a keyword and field given twice count twice.
      ++result.set;
    }
  }
  // Runs after a failed read as well.
  list.MarkModified();
  log.LogLine(Tr("Import der Vorlagen-Platzhalter abgeschlossen."), {.BlankAfter = true});
  return result;
}

bool ImportPlaceholdersWithDialog(KeywordList& list, Frontend& ui, TDSAQuarnelStorage& dialogFlags) {
  ShowSwitchableMessage(ui, dialogFlags, kDsaPlacehImport,
                        Tr("Die zu importierende Datei muss im CSV-Format vorliegen. Die Feldnamen sind "
                        "\"keyword;field;value\", das Feldtrennzeichen ist also das Semikolon."));
  FileDialogRequest request;
  request.filter = Tr(kKeywordFileFilter);
  request.defaultExtension = "csv";
  request.fileMustExist = true;
  const auto file = ui.ChooseOpenFile(request);
  // A cancelled file dialog returns false without importing.
  if (!file) return false;
  const PlaceholderImportResult result = ImportPlaceholders(list, *file);
  // Only a read failure or a refused file is shown; keywords that were not found leave ok true and
  // appear only in the log.
  if (!result.ok) {
    MessageRequest error;
    error.kind = MessageKind::Error;
    error.text = result.error;
    ui.ShowMessage(error);
  }
  return result.ok;
}

std::vector<std::string> PlaceholderMarkerNames(std::string_view text) {
  std::vector<std::string> names;
  const std::string_view start = kPlaceholderMarkerStart;
  const std::string_view end = kPlaceholderMarkerEnd;
  std::size_t from = 0;
  while (true) {
    // "<!--#a#--> x <!--#b#-->" gives "a" and then "b", and "<!--##-->" gives an empty name. An
    // opening marker without a closing marker ends the scan.
    const std::size_t open = text.find(start, from);
    if (open == std::string_view::npos) break;
    const std::size_t nameStart = open + start.size();
    const std::size_t close = text.find(end, nameStart);
    if (close == std::string_view::npos) break;
    names.emplace_back(text.substr(nameStart, close - nameStart));
    from = close + end.size();
  }
  return names;
}

std::vector<MissingPlaceholder> FindMissingPlaceholders(KeywordList& list) {
  ActivityLog& log = list.Log();
  log.LogLine(Tr("Pr\xFC" "fe vorhandene Platzhalter in den Vorlagen..."), {.NewParagraph = true});
  std::unordered_map<std::string, std::vector<std::size_t>> keywordsByPage;
  // Keywords are grouped by their exact rel_url string, and a page is matched only against that
  // string.
  for (std::size_t i = 0; i < list.Count(); ++i) keywordsByPage[list.At(i).relUrl].push_back(i);
  Project& project = list.OwnerProject();
  std::vector<MissingPlaceholder> rows;
  for (TXMLElementClass* record : project.DownloadedPages().Records()) {
    const std::string relUrl = record->Attrs().Get("rel_url");
    log.LogLine(Tr("Pr\xFC" "fe Vorlage: ") + relUrl, {.FileOnly = true});
    const auto keywords = keywordsByPage.find(relUrl);
    // Pages that no keyword points to are never loaded.
    if (keywords == keywordsByPage.end()) continue;
    const std::string text = LoadPageText(PageFilePath(project, record->Attrs().Get("rel_fn")));
    // A name repeated in a page gives its rows again for each repeat, once per keyword that has no
    // value for it.
    for (const std::string& name : PlaceholderMarkerNames(text)) {
      for (std::size_t index : keywords->second) {
        if (PlaceholderValue(list.At(index).placeholders, name).empty()) {
          rows.push_back({list.At(index).keyword, name, ""});
        }
      }
    }
  }
  log.LogLine(Tr("Fertig."), {.BlankAfter = true});
  return rows;
}

void ApplyPlaceholderRows(KeywordList& list, const std::vector<MissingPlaceholder>& rows) {
  std::unordered_map<std::string, std::vector<std::size_t>> byText;
  // Grouping by exact text gives the value to every keyword with that text. Rows whose keyword no
  // longer exists are skipped.
  for (std::size_t i = 0; i < list.Count(); ++i) byText[list.At(i).keyword].push_back(i);
  for (const MissingPlaceholder& row : rows) {
    const auto found = byText.find(row.keyword);
    if (found == byText.end()) continue;
    for (std::size_t index : found->second) SetPlaceholderValue(list.PlaceholdersOf(index), row.name, row.value);
  }
  list.MarkModified();
}

void RemoveAllPlaceholders(KeywordList& list) {
  for (std::size_t i = 0; i < list.Count(); ++i) list.PlaceholdersOf(i).clear();
  list.MarkModified();
}

bool RemoveAllPlaceholdersWithQuestion(KeywordList& list, Frontend& ui) {
  MessageRequest question;
  question.kind = MessageKind::Confirmation;
  question.text = Tr("Es werden nun alle Vorlagen-Platzhalter entfernt.");
  question.buttons = MessageButtons::OkCancel;
  // Any answer other than OK leaves the placeholders untouched.
  if (ui.ShowMessage(question).button != ButtonResult::Ok) return false;
  RemoveAllPlaceholders(list);
  return true;
}

}  // namespace pelmora
