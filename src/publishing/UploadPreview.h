#pragma once
// What an upload would send, worked out from the doorway folder alone without
// connecting: the dry run of the upload.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RemoteFileSession.h"

namespace pelmora {

struct UploadPreviewFile {
  std::string relPath;     // below doorway\, "\"-separated
  std::string remotePath;  // the base directory and the file's path, "/"-separated
  std::uintmax_t size = 0;
  FtpTransferType type = FtpTransferType::Binary;
};

// Every file the upload takes, in its order, below the base directory as the
// upload writes it (ending in "/"; relative to the login folder when it does
// not start with "/"). Without an ASCII mode (SFTP) every file goes as binary.
std::vector<UploadPreviewFile> PreviewUpload(const std::filesystem::path& doorwayFolder, std::string_view basePath,
                                             bool asciiMode = true);

}  // namespace pelmora
