#pragma once
// Opening the project a command names.

#include <memory>
#include <string>

#include "cli/Command.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

// The session's store with the project named by utf8Name open; nullptr (the
// reason printed) when it does not exist or cannot be opened.
ProjectStore* OpenProjectByName(CommandContext& context, const std::string& utf8Name);

}  // namespace pelmora::cli
