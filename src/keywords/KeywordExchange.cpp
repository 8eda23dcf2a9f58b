/*
 * Moves the keyword list to and from files. Export builds the whole text in memory and writes it
 * at once. Import reads and decodes the whole file first through DecodeKeywordFile, maps the
 * header columns, and adds each line through AddOrUpdateKeyword. The dialog wrappers add the file
 * choosers, the Replace confirmation, and the error and warning messages around these two. Both
 * directions log to the list's ActivityLog.
 */
#include "keywords/KeywordExchange.h"

#include <cstring>
#include <optional>
#include <vector>

#include "base/Frontend.h"
#include "formats/Cp1252.h"
#include "formats/PathHelpers.h"
#include "keywords/KeywordCsv.h"
#include "keywords/KeywordList.h"
#include "log/ActivityLog.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Null when the column is unknown or the line is too short for it, so a short line is skipped
// rather than read past its end.
const std::string* FieldAt(const std::vector<std::string>& fields, std::optional<std::size_t> position) {
  if (!position || *position >= fields.size()) return nullptr;
  return &fields[*position];
}

void ShowError(Frontend& ui, const std::string& text) {
  MessageRequest request;
  request.kind = MessageKind::Error;
  request.text = text;
  ui.ShowMessage(request);
}

FileDialogRequest KeywordFileDialog() {
  FileDialogRequest request;
  request.filter = Tr(kKeywordFileFilter);
  request.defaultExtension = "csv";
  return request;
}

}  // namespace

ExchangeResult ExportKeywords(const KeywordList& list, const std::filesystem::path& file) {
  // Only the extension decides the format: notes.TXT gets bare keywords, while notes.csv or any
  // other name gets the CSV layout.
  const bool plainText = LowerCase(FileExtNoDot(TextFromNativePath(file.filename()))) == "txt";
  std::string text;
  if (!plainText) text += std::string(kKeywordCsvHeader) + "\r\n";
  for (const KeywordEntry& entry : list.Entries()) {
    if (plainText) {
      text += entry.keyword;
    } else {
      text += CsvField(entry.relUrl) + ';' + CsvField(entry.groups) + ';' + CsvField(entry.keyword);
    }
    text += "\r\n";
  }
  ExchangeResult result;
  // A failed write returns the error without logging the export.
  if (const Result<void> written = WriteFileAtomically(file, text); !written) {
    result.ok = false;
    result.error = written.Error();
    return result;
  }
  list.Log().LogLine(
      Tr("Schlagwortliste nach \"") + TextFromNativePath(file) + Tr("\" exportiert."), {.NewParagraph = true, .BlankAfter = true});
  return result;
}

ExchangeResult ImportKeywords(KeywordList& list, const std::filesystem::path& file, ImportMode mode,
                              std::size_t maxKeywordLength) {
  ActivityLog& log = list.Log();
  log.LogLine(Tr("Lade CSV-Datei \"") + TextFromNativePath(file) + "\"...", {.NewParagraph = true});
  ExchangeResult result;
  const Result<std::string> bytes = ReadWholeFile(file);
  // A read error turns ok false and skips the import; the length warning, MarkModified and the
  // closing log line still follow.
  result.ok = bytes.Ok();
  if (!bytes) result.error = std::strerror(bytes.ErrorNumber());
  KeywordFileText text;
  if (bytes) text = DecodeKeywordFile(*bytes);
  if (text.refusal) {
    result.ok = false;
    result.error = NoKeywordFileText(TextFromNativePath(file), *text.refusal);
    log.LogLine(result.error);
  }
  KeywordLengthLimit lengthLimit(maxKeywordLength);
  if (result.ok) {
    // The list is emptied only after the file was read and accepted.
    if (mode == ImportMode::Replace) {
      list.RemoveAll();
      log.LogLine(Tr("L\xF6sche vorhandene Schlagw\xF6rter..."));
    }
    // Without a header the keyword is the first field, and page and groups stay empty.
    std::optional<std::size_t> keywordColumn = 0;
    std::optional<std::size_t> templateColumn;
    std::optional<std::size_t> groupsColumn;
    bool firstLine = true;
    for (const KeywordFileLine& line : text.lines) {
      if (line.unconvertible) {
        log.LogLine(UnconvertibleLineText(line));
        // Only the first line is looked at for column names, even when it was skipped as
        // unconvertible.
        firstLine = false;
        continue;
      }
      const std::vector<std::string> fields = SplitCsvFields(line.text);
      // Column names set positions: template;groups;keyword gives template 0, groups 1 and keyword
      // 2. A first line such as foo;bar names nothing, so keyword stays at 0 and foo is imported.
      if (firstLine) {
        firstLine = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
          if (fields[i] == "keyword") keywordColumn = i;
          if (fields[i] == "template") templateColumn = i;
          if (fields[i] == "groups") groupsColumn = i;
        }
        const std::string* keyword = FieldAt(fields, keywordColumn);
        // The first line is dropped only when its keyword column reads keyword; otherwise it is
        // imported too.
        if (keyword != nullptr && *keyword == "keyword") continue;
      }
      const std::string* keyword = FieldAt(fields, keywordColumn);
      if (keyword == nullptr || keyword->empty()) continue;
      if (!lengthLimit.Allows(*keyword)) continue;
      const std::string* page = FieldAt(fields, templateColumn);
      const std::string* groups = FieldAt(fields, groupsColumn);
      list.AddOrUpdateKeyword(*keyword, page ? *page : std::string(), true, false, groups ? *groups : std::string());
    }
  }
  if (const auto warning = lengthLimit.Warning()) {
    result.warning = *warning;
    log.LogLine(result.warning);
  }
  list.MarkModified();
  log.LogLine(Tr("Import abgeschlossen."), {.BlankAfter = true});
  return result;
}

bool ExportKeywordsWithDialog(const KeywordList& list, Frontend& ui) {
  FileDialogRequest request = KeywordFileDialog();
  request.overwritePrompt = true;
  const auto file = ui.ChooseSaveFile(request);
  if (!file) return false;
  const ExchangeResult result = ExportKeywords(list, *file);
  if (!result.ok) ShowError(ui, result.error);
  return result.ok;
}

bool ImportKeywordsWithDialog(KeywordList& list, Frontend& ui, ImportMode mode) {
  // Asked before the file dialog, so declining leaves the list as it was and no file is chosen.
  if (mode == ImportMode::Replace) {
    MessageRequest confirm;
    confirm.kind = MessageKind::Confirmation;
    confirm.text =
        Tr("Vor dem Import werden alle Schlagw\xF6rter inklusive evtl. vorhandener Zusatzinfos (z.B. "
        "Vorlage-Platzhaltern) entfernt.");
    confirm.buttons = MessageButtons::OkCancel;
    if (ui.ShowMessage(confirm).button != ButtonResult::Ok) return false;
  }
  FileDialogRequest request = KeywordFileDialog();
  request.fileMustExist = true;
  const auto file = ui.ChooseOpenFile(request);
  if (!file) return false;
  const ExchangeResult result = ImportKeywords(list, *file, mode);
  if (!result.ok) ShowError(ui, result.error);
  // The warning is shown even when the import succeeded, after any error.
  if (!result.warning.empty()) {
    MessageRequest request;
    request.kind = MessageKind::Warning;
    request.text = result.warning;
    ui.ShowMessage(request);
  }
  return result.ok;
}

}  // namespace pelmora
