#include "acquisition/LocalFileName.h"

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

}  // namespace

std::optional<LocalFile> LocalFileName(std::string_view address, const LocalFileNaming& naming) {
  std::string name(address.substr(std::min(naming.baseAddress.size(), address.size())));
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  const std::string& extension = naming.localExtension;
  const std::string dotExtension =
      extension.empty() || extension.front() == '.' ? extension : "." + extension;

  const auto resolve = [&](std::string_view relative) -> std::optional<LocalFile> {
    ResolvedPath resolved = ResolveUnderRoot(naming.wwwFolder, relative);
    if (!resolved || resolved.path == naming.wwwFolder) return std::nullopt;
    return LocalFile{std::string(relative), std::move(resolved.path)};
  };

  if (name.empty() || name.back() == '\\') return resolve(name + naming.localIndexFile);

  if (const std::size_t query = name.find('?'); query != std::string::npos) {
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
