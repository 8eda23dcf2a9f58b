#pragma once
// The pure rules of an upload: which files go, in which order, which worker
// takes which, where each goes on the server and in which transfer type.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RemoteFileSession.h"

namespace pelmora {

struct LocalDateTime;

// Every file below the doorway folder, recursively, as a path relative to it
// with "\" between the parts (Windows-1252); names starting with "." are left
// out. Sorted without regard to letter case. Empty for a missing folder.
std::vector<std::string> ListUploadFiles(const std::filesystem::path& doorwayFolder);

// The queue position worker threadNo (1-based) takes when queueLength files
// remain and connections is the connection setting: (C div K) x (n - 1).
// Spreads the workers evenly over the sorted list; when fewer than K remain,
// everyone takes the first. Out-of-range inputs give queueLength (nothing).
std::size_t NextFileIndex(std::size_t queueLength, int connections, int threadNo);

// Text files (htm, html, txt, css in any case) travel as ASCII, everything
// else binary.
FtpTransferType TransferTypeFor(std::string_view fileName);

struct RemoteTarget {
  std::string directory;  // base path plus the file's folder, "/"-separated, ending in "/"
  std::string name;       // the file name
};
// Where a doorway file (relative path with "\") goes below the base directory
// (which ends in "/").
RemoteTarget RemoteTargetOf(std::string_view basePath, std::string_view relativePath);
// Where a file of the site (relative URL with "/") lies below the base directory.
RemoteTarget RemoteTargetOfUrl(std::string_view basePath, std::string_view relativeUrl);

// The base directory as an absolute path. A base without a leading "/" is
// taken below the folder the login lands in (loginFolder, the PWD answer
// after login); servers take such a path relative to the current folder, so
// it would nest one level deeper with every change of folder.
std::string ResolveRemoteBase(std::string_view basePath, std::string_view loginFolder);
// The same for a session that has just logged in: asks the server for its
// current folder only when the base is relative. Throws FtpError.
std::string ResolveRemoteBase(RemoteFileSession& client, const std::string& basePath);

// Tries the whole path with one MKD; when that fails, creates it part by part
// (/a, /a/b, /a/b/c), ignoring every failure. Reports nothing.
void MakeRemoteDirs(RemoteFileSession& client, const std::string& path);

// "yyyy-mm-dd hh:nn:ss"
std::string UploadStampText(const LocalDateTime& time);

// The log lines of the workers carry their number in place of the first "#".
std::string ReplaceFirstHash(std::string text, int number);

// The error list as the final message shows it: more than 1000 characters
// are cut to 999 and marked as cut.
std::string CutErrorList(std::string listText);

// Replaces the first "%s" or "%d" of a message template, in order.
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace pelmora
