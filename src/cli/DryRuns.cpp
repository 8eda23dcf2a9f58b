#include "cli/DryRuns.h"

#include <cstdint>

#include "formats/Cp1252.h"
#include "formats/UrlHelpers.h"
#include "project/Project.h"
#include "platform/Translation.h"
#include "publishing/PublishingTexts.h"
#include "publishing/RemovalLists.h"
#include "publishing/UploadPlan.h"
#include "publishing/UploadPreview.h"

namespace pelmora::cli {
namespace {

std::string BasePath(const Project& project) { return EnsureTrailingSlash(project.settings.Text(Setting::FtpPath), true); }

std::string RemotePathOf(const std::string& base, const std::string& relUrl) {
  const RemoteTarget target = RemoteTargetOfUrl(base, relUrl);
  return Cp1252ToUtf8(target.directory + target.name);
}

}  // namespace

int PrintUploadDryRun(CommandContext& context, Project& project) {
  // SFTP has no ASCII mode: every file goes up byte for byte.
  const bool asciiMode = project.settings.Text(Setting::FtpProtocol) != "sftp";
  const std::vector<UploadPreviewFile> files = PreviewUpload(project.DoorwayFolder(), BasePath(project), asciiMode);
  std::uintmax_t bytes = 0;
  int ascii = 0;
  for (const UploadPreviewFile& file : files) {
    const bool isAscii = file.type == FtpTransferType::Ascii;
    context.Out() << Cp1252ToUtf8(file.remotePath) << '\t' << file.size << '\t' << (isAscii ? "ASCII" : "bin\xC3\xA4r")
                  << '\n';
    bytes += file.size;
    if (isAscii) ++ascii;
  }
  context.Out() << files.size() << " Dateien mit " << bytes << " Bytes w\xC3\xBCrden hochgeladen (" << ascii
                << " ASCII, " << files.size() - static_cast<std::size_t>(ascii)
                << " bin\xC3\xA4r); keine Verbindung aufgebaut.\n";
  return kExitOk;
}

int PrintRemovalDryRun(CommandContext& context, Project& project, bool old, XMLDateTime before, bool verify) {
  const RemovalLists lists = old ? OldRemovalLists(project, before) : AllRemovalLists(project);
  // Like the removal itself: with nothing stamped it does not connect at all,
  // so the helper files are not deleted either.
  if (lists.removals.empty() && lists.restores.empty()) {
    context.Out() << Cp1252ToUtf8(Tr(old ? texts::kNothingOld : texts::kNothingAll)) << '\n';
    return kExitOk;
  }
  const std::string base = BasePath(project);
  for (const std::string& relUrl : lists.removals) context.Out() << "l\xC3\xB6schen\t" << RemotePathOf(base, relUrl) << '\n';
  if (!old) {
    for (const std::string& name : lists.helperFiles)
      context.Out() << "l\xC3\xB6schen\t" << RemotePathOf(base, name) << "\t(Hilfsdatei, falls vorhanden)\n";
    for (const RestorePage& page : lists.restores) {
      context.Out() << "wiederherstellen\t" << RemotePathOf(base, page.relUrl) << "\taus www\\"
                    << Cp1252ToUtf8(page.relFn) << '\n';
    }
  }
  context.Out() << lists.removals.size() << " Doorway-Dateien w\xC3\xBCrden gel\xC3\xB6scht";
  if (!old) {
    context.Out() << ", " << lists.helperFiles.size() << " Hilfsdateien, " << lists.restores.size()
                  << " Seiten wiederhergestellt";
  }
  context.Out() << "; keine Verbindung aufgebaut.\n";
  if (verify) {
    context.Out() << "Mit --verify w\xC3\xBCrden nur Dateien gel\xC3\xB6scht, die sich beim Herunterladen als "
                     "Doorway-Seiten zeigen.\n";
  }
  return kExitOk;
}

}  // namespace pelmora::cli
