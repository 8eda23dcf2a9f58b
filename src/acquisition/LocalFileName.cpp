#include "acquisition/LocalFileName.h"

#include <algorithm>
#include <system_error>

#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"

namespace pelmora {
namespace {

bool Taken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The path of the address below the base under the server's own names
// ("enc%C3%BCded.html" is "enc\xFCded.html" on the server), "\" between the
// parts; the query stays as written. Nothing when a decoded part would hold a
// separator or NUL.
std::optional<std::string> LocalPathOf(std::string_view relative) {
  const std::size_t query = relative.find('?');
  std::optional<std::string> name = ServerPathOfUrl(relative.substr(0, query));
  if (!name) return std::nullopt;
  if (query != std::string_view::npos) *name += relative.substr(query);
  std::replace(name->begin(), name->end(), '/', '\\');
  return name;
}

}  // namespace

std::optional<LocalFile> LocalFileName(std::string_view address, const LocalFileNaming& naming) {
  const std::optional<std::string> localPath =
      LocalPathOf(address.substr(std::min(naming.baseAddress.size(), address.size())));
  if (!localPath) return std::nullopt;
  std::string name = *localPath;
  const std::string& extension = naming.localExtension;
  const std::string dotExtension =
      extension.empty() || extension.front() == '.' ? extension : "." + extension;

  const auto resolve = [&](std::string_view relative) -> std::optional<LocalFile> {
    ResolvedPath resolved = ResolveUnderRoot(naming.wwwFolder, relative);
    if (!resolved || resolved.path == naming.wwwFolder) return std::nullopt;
    return LocalFile{std::string(relative), std::move(resolved.path)};
  };

  if (name.empty() || name.back() == '\\') {
    // Numbered like any other name when taken: "dir/" after another page
    // stored as dir\index.html ("dir/index.htm") must not overwrite it.
    name += naming.localIndexFile;
  } else if (const std::size_t query = name.find('?'); query != std::string::npos) {
    name =
        name.substr(0, query) + "#" + UrlEncodeText(std::string_view(name).substr(query + 1)) + dotExtension;
  } else {
    name = ChangeFileExtension(name, extension);
  }

  std::optional<LocalFile> file = resolve(name);
  for (int number = 2; file && Taken(file->path); ++number) {
    std::string candidate = name;
    const std::string suffix = "_" + std::to_string(number);
    ReplaceAllText(candidate, dotExtension, suffix + dotExtension);
    if (candidate == name) candidate += suffix;
    file = resolve(candidate);
  }
  return file;
}

}  // namespace pelmora
