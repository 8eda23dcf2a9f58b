#include "cli/UploadCommandSupport.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/Application.h"
#include "base/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

std::optional<std::string> PasswordForRun(bool fromStdin) {
  if (fromStdin) {
    std::string line;
    std::getline(std::cin, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return Utf8ToCp1252(line);
  }
  if (const char* password = std::getenv(kFtpPasswordVariable); password != nullptr)
    return Utf8ToCp1252(password);
  return std::nullopt;
}

}  // namespace pelmora::cli
