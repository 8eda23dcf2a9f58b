/*
 * Fills the project's www folder from a local folder in place of a download. The click handler
 * checks the address, asks for the folder and remembers it, then hands over to the copy. The copy
 * holds an OperationGuard for the whole run, disables the download button, resets the site copy,
 * and copies and records each filtered file with its title. It then restores the UI, rebuilds the
 * page index and saves. An exception stops the loop and is shown, but the cleanup after it still
 * runs.
 */
#include "acquisition/CopySite.h"

#include "acquisition/CrawlRules.h"
#include "acquisition/LinkExtraction.h"
#include "acquisition/SiteCrawler.h"
#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "app/ProgressWindow.h"
#include "formats/Cp1252.h"
#include "formats/FileHelpers.h"
#include "formats/LineEnds.h"
#include "formats/PathHelpers.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"
#include "platform/FileContent.h"
#include "platform/ThreadPriority.h"
#include "project/ProjectStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Log lines for this command open a new paragraph and leave a blank line after.
constexpr LogOptions kSection{.NewParagraph = true, .BlankAfter = true};

// A file that cannot be read counts as empty.
std::string ReadTextOrEmpty(const std::filesystem::path& path) {
  const Result<std::string> text = ReadWholeFile(path);
  // Titles are extracted from the text with its lines joined by CRLF.
  return text ? JoinLinesCrLf(*text) : std::string();
}

std::string FolderText(const std::filesystem::path& folder) {
  std::string text = TextFromNativePath(folder);
  // Example: "/home/site" becomes "/home/site/"; empty text becomes "/".
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

bool HasTopLevelIndex(const std::vector<std::filesystem::path>& files, const std::string& indexFile) {
  for (const std::filesystem::path& file : files) {
    // Only entries without a parent path count as top level, compared without regard to case.
    if (!file.has_parent_path() && SameTextNoCase(TextFromNativePath(file), indexFile)) return true;
  }
  return false;
}

}  // namespace

CopyOutcome WebsiteFromDirClick(AcquisitionContext& context) {
  ProjectStore& store = context.store;
  if (!store.CheckWebsiteAddress()) return {};
  Project& project = store.Current();
  const std::optional<std::filesystem::path> folder = store.Environment().ui.ChooseFolder(
      Tr("Bitte w\xE4hlen Sie das Quellverzeichnis mit Ihrer Website aus:"),
      NativePathFromText(project.settings.Text(Setting::WebsiteSourceFolder)));
  if (!folder) return {};
  RememberSourceFolder(project, *folder);
  return CopyWebsiteFromFolder(context, *folder);
}

void RememberSourceFolder(Project& project, const std::filesystem::path& folder) {
  project.settings.SetText(Setting::WebsiteSourceFolder, FolderText(folder));
  project.modified = true;
}

CopyOutcome CopyWebsiteFromFolder(AcquisitionContext& context, const std::filesystem::path& folder) {
  CopyOutcome outcome;
  std::optional<OperationGuard> guard = OperationGuard::TryBegin(context.flags);
  // Another running operation leaves ran false and changes nothing.
  if (!guard) return outcome;
  outcome.ran = true;
  ProjectStore& store = context.store;
  const ProjectEnvironment& env = store.Environment();
  Project& project = store.Current();
  if (context.setDownloadEnabled) context.setDownloadEnabled(false);
  LowerThreadPriority();
  store.SaveProject();

  try {
    ResetDownloadedSite(project);
    const std::string title = Tr("Kopiere Website aus Verzeichnis \"") + FolderText(folder) + "\"...";
    env.log.LogLine(title, kSection);
    std::vector<std::filesystem::path> files;
    // The listed paths are relative to folder; they serve as source, as target below www and as
    // the tail of the address.
    ListFiles(folder, "*.*", files, -1, false);
    context.progress.SetText(title);
    context.progress.SetMaximum(static_cast<int>(files.size()));
    context.progress.SetPosition(0);
    context.progress.ShowBar(true);
    context.progress.Show();

    const std::string base = DownloadBaseAddress(project);
    const DownloadFilter filter(base, project.settings.Text(Setting::FilterDirectories),
                                project.settings.Text(Setting::FilterFileExtensions));
    for (const std::filesystem::path& file : files) {
      context.progress.Advance();
      env.ui.ProcessPendingEvents();
      const std::string address = base + TextFromNativePath(file.generic_string());
      // Filtered-out files are neither copied nor counted, but still advance the progress bar and
      // take part in the index check.
      if (!filter.UrlPassesFilter(address)) continue;
      const std::filesystem::path target = project.WwwFolder() / file;
      CopyFileMakingFolders(folder / file, target);
      // The title comes from the copied file; an unreadable file gives an empty title.
      RecordDownloadedPage(project, address, ExtractTitle(ReadTextOrEmpty(target)), target);
      ++outcome.filesCopied;
    }
    if (!HasTopLevelIndex(files, project.settings.Text(Setting::WebsiteIndexFile))) {
      outcome.indexMissing = true;
      ShowSwitchableMessage(
          env.ui, env.dialogFlags, kDsaNoIndex,
          Tr("Die Indexdatei konnte nicht gefunden werden. Ggf. hat sie einen anderen Dateinamen."));
    }
  } catch (const std::exception& error) {
    outcome.failed = true;
    MessageRequest message;
    message.kind = MessageKind::Error;
    message.text = error.what();
    env.ui.ShowMessage(message);
  }

  // The cleanup runs after success and failure alike, and the message reports the files copied
  // even when the copy stopped early.
  context.progress.Hide();
  RebuildPageIndex(project, env.language);
  if (context.setDownloadEnabled) context.setDownloadEnabled(true);
  const std::string copied = std::to_string(outcome.filesCopied) + Tr(" Dateien der Website wurden kopiert.");
  env.log.LogLine(copied, kSection);
  ShowSwitchableMessage(env.ui, env.dialogFlags, kDsaWebsiteCopied, copied);
  NormalThreadPriority();
  guard.reset();
  store.SaveProject();
  return outcome;
}

}  // namespace pelmora
