/*
 * Builds both retrievals on the protocol's Download. One writes each chunk into a FileReplacement
 * that is committed at the end, and the other appends the chunks to a string.
 */
#include "platform/RemoteFileSession.h"

#include "platform/FileContent.h"

namespace pelmora {

void RemoteFileSession::RetrieveFile(const std::string& remoteName, const std::filesystem::path& localFile) {
  // The local file is replaced only once the whole download has arrived.
  FileReplacement target(localFile);
  // A failed local step becomes FtpError kind Local; thrown inside the sink, it also ends the
  // download.
  const auto check = [](const Result<void>& step) {
    if (!step) throw FtpError(FtpErrorKind::Local, step.Error());
  };
  check(target.Open());
  Download(remoteName, [&](std::string_view chunk) { check(target.Write(chunk)); });
  // Reached only when Download returned, that is, after the whole file arrived.
  check(target.Commit());
}

std::string RemoteFileSession::RetrieveToString(const std::string& remoteName) {
  std::string content;
  Download(remoteName, [&](std::string_view chunk) { content.append(chunk); });
  return content;
}

}  // namespace pelmora
