/*
 * Reports an error that no operation caught with three log entries, then shows an error box unless
 * a removal is running; the exception overload passes on its type name and message.
 */
#include "log/AppException.h"

#include <string>

#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {

void AppException(ActivityLog& log, Frontend& frontend, const ProgramFlags& flags, std::string_view typeName,
                  std::string_view message) {
  // An empty message is neither logged nor shown.
  if (message.empty()) return;
  log.LogLine(Tr("Es ist ein Fehler aufgetreten, der nicht abgefangen werden konnte:"));
  log.LogError(typeName, message);
  // During a removal only the log gets the error.
  if (flags.RemovalRunning) return;
  MessageRequest request;
  request.kind = MessageKind::Error;
  request.text = Tr("Es trat ein Fehler vom Typ ") + std::string(typeName) + Tr(" auf:\r\n") + std::string(message);
  frontend.ShowMessage(request);
}

void AppException(ActivityLog& log, Frontend& frontend, const ProgramFlags& flags, const std::exception& error) {
  AppException(log, frontend, flags, ErrorTypeName(error), error.what());
}

}  // namespace pelmora
