/*
 * Opens, saves, renames and deletes projects, each a folder below the data folder that holds a
 * project document, and keeps the sorted project list and the name box in step with the disk.
 * OpenProject offers to save unsaved changes, then OpenNamedProject converts an old options.ini
 * project when no document exists, reads and upgrades the document, takes the settings out of it
 * and resolves the FTP password from the secret store. Saving commits the settings into the
 * document tree, then writes the tree while keeping the replaced file as a backup. An unreadable
 * document marks the project refused, which blocks saving and the file operations that begin with
 * CheckWebsiteAddress.
 */
#include "project/ProjectStore.h"

#include <algorithm>
#include <system_error>

#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "formats/FileHelpers.h"
#include "formats/PathHelpers.h"
#include "formats/XMLError.h"
#include "log/ActivityLog.h"
#include "log/AppException.h"
#include "log/DialogFlags.h"
#include "platform/FileContent.h"
#include "platform/SecretStore.h"
#include "project/OldProjectConversion.h"
#include "project/ProjectDocument.h"
#include "project/ProjectName.h"
#include "project/ProjectSecrets.h"
#include "project/ProjectUpgrade.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr const char* kSaveQuestion =
    TrLater("Die vorgenommenen \xC4nderungen im noch ge\xF6"
    "ffneten Projekt wurden noch nicht gespeichert. Jetzt speichern?");
constexpr const char* kInvalidDocument = TrLater("Die XML-Datei mit den Projektdaten ist ung\xFCltig.");
constexpr const char* kRenameFailed =
    TrLater("Verzeichnis konnte nicht umbenannt werden! M\xF6glicherweise enth\xE4lt der neue Projektname "
    "ung\xFCltige "
    "Zeichen:\r\n\r\n\t\\ / : * ? \" < > |");

// While an operation runs (an upload's workers, a download behind the
// progress window) the open document is in use; "%s" takes the action.
constexpr const char* kSwitched = TrLater("gewechselt");
constexpr const char* kRenamed = TrLater("umbenannt");
constexpr const char* kDeleted = TrLater("gel\xF6scht");
constexpr const char* kRefusedWhileRunning =
    TrLater("Fehler: Das Projekt kann nicht %s werden, solange ein Vorgang l\xE4uft (z. B. der Upload). Bitte warten "
    "Sie, bis er beendet ist, oder brechen Sie ihn ab.");

// A project.xml that cannot be read as a whole.
constexpr const char* kDocumentRefused =
    TrLater("Fehler: Die Projektdatei \"%s\" ist besch\xE4"
    "digt oder unvollst\xE4ndig und wurde nicht geladen.");
// Its three %s slots are filled in order by RefuseDocument with line, column and byte offset.
constexpr const char* kDocumentPosition = TrLater(" Stelle: Zeile %s, Spalte %s (Byte %s).");
constexpr const char* kDocumentKept =
    TrLater("Die Datei wird nicht ver\xE4ndert. Das Projekt kann erst wieder gespeichert werden, wenn die Datei "
    "repariert oder ersetzt wurde.");
constexpr const char* kBackupExists =
    TrLater("Die vorherige Fassung der Projektdatei liegt als Sicherung in \"%s\".");
constexpr const char* kRefusedNotSaved =
    TrLater("Fehler: Das Projekt \"%s\" wurde nicht geladen, weil seine Projektdatei besch\xE4"
    "digt ist. Es wird nichts gespeichert, damit die Datei erhalten bleibt.");

// Replaces only the first "%s"; a format without one comes back unchanged. The value is inserted
// as is, so a "%s" inside it is not expanded again.
std::string Quoted(std::string_view format, std::string_view value) {
  std::string text(format);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string FolderText(const std::filesystem::path& folder) { return TextFromNativePath(folder); }

// Replaces project.xml.bak with the current project.xml. A second name for
// the file, renamed over the backup, costs no copy and is atomic; the atomic
// write that follows leaves that file to the backup alone. Where the file
// system has no hard links the bytes are copied (atomically as well).
void KeepPreviousDocument(const std::filesystem::path& path) {
  // The temporary link is named after the backup plus ".new".
  const std::filesystem::path backup = ProjectDocumentBackupPath(path);
  std::filesystem::path link = backup;
  link += ".new";
  std::error_code error;
  // A leftover link from an earlier attempt is removed first, because create_hard_link fails when
  // its target exists.
  std::filesystem::remove(link, error);
  // A failed link sets error and skips the rename; a failed rename leaves the link behind, which
  // the fallback removes.
  std::filesystem::create_hard_link(path, link, error);
  if (!error) std::filesystem::rename(link, backup, error);
  if (!error) return;
  // Fallback copy. A read or write failure throws, so WriteProjectDocument stops before SaveToFile
  // and the current document stays untouched.
  std::filesystem::remove(link, error);
  const Result<std::string> previous = ReadWholeFile(path);
  if (!previous)
    throw std::filesystem::filesystem_error("cannot read the previous project document: " + previous.Error(), path,
                                            std::make_error_code(std::errc::io_error));
  if (const Result<void> kept = WriteFileAtomically(backup, *previous); !kept)
    throw std::filesystem::filesystem_error("cannot keep the previous project document: " + kept.Error(), backup,
                                            std::make_error_code(std::errc::io_error));
}

}  // namespace

// An invalid name throws EProjectNameError before any path is built. The trailing empty component
// gives the result a final separator.
std::filesystem::path ProjectFolder(const std::filesystem::path& dataFolder, std::string_view name) {
  if (auto problem = ProjectNameProblem(name)) throw EProjectNameError(*problem);
  return dataFolder / NativePathFromText(ProjectFolderName(name)) / "";
}

// Lists the subfolders whose names pass ProjectNameProblem, sorted without regard to case. A
// missing data folder or an error while iterating ends the loop with the names found so far,
// possibly none, and an entry whose type cannot be read is skipped.
std::vector<std::string> ListProjectNames(const std::filesystem::path& dataFolder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(dataFolder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    std::string name = TextFromNativePath(it->path().filename());
    if (ProjectNameProblem(name)) continue;  // never offer a name that cannot be opened
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareTextNoCase(a, b) < 0; });
  return names;
}

// Starts with the defaults of the interface language from the environment.
ProjectStore::ProjectStore(ProjectEnvironment environment) : env_(std::move(environment)) {
  project_.settings.ResetToDefaults(env_.language);
}

bool ProjectStore::IsInProjectList(std::string_view name) const {
  return std::find(projectList_.begin(), projectList_.end(), name) != projectList_.end();
}

// Reloads the list from disk. It switches to the first project only when the name box held a
// listed name whose folder has since vanished and other projects remain. A name box holding a name
// not yet on disk, as for a new project, is left alone.
void ProjectStore::FillProjectList() {
  const std::string remembered = nameBox_;
  const bool wasSelected = IsInProjectList(remembered);
  projectList_ = ListProjectNames(env_.dataFolder);
  if (wasSelected && !IsInProjectList(remembered) && !projectList_.empty()) {
    nameBox_ = projectList_.front();
    OpenProject();
  }
}

// While the shared OperationRunning flag is set, it logs and shows the refusal with the translated
// action word and returns true, and every caller returns at once.
bool ProjectStore::RefusedWhileOperationRuns(std::string_view action) {
  if (!env_.flags.OperationRunning.load()) return false;
  const std::string text = Quoted(Tr(kRefusedWhileRunning), Tr(action));
  env_.log.LogLine(text, {.NewParagraph = true, .BlankAfter = true});
  MessageRequest message;
  message.kind = MessageKind::Error;
  message.text = text;
  env_.ui.ShowMessage(message);
  return true;
}

bool ProjectStore::ChangeProjectName(std::string_view typed) {
  // Refused before the name box takes the text, so it can show the open project again.
  if (RefusedWhileOperationRuns(kSwitched)) return false;
  // The name box keeps the name as RemoveForbiddenNameChars returns it, and OpenProject opens that
  // name.
  nameBox_ = RemoveForbiddenNameChars(typed);
  return OpenProject();
}

void ProjectStore::ReportError(const std::exception& error) {
  AppException(env_.log, env_.ui, env_.flags, error);
}

void ProjectStore::ReportError(std::string_view typeName, std::string_view message) {
  AppException(env_.log, env_.ui, env_.flags, typeName, message);
}

// Answering No to the save question drops the changes, and a failed save is only reported, so
// opening goes on in both cases. Any exception from OpenNamedProject is reported and gives false.
// modified is cleared on every path past the refusal, so the newly shown state starts unchanged.
bool ProjectStore::OpenProject() {
  if (RefusedWhileOperationRuns(kSwitched)) return false;
  if (project_.modified) {
    MessageRequest question;
    question.kind = MessageKind::Confirmation;
    question.text = Tr(kSaveQuestion);
    question.buttons = MessageButtons::YesNo;
    if (env_.ui.ShowMessage(question).button == ButtonResult::Yes) SaveProject();
  }
  bool ok = true;
  try {
    ok = OpenNamedProject();
  } catch (const std::exception& error) {
    ReportError(error);
    ok = false;
  }
  project_.modified = false;
  return ok;
}

bool ProjectStore::OpenNamedProject() {
  const std::string name = nameBox_;
  std::filesystem::path folder;
  try {
    folder = ProjectFolder(env_.dataFolder, name);
  } catch (const EProjectNameError& error) {
    // The name cannot be a project: nothing on disk is touched.
    env_.log.LogLine(error.what(), {.NewParagraph = true, .BlankAfter = true});
    MessageRequest message;
    message.kind = MessageKind::Error;
    message.text = error.what();
    env_.ui.ShowMessage(message);
    // The invalid name stays as the project name with an empty folder, defaults and label New; a
    // later commit throws again in ProjectFolder, so nothing is written.
    project_.name = name;
    project_.folder.clear();
    SetNewProjectDefaults();
    project_.label = ProjectLabel::New;
    return false;
  }
  env_.dialogFlags.SetFolder(folder);

  project_.name = name;
  project_.folder = folder;
  // The previous project's keywords and page index are dropped before anything is read, so they
  // never carry over to the new project.
  project_.keywords.clear();
  project_.pageIndex.Reset(PageIndexRootText(env_.language));

  const std::filesystem::path document = folder / kProjectDocumentName;
  std::error_code fsError;
  // When the conversion leaves a document behind, the check below finds it; otherwise the folder
  // opens as a new project. The password warning is converted from UTF-8 for the log.
  if (!name.empty() && !std::filesystem::exists(document, fsError) &&
      std::filesystem::exists(folder / "options.ini", fsError)) {
    const auto result = ConvertOldProject(folder, env_.log, env_.clock, env_.secrets, name);
    if (!result.passwordWarning.empty()) {
      env_.log.LogLine(Tr("Warnung: Das FTP-Kennwort konnte nicht sicher gespeichert werden: ") +
                       Utf8ToCp1252(result.passwordWarning));
    }
  }

  // An empty name or a folder without a document opens as a new project with defaults, and this
  // counts as success.
  if (name.empty() || !std::filesystem::exists(document, fsError)) {
    project_.label = ProjectLabel::New;
    SetNewProjectDefaults();
    return true;
  }

  // Going on with the part of a damaged document that could be read would
  // let the next save replace the whole file with it: it is refused instead.
  std::unique_ptr<TXMLFile> tree;
  try {
    tree = ReadProjectDocument(document);
  } catch (const std::exception& error) {
    RefuseDocument(document, error);
    return false;
  }
  // From here on the tree is the project's document. A failure while upgrading or reading it is
  // rethrown as an invalid-document error, which OpenProject reports and turns into false.
  project_.ReplaceDocument(std::move(tree));

  try {
    UpgradeProjectDocument(project_.Root(), env_.language);
    TakeProjectFromDocument(project_, env_.language);
    ResolvePassword();
    // A page index whose files do not load is rebuilt from the project.
    if (!project_.pageIndex.LoadFiles(folder, PageIndexRootText(env_.language))) {
      RebuildPageIndex(project_, env_.language);
    }
  } catch (const std::exception&) {
    throw EProjectError(Tr(kInvalidDocument));
  }
  env_.log.LogLine(Quoted(Tr("Projekt \"%s\" wurde geladen."), name), {.NewParagraph = true, .BlankAfter = true});
  project_.label = ProjectLabel::Exists;
  return true;
}

// Builds one message from the refusal with the file path, the position when the error is an XML
// error with one, the error text, the note that the file is kept and, when a backup file exists,
// its path. XML error text is added as it is, while other error text is converted from UTF-8.
void ProjectStore::RefuseDocument(const std::filesystem::path& document, const std::exception& error) {
  std::string text = Quoted(Tr(kDocumentRefused), FolderText(document));
  const auto* xmlError = dynamic_cast<const EXMLError*>(&error);
  if (xmlError != nullptr && xmlError->Position()) {
    const XMLPosition& at = *xmlError->Position();
    std::string where = Tr(kDocumentPosition);
    for (const std::size_t number : {at.line, at.column, at.offset}) {
      const std::size_t slot = where.find("%s");
      if (slot != std::string::npos) where.replace(slot, 2, std::to_string(number));
    }
    text += where;
  }
  text += "\r\n";
  text += xmlError != nullptr ? std::string(error.what()) : Utf8ToCp1252(error.what());
  text += "\r\n\r\n";
  text += Tr(kDocumentKept);
  const std::filesystem::path backup = ProjectDocumentBackupPath(document);
  std::error_code fsError;
  if (std::filesystem::is_regular_file(backup, fsError))
    text += "\r\n" + Quoted(Tr(kBackupExists), FolderText(backup));
  env_.log.LogError(ErrorTypeName(error), text);
  MessageRequest message;
  message.kind = MessageKind::Error;
  message.text = text;
  env_.ui.ShowMessage(message);
  // documentRefused must be set after SetNewProjectDefaults, which clears it. The label is Exists
  // because the file is still on disk.
  SetNewProjectDefaults();
  project_.documentRefused = true;
  project_.label = ProjectLabel::Exists;
}

void ProjectStore::ThrowIfRefused() const {
  if (project_.documentRefused) throw EProjectError(Quoted(Tr(kRefusedNotSaved), project_.name));
}

// A stored secret reference is kept, and the settings then hold the looked-up password, or empty
// text when the lookup finds nothing or fails (a failure is logged as a warning). Any other value
// is used as the password itself, and the empty reference makes PasswordForDocument create one at
// the next save.
void ProjectStore::ResolvePassword() {
  const std::string stored = project_.settings.Text(Setting::FtpPassword);
  project_.passwordReference.clear();
  if (!IsSecretReference(stored))
    return;  // old clear text: used now, moved into the keyring at the next save
  project_.passwordReference = stored;
  project_.settings.SetText(Setting::FtpPassword, "");
  try {
    if (auto password = LookupProjectPassword(env_.secrets, stored)) {
      project_.settings.SetText(Setting::FtpPassword, *password);
    }
  } catch (const SecretStoreError& error) {
    env_.log.LogLine(Tr("Warnung: Das gespeicherte FTP-Kennwort konnte nicht gelesen werden: ") +
                     Utf8ToCp1252(error.what()));
  }
}

// Leaves the name, folder and page index to the callers. The fresh tree holds only the root
// element with its version attribute.
void ProjectStore::SetNewProjectDefaults() {
  project_.settings.ResetToDefaults(env_.language);
  project_.groupCounter = 0;
  project_.groups.clear();
  project_.keywords.clear();
  project_.links.clear();
  project_.passwordReference.clear();
  project_.documentRefused = false;
  auto document = std::make_unique<TXMLFile>();
  document->Items().FindOrAddElement(kProjectRootName).Attrs().Set("version", kProjectDocumentVersion);
  project_.ReplaceDocument(std::move(document));
  project_.modified = false;
}

// Returns the text the document stores for the password: the reference when saving is on, the
// password is not empty and the secret store accepts it, and empty text otherwise. A reference
// once made is reused, so repeated saves overwrite one entry. When saving is off or the password
// is empty, an existing entry is removed and the reference forgotten.
std::string ProjectStore::PasswordForDocument() {
  const std::string& password = project_.settings.Text(Setting::FtpPassword);
  if (project_.settings.Bool(Setting::FtpPasswordSave) && !password.empty()) {
    if (project_.passwordReference.empty()) project_.passwordReference = NewSecretReference();
    try {
      StoreProjectPassword(env_.secrets, project_.passwordReference, project_.name, password);
      return project_.passwordReference;
    } catch (const SecretStoreError& error) {
      const std::string text = Tr("Fehler: Das FTP-Kennwort konnte nicht gespeichert werden. ") +
                               Utf8ToCp1252(error.what()) +
                               Tr(" Das Kennwort wird nicht in der Projektdatei abgelegt.");
      env_.log.LogLine(text, {.NewParagraph = true, .BlankAfter = true});
      MessageRequest message;
      message.kind = MessageKind::Warning;
      message.text = text;
      env_.ui.ShowMessage(message);
      return {};
    }
  }
  if (!project_.passwordReference.empty()) {
    try {
      env_.secrets.Remove(project_.passwordReference);
    } catch (const SecretStoreError&) {
      // An orphaned keyring entry does no harm; the document no longer names it.
    }
    project_.passwordReference.clear();
  }
  return {};
}

// Recomputing the folder throws for an invalid name before any directory is created. A name new to
// the list is inserted in sorted order and the project labelled Exists. PasswordForDocument runs
// before PutProjectIntoDocument, because its result is the argument.
void ProjectStore::CommitProjectSettings() {
  ThrowIfRefused();
  project_.folder = ProjectFolder(env_.dataFolder, project_.name);
  std::filesystem::create_directories(project_.folder);
  if (!IsInProjectList(project_.name)) {
    projectList_.push_back(project_.name);
    std::sort(projectList_.begin(), projectList_.end(),
              [](const std::string& a, const std::string& b) { return CompareTextNoCase(a, b) < 0; });
    env_.log.LogLine(Quoted(Tr("Projekt \"%s\" wurde angelegt."), project_.name),
                     {.NewParagraph = true, .BlankAfter = true});
    project_.label = ProjectLabel::Exists;
  }
  PutProjectIntoDocument(project_, env_.language, PasswordForDocument());
}

void ProjectStore::WriteProjectDocument() {
  ThrowIfRefused();
  const std::filesystem::path path = project_.DocumentPath();
  // The document being replaced stays as project.xml.bak, so that a save that
  // went wrong (or was made from a wrong state) can be undone by hand.
  std::error_code fsError;
  if (std::filesystem::exists(path, fsError)) KeepPreviousDocument(path);
  // modified is cleared only after SaveToFile returns, so a failed write leaves the changes marked
  // as unsaved.
  project_.Document().SaveToFile(path);
  env_.log.LogLine(Quoted(Tr("Alle \xC4nderungen des Projekts \"%s\" wurden gespeichert."), project_.name),
                   {.NewParagraph = true, .BlankAfter = true});
  project_.modified = false;
}

// The commit comes first because it puts the settings into the tree that the write saves. An
// exception from either step is reported and gives false.
bool ProjectStore::SaveProject() {
  try {
    CommitProjectSettings();
    WriteProjectDocument();
    return true;
  } catch (const std::exception& error) {
    ReportError(error);
    return false;
  }
}

// A cancelled input box yields the current name, which RenameProject treats as no change.
bool ProjectStore::AskAndRenameProject() {
  if (RefusedWhileOperationRuns(kRenamed)) return false;
  const auto answer =
      env_.ui.InputBox(Tr("Projekt umbenennen"), Tr("Wie soll der neue Name des Projekts lauten?"), project_.name);
  return RenameProject(answer.value_or(project_.name));
}

bool ProjectStore::RenameProject(std::string_view newName) {
  // Equal names, compared case-sensitively, return false with no message.
  if (newName == project_.name) return false;
  if (RefusedWhileOperationRuns(kRenamed)) return false;
  const std::filesystem::path oldFolder = project_.folder;
  env_.log.LogLine(Tr("Benenne Projektverzeichnis \"") + FolderText(oldFolder) + Tr("\" um, neuer Projektname: \"") +
                       std::string(newName) + "\"",
                   {.NewParagraph = true});
  std::optional<std::filesystem::path> target;
  // The general message, which lists the forbidden characters, is kept unless the refused name
  // contains none of them; then ProjectNameProblem's own text is shown.
  std::string problem = Tr(kRenameFailed);
  if (auto refused = ProjectNameProblem(newName)) {
    // A name with a path separator or of dots only would move the folder
    // elsewhere than beside the other projects.
    if (RemoveForbiddenNameChars(newName) == newName) problem = *refused;
  } else {
    target = ProjectFolder(env_.dataFolder, newName);
  }
  // A refused name or a failed move shows the problem and leaves the list, the name box and the
  // project as they were.
  if (!target || !ShellMoveFolder(oldFolder, *target, true)) {
    env_.log.LogLine(problem);
    MessageRequest message;
    message.kind = MessageKind::Error;
    message.text = problem;
    env_.ui.ShowMessage(message);
    return false;
  }
  const auto entry = std::find(projectList_.begin(), projectList_.end(), project_.name);
  if (entry != projectList_.end()) *entry = std::string(newName);
  std::sort(projectList_.begin(), projectList_.end(),
            [](const std::string& a, const std::string& b) { return CompareTextNoCase(a, b) < 0; });
  nameBox_ = std::string(newName);
  // Unsaved changes now belong to the moved folder: a save asked for while
  // reopening writes there, never to the old path.
  project_.name = nameBox_;
  project_.folder = *target;
  env_.log.LogLine(Tr("Fertig."), {.BlankAfter = true});
  // Its result is ignored: the rename counts as done once the folder has moved.
  OpenProject();
  return true;
}

// Only the first two buttons delete. Cancel, marked as the safe answer, and any other result
// return false.
bool ProjectStore::AskAndDeleteProject() {
  if (RefusedWhileOperationRuns(kDeleted)) return false;
  MessageRequest question;
  question.kind = MessageKind::Confirmation;
  question.text =
      Tr("Soll das Verzeichnis \"") + FolderText(project_.folder) +
      Tr("\" gel\xF6scht werden?\r\n\r\nAchtung: Die Doorway-Seiten k\xF6nnen dann nicht mehr automatisch "
      "vom Webserver entfernt werden!");
  question.buttons = MessageButtons::Custom;
  question.customCaptions = {Tr("In Papierkorb"), Tr("Endg\xFCltig entfernen"), Tr("Abbrechen")};
  question.safeAnswer = CustomButton(2);
  const ButtonResult answer = env_.ui.ShowMessage(question).button;
  if (answer == CustomButton(0)) {
    DeleteProjectFolder(true);
  } else if (answer == CustomButton(1)) {
    DeleteProjectFolder(false);
  } else {
    return false;
  }
  return true;
}

bool ProjectStore::DeleteProjectFolder(bool toTrash) {
  if (RefusedWhileOperationRuns(kDeleted)) return false;
  const std::string folder = FolderText(project_.folder);
  if (toTrash) {
    env_.log.LogLine(Tr("L\xF6sche Projektverzeichnis \"") + folder + Tr("\" in Papierkorb..."),
                     {.NewParagraph = true});
  } else {
    env_.log.LogLine(Tr("Entferne Projektverzeichnis \"") + folder + "\"...", {.NewParagraph = true});
  }
  // An empty folder skips the shell delete, but the project still leaves the list.
  if (!project_.folder.empty()) ShellDeleteFolder(project_.folder, toTrash);
  // The keyring entry is removed only for a final delete; a folder in the trash keeps its
  // document, which still names the entry.
  if (!toTrash && !project_.passwordReference.empty()) {
    try {
      env_.secrets.Remove(project_.passwordReference);
    } catch (const SecretStoreError&) {
      // Nothing refers to the entry any more.
    }
  }
  const auto entry = std::find(projectList_.begin(), projectList_.end(), project_.name);
  if (entry != projectList_.end()) projectList_.erase(entry);
  // The name box moves to the first remaining project, or to empty text, which OpenProject opens
  // as a new project with defaults.
  nameBox_ = projectList_.empty() ? std::string() : projectList_.front();
  env_.log.LogLine(Tr("Fertig."), {.BlankAfter = true});
  // The deleted project's unsaved changes must not bring its folder back.
  project_.modified = false;
  OpenProject();
  return true;
}

bool ProjectStore::CheckWebsiteAddress() {
  // Every operation on the project's files starts with this check: none of
  // them may run on the defaults shown for a refused document.
  if (project_.documentRefused) {
    MessageRequest message;
    message.kind = MessageKind::Error;
    message.text = Quoted(Tr(kRefusedNotSaved), project_.name);
    env_.ui.ShowMessage(message);
    return false;
  }
  std::string url = project_.settings.Text(Setting::WebsiteUrl);
  // An address without a final "/" gets one, and the stored setting changes, so the project is
  // marked modified.
  if (!url.empty() && url.back() != '/') {
    url += '/';
    project_.settings.SetText(Setting::WebsiteUrl, url);
    project_.modified = true;
  }
  if (!url.empty() && url != "http://") return true;
  MessageRequest message;
  message.kind = MessageKind::Error;
  message.text = Tr("Fehler: Sie m\xFCssen die URL der Website angeben!");
  env_.ui.ShowMessage(message);
  return false;
}

// A folder that cannot be examined counts as missing; the error code is dropped.
bool ProjectStore::ProjectFolderExists() const {
  std::error_code error;
  return !project_.folder.empty() && std::filesystem::is_directory(project_.folder, error);
}

}  // namespace pelmora
