#pragma once
// Taking the program's work off the web server again, over one FTP session on
// the user-interface thread: "Alte Doorway-Seiten entfernen" deletes the
// doorway files uploaded before a day; "Ursprungszustand wiederherstellen"
// deletes every uploaded doorway file and the helper files and uploads the
// site's own pages without the hidden sitemap link. What is on the server is
// known only from the upload stamps (@upload) of the file records.
//
// A record keeps its stamp while its file may still be on the server: the
// stamp is cleared when the file was deleted, was found missing, was verified
// not to be a doorway page, or its original was restored; a deletion or
// restore that failed keeps it, so that the next action tries again.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/XMLTypes.h"
#include "platform/RemoteFileSession.h"
#include "publishing/PublishingEnvironment.h"
#include "publishing/RemovalLists.h"

namespace pelmora {

class Project;

enum class RemovalResult {
  Refused,       // another operation runs
  NothingToDo,   // no stamped files; no connection was made
  NoConnection,  // the error box was shown unless untrustedCertificate is set
  Cancelled,
  Succeeded,
  Failed,  // errors were counted
};

struct RemovalOutcome {
  RemovalResult result = RemovalResult::Refused;
  int found = 0;  // files to delete plus pages to restore
  int errors = 0;
  // The fingerprint of a refused server certificate or SSH host key that the
  // user may choose to trust ("SHA256:..."), else empty.
  std::string untrustedCertificate;
};

class FtpRemoval {
 public:
  // Configures the session from the settings as they are now (FormCreate).
  explicit FtpRemoval(PublishingEnvironment env);
  ~FtpRemoval();
  FtpRemoval(const FtpRemoval&) = delete;
  FtpRemoval& operator=(const FtpRemoval&) = delete;

  // "Alte Doorway-Seiten entfernen": doorway files stamped strictly before
  // `before`; verify (SicherLoeschen1) deletes only files that a download
  // shows to be doorway pages.
  RemovalOutcome AlteDwEntfernenClick(XMLDateTime before, bool verify);
  // "Ursprungszustand wiederherstellen" (SicherLoeschen2 as verify).
  RemovalOutcome AllesEntfernenClick(bool verify);

 private:
  enum class Action { Old, All };

  RemovalOutcome Run(Action action, const RemovalLists& lists, bool verify);
  void WorkThroughLists(Action action, const RemovalLists& lists, bool verify);
  // True when the file is no longer on the server under this name.
  bool RemoveServerFile(const std::string& relUrl, bool verify);
  void RestoreServerPage(const std::string& relUrl, const std::string& relFn);
  void ClearUploadMark(const std::string& relUrl);
  bool EnterDirectory(const std::string& directory);
  void Log(const std::string& text, bool fileOnly = false);
  // Reports and refuses a protocol that cannot publish.
  bool RefuseProtocol();

  PublishingEnvironment env_;
  std::unique_ptr<RemoteFileSession> client_;  // FTP, FTPS or SFTP, by the project's protocol
  std::filesystem::path tempFile_;
  std::string remoteBase_;  // FTPPath, resolved against the login folder once connected
  int errorCount_ = 0;
  bool noConnectionYet_ = true;
};

}  // namespace pelmora
