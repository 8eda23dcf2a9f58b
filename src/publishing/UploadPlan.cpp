/*
 * Pure helpers for an upload run: listing and ordering the doorway files, choosing which queue
 * position each worker takes, mapping a local path to a server folder and name, resolving the base
 * folder, creating server folders, and formatting log and message text. Nothing here keeps state;
 * the session is only touched by the two functions that take a RemoteFileSession.
 */
#include "publishing/UploadPlan.h"

#include <algorithm>
#include <cstdio>

#include "formats/Cp1252.h"
#include "formats/FileHelpers.h"
#include "formats/PathHelpers.h"
#include "formats/UrlHelpers.h"
#include "base/Clock.h"
#include "platform/Translation.h"

namespace pelmora {

std::vector<std::string> ListUploadFiles(const std::filesystem::path& doorwayFolder) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  // A missing folder, or one whose status cannot be read, gives an empty list rather than an
  // exception.
  if (!std::filesystem::is_directory(doorwayFolder, error)) return {};
  ListFiles(doorwayFolder, "*.*", found, -1, false);
  std::vector<std::string> files;
  files.reserve(found.size());
  for (const auto& path : found) files.push_back(DocumentPathFromNative(path));
  // Stable, so names that differ only in letter case keep the order ListFiles gave them.
  std::stable_sort(files.begin(), files.end(),
                   [](const std::string& a, const std::string& b) { return CompareTextNoCase(a, b) < 0; });
  return files;
}

std::size_t NextFileIndex(std::size_t queueLength, int connections, int threadNo) {
  // Example: 10 files, 3 connections, worker 2 takes (10 / 3) x 1 = 3 and worker 3 takes 6; with 2
  // files left every worker gets 0.
  if (queueLength == 0 || connections <= 0 || threadNo <= 0) return queueLength;
  const std::size_t index =
      (queueLength / static_cast<std::size_t>(connections)) * static_cast<std::size_t>(threadNo - 1);
  // A worker number above the connection count can land past the end, e.g. 10 files, 3
  // connections, worker 5 gives 12, and is reported as queueLength.
  return index < queueLength ? index : queueLength;
}

FtpTransferType TransferTypeFor(std::string_view fileName) {
  const std::string extension = LowerCase(FileExtNoDot(fileName));
  for (const char* text : {"htm", "html", "txt", "css"}) {
    // The extension is lowercased and must match exactly, so "HTML" is ASCII but "shtml" is
    // binary.
    if (extension == text) return FtpTransferType::Ascii;
  }
  return FtpTransferType::Binary;
}

RemoteTarget RemoteTargetOfUrl(std::string_view basePath, std::string_view relativeUrl) {
  const std::size_t slash = relativeUrl.rfind('/');
  RemoteTarget target;
  target.directory = std::string(basePath);
  // Example: base "/www/" and "img/a.png" give directory "/www/img/" and name "a.png"; with no "/"
  // the directory is just the base.
  if (slash != std::string_view::npos) target.directory += relativeUrl.substr(0, slash + 1);
  target.name = std::string(slash == std::string_view::npos ? relativeUrl : relativeUrl.substr(slash + 1));
  return target;
}

RemoteTarget RemoteTargetOf(std::string_view basePath, std::string_view relativePath) {
  std::string url(relativePath);
  std::replace(url.begin(), url.end(), '\\', '/');
  return RemoteTargetOfUrl(basePath, url);
}

std::string ResolveRemoteBase(std::string_view basePath, std::string_view loginFolder) {
  if (!basePath.empty() && basePath.front() == '/') return std::string(basePath);
  // Example: base "site/" after logging in to "/home/u" gives "/home/u/site/"; an empty base gives
  // the login folder itself.
  return EnsureTrailingSlash(loginFolder, true) + std::string(basePath);
}

std::string ResolveRemoteBase(RemoteFileSession& client, const std::string& basePath) {
  // The absolute case is checked first so that no PWD round trip is made for it.
  if (!basePath.empty() && basePath.front() == '/') return basePath;
  return ResolveRemoteBase(basePath, client.CurrentDirectory());
}

void MakeRemoteDirs(RemoteFileSession& client, const std::string& path) {
  try {
    client.MakeDirectory(path);
    return;
  } catch (const FtpError&) {
  }
  std::string prefix;
  std::size_t start = 0;
  // Example: "/a/b/" tries "/a" and then "/a/b"; empty segments from leading, doubled or trailing
  // slashes are skipped, and every prefix starts with "/" even for a relative path.
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) {
      prefix += '/';
      prefix.append(path, start, slash - start);
      try {
        client.MakeDirectory(prefix);
      } catch (const FtpError&) {
      }
    }
    // After the last segment slash equals path.size(), so start passes the end and the loop stops.
    start = slash + 1;
  }
}

std::string UploadStampText(const LocalDateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

std::string ReplaceFirstHash(std::string text, int number) {
  const std::size_t hash = text.find('#');
  // Text without "#" comes back unchanged.
  if (hash != std::string::npos) text.replace(hash, 1, std::to_string(number));
  return text;
}

std::string CutErrorList(std::string listText) {
  // Exactly 1000 characters are kept whole.
  if (listText.size() > 1000) {
    listText.resize(999);
    listText += Tr("...\r\n(Die Liste wurde abgeschnitten.)");
  }
  return listText;
}

std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string result;
  result.reserve(format.size() + 64);
  auto value = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd') &&
        value != values.end()) {
      // "%s" and "%d" both take the next value as text; once the values run out, later
      // placeholders are copied as they stand, and surplus values are ignored.
      result += *value++;
      ++i;
    } else {
      result += format[i];
    }
  }
  return result;
}

}  // namespace pelmora
