/*
 * Lists what an upload would send by running the doorway files through the same listing, target
 * and transfer-type rules the upload uses, adding each local file's size; nothing connects.
 */
#include "publishing/UploadPreview.h"

#include "formats/PathHelpers.h"
#include "formats/UrlHelpers.h"
#include "publishing/UploadPlan.h"

namespace pelmora {

std::vector<UploadPreviewFile> PreviewUpload(const std::filesystem::path& doorwayFolder, std::string_view basePath,
                                             bool asciiMode) {
  // The base is given a final "/" so that RemoteTargetOf can append the file's folder directly.
  const std::string base = EnsureTrailingSlash(basePath, true);
  std::vector<UploadPreviewFile> preview;
  for (std::string& relPath : ListUploadFiles(doorwayFolder)) {
    UploadPreviewFile file;
    const RemoteTarget target = RemoteTargetOf(base, relPath);
    file.remotePath = target.directory + target.name;
    file.type = asciiMode ? TransferTypeFor(target.name) : FtpTransferType::Binary;
    if (const ResolvedPath local = ResolveUnderRoot(doorwayFolder, relPath)) {
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(local.path, error);
      // When the path does not resolve below the folder or its size cannot be read, the size stays
      // 0.
      if (!error) file.size = size;
    }
    // Moved only now, after RemoteTargetOf and ResolveUnderRoot have read it.
    file.relPath = std::move(relPath);
    preview.push_back(std::move(file));
  }
  return preview;
}

}  // namespace pelmora
