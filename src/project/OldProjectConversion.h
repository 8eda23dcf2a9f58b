#pragma once
// Converting a project of the oldest format (a per-project options.ini, before
// version 0.9.9) into a project.xml of layout 0.9.9, which opening then
// upgrades like any older document.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora {

class ActivityLog;
class Clock;
class SecretStore;

// The old format stored the FTP password URL-encoded with every byte moved up
// by this amount (modulo 256).
inline constexpr int kOldPasswordShift = 3;
std::string UnscrambleOldPassword(std::string_view scrambled);

struct OldProjectConversionResult {
  bool documentWritten = false;
  // The keyring could not take the password; the document holds none.
  std::string passwordWarning;
};

// Converts projectFolder/options.ini. Errors propagate (the caller reports
// them); the two "no longer used" comment lines are put on top of the old
// file in every case. A saved password goes to the keyring and the document
// keeps its reference.
OldProjectConversionResult ConvertOldProject(const std::filesystem::path& projectFolder, ActivityLog& log,
                                             const Clock& clock, SecretStore& secrets,
                                             std::string_view projectName);

}  // namespace pelmora
