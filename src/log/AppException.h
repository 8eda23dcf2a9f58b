#pragma once
// The handler of errors that no operation caught: logs them and shows one
// error box, except while files are removed from the server.

#include <exception>
#include <string_view>

namespace pelmora {

class ActivityLog;
class Frontend;
class ProgramFlags;

void AppException(ActivityLog& log, Frontend& frontend, const ProgramFlags& flags, std::string_view typeName,
                  std::string_view message);
void AppException(ActivityLog& log, Frontend& frontend, const ProgramFlags& flags, const std::exception& error);

}  // namespace pelmora
