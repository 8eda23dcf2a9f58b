#include "cli/UploadCommandSupport.h"

#include <csignal>
#include <cstdlib>
#include <istream>

#include "app/Application.h"
#include "base/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

std::optional<std::string> PasswordForRun(CommandContext& context, bool fromStdin) {
  if (fromStdin) {
    std::string line;
    std::getline(context.In(), line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return Utf8ToCp1252(line);
  }
  if (auto password = context.Environment(kFtpPasswordVariable)) return Utf8ToCp1252(*password);
  return std::nullopt;
}

}  // namespace pelmora::cli
