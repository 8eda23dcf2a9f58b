/*
 * Implements the log-saving menu commands on top of Application: the enabling rule for the
 * daily-file command, the shared save dialog settings, and SaveLogAs. SaveLogAs asks the front end
 * for a target, then writes either the window's lines or a copy of today's file.
 */
#include "app/MainMenuCommands.h"

#include "app/Application.h"
#include "app/GlobalSettings.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {

bool DailyLogCopyEnabled(const GlobalSettings& settings) { return settings.Bool(GlobalSetting::LogWriteFile); }

FileDialogRequest LogSaveDialogRequest() {
  FileDialogRequest request;
  request.fileName = Tr("Pelmora Logdatei.log");
  request.filter = Tr("Text- und Logdateien|*.log;*.txt|Alle Dateien|*.*");
  request.defaultExtension = "log";
  request.overwritePrompt = true;
  request.pathMustExist = true;
  return request;
}

bool SaveLogAs(Application& app, LogToSave what) {
  // The rule is checked again here, not only in the menu, so a call while the daily file is off
  // writes nothing and returns false.
  if (what == LogToSave::TodaysFile && !DailyLogCopyEnabled(app.Settings())) return false;
  const auto target = app.Ui().ChooseSaveFile(LogSaveDialogRequest());
  // An empty dialog result ends the command quietly, without an error box.
  if (!target) return false;
  const Result<void> written =
      what == LogToSave::WindowLines ? app.Log().SaveWindowLines(*target) : app.Log().CopyTodaysFile(*target);
  if (written) return true;
  MessageRequest error;
  error.kind = MessageKind::Error;
  error.text = written.Error();
  app.Ui().ShowMessage(error);
  return false;
}

}  // namespace pelmora
