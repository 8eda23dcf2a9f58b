/*
 * Copies files out of the doorway folder into another folder, and empties the doorway folder
 * itself. FilesToCopy builds the relative paths for one choice: either the whole folder or the
 * rel_fn values of one record list. It keeps only regular files that resolve under the folder and
 * sorts them without regard to case. RunCopy takes its target from a callback, so the dialog entry
 * point and CopyDoorwayFiles share one copy loop. DeleteDoorwayFolder removes the tree, then
 * creates the folder again.
 */
#include "publishing/LocalCopy.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "base/Frontend.h"
#include "formats/Cp1252.h"
#include "formats/FileHelpers.h"
#include "formats/PathHelpers.h"
#include "formats/XMLNode.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"
#include "project/ProjectStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCopyQuestion =
    TrLater("Was soll kopiert werden?\r\n\r\nHinweis: \"Nur Doorway-Seiten\" enth\xE4lt nicht die ben\xF6tigte "
    "CSS-Datei "
    "und GIF-Grafik.");
constexpr const char* kChooseTarget =
    TrLater("Bitte w\xE4hlen Sie das Zielverzeichnis aus: (Warnung: Bereits vorhandene Dateien werden ohne Nachfrage "
    "\xFC"
    "berschrieben!)");
constexpr const char* kDeleteQuestion =
    TrLater("Sollen alle lokal erstellten Dateien gel\xF6scht werden?\r\nHinweis: Die Dateien k\xF6nnen jederzeit "
    "unter "
    "\"Erstellung\" und \"Einbindung\" neu erstellt werden.");

std::vector<std::string> RecordFiles(RecordList& records) {
  std::vector<std::string> files;
  for (TXMLElementClass* record : records.Records()) files.push_back(record->Attrs().Get("rel_fn"));
  return files;
}

// A path that ResolveUnderRoot rejects counts as absent. Any file-system error also reads as
// absent instead of throwing.
bool ExistsBelow(const fs::path& root, const std::string& relPath) {
  const ResolvedPath file = ResolveUnderRoot(root, relPath);
  std::error_code error;
  return file && fs::is_regular_file(file.path, error);
}

// Appends a slash only when it is missing, so "C:/out" becomes "C:/out/" and an empty text becomes
// "/".
std::string FolderText(const fs::path& folder) {
  std::string text = TextFromNativePath(folder);
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

std::optional<CopyChoice> AskWhatToCopy(Frontend& ui) {
  MessageRequest request;
  request.kind = MessageKind::Confirmation;
  request.text = Tr(kCopyQuestion);
  request.buttons = MessageButtons::Custom;
  request.customCaptions = {Tr("Alle Dateien"), Tr("Nur Doorway-Seiten"), "Einbindungsseiten", Tr("Abbrechen")};
  // Indexes 0 to 2 follow the caption order. Any other answer, including the fourth button, means
  // no copy.
  switch (CustomButtonIndex(ui.ShowMessage(request).button)) {
    case 0:
      return CopyChoice::AllFiles;
    case 1:
      return CopyChoice::DoorwayPagesOnly;
    case 2:
      return CopyChoice::WebsitePages;
    default:
      return std::nullopt;
  }
}

// An empty list shows a notice before any target is asked for. Both that case and a declined
// target return started as false.
LocalCopyReport RunCopy(ProjectStore& store, CopyChoice choice,
                        const std::function<std::optional<fs::path>()>& chooseTarget) {
  LocalCopyReport report;
  const ProjectEnvironment& env = store.Environment();
  const std::vector<std::string> entries = FilesToCopy(store, choice);
  if (entries.empty()) {
    MessageRequest request;
    request.text = Tr("F\xFCr Ihre Auswahl existieren keine Dateien.");
    env.ui.ShowMessage(request);
    return report;
  }
  const std::optional<fs::path> target = chooseTarget();
  if (!target) return report;
  report.started = true;
  report.total = static_cast<int>(entries.size());
  env.log.LogLine(Tr("Kopiere Dateien in Verzeichnis: ") + FolderText(*target), LogOptions{.NewParagraph = true});

  const fs::path doorway = store.Current().DoorwayFolder();
  // An entry counts as copied only when both paths resolve and the copy succeeds, but every entry
  // is logged. When the target does not resolve, the log shows the folder plus the raw entry.
  for (const std::string& entry : entries) {
    const ResolvedPath source = ResolveUnderRoot(doorway, entry);
    const ResolvedPath copy = ResolveUnderRoot(*target, entry);
    if (source && copy && CopyFileMakingFolders(source.path, copy.path)) ++report.copied;
    env.log.LogLine(copy ? TextFromNativePath(copy.path) : FolderText(*target) + entry,
                    LogOptions{.FileOnly = true});
  }

  // Worked case: 4 of 5 entries copied gives "4 von 5" in both the log and the notice, and the
  // user can switch the notice off.
  const std::string counts = std::to_string(report.copied) + Tr(" von ") + std::to_string(report.total);
  env.log.LogLine(Tr("Fertig: ") + counts + Tr(" Dateien kopiert."), LogOptions{.BlankAfter = true});
  ShowSwitchableMessage(env.ui, env.dialogFlags, kDsaCopyFinished,
                        Tr("Es wurden ") + counts + Tr(" Dateien in das Zielverzeichnis kopiert."));
  return report;
}

}  // namespace

std::vector<std::string> FilesToCopy(ProjectStore& store, CopyChoice choice) {
  Project& project = store.Current();
  const fs::path doorway = project.DoorwayFolder();
  std::vector<std::string> entries;
  switch (choice) {
    case CopyChoice::AllFiles: {
      std::vector<fs::path> files;
      std::error_code error;
      // A missing doorway folder leaves the list empty without raising an error.
      if (fs::is_directory(doorway, error)) ListFiles(doorway, "*.*", files, -1, false);
      for (const fs::path& file : files) entries.push_back(DocumentPathFromNative(file));
      break;
    }
    case CopyChoice::DoorwayPagesOnly:
      entries = RecordFiles(project.DoorwayFiles());
      break;
    case CopyChoice::WebsitePages:
      entries = RecordFiles(project.DoorwayWebsite());
      break;
  }
  // Records whose files were already uploaded and deleted locally drop out here. Stable sort keeps
  // entries that differ only in case in their listed order.
  std::erase_if(entries, [&doorway](const std::string& entry) { return !ExistsBelow(doorway, entry); });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::string& a, const std::string& b) { return CompareTextNoCase(a, b) < 0; });
  return entries;
}

LocalCopyReport DoorwayUploadCopyClick(ProjectStore& store) {
  Frontend& ui = store.Environment().ui;
  const std::optional<CopyChoice> choice = AskWhatToCopy(ui);
  if (!choice) return {};
  // The folder dialog opens at the website source folder from the settings.
  const fs::path start = NativePathFromText(store.Current().settings.Text(Setting::WebsiteSourceFolder));
  return RunCopy(store, *choice, [&ui, &start] { return ui.ChooseFolder(Tr(kChooseTarget), start); });
}

LocalCopyReport CopyDoorwayFiles(ProjectStore& store, CopyChoice choice, const fs::path& targetFolder) {
  // Nothing is asked here, but the empty-selection notice and the final notice can still appear.
  return RunCopy(store, choice, [&targetFolder] { return std::optional<fs::path>(targetFolder); });
}

bool DoorwayFilesDelClick(ProjectStore& store) {
  MessageRequest request;
  request.kind = MessageKind::Confirmation;
  request.text = Tr(kDeleteQuestion);
  request.buttons = MessageButtons::YesNo;
  // Any answer other than Yes returns false and deletes nothing.
  if (store.Environment().ui.ShowMessage(request).button != ButtonResult::Yes) return false;
  return DeleteDoorwayFolder(store);
}

bool DeleteDoorwayFolder(ProjectStore& store) {
  ActivityLog& log = store.Environment().log;
  const fs::path doorway = store.Current().DoorwayFolder();
  log.LogLine(Tr("L\xF6sche das Verzeichnis \"") + FolderText(doorway) + "\"...",
              LogOptions{.NewParagraph = true});
  // When deletion fails partway, the folder is left as it is and not re-created.
  if (!DeleteFolderTree(doorway)) {
    log.LogLine(Tr("Es konnten nicht alle Dateien gel\xF6scht werden."), LogOptions{.BlankAfter = true});
    return false;
  }
  // Gives the file system a moment before the folder is made again.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::error_code error;
  fs::create_directories(doorway, error);
  log.LogLine(Tr("Erfolgreich."), LogOptions{.BlankAfter = true});
  // True only when re-creating the folder reported no error.
  return !error;
}

}  // namespace pelmora
