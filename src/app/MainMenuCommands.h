#pragma once
// The rules and log commands of the main window's menus, kept out of the
// window so every front end and the tests share them.

#include <string>

#include "base/Frontend.h"

namespace pelmora {

class Application;
class GlobalSettings;

// "Ausführliche Tages-Logdatei speichern..." is enabled only while the daily
// log file is written.
bool DailyLogCopyEnabled(const GlobalSettings& settings);

// The save dialog of both log commands.
FileDialogRequest LogSaveDialogRequest();

enum class LogToSave { WindowLines, TodaysFile };
// "&Logdatei speichern unter..." and "Ausführliche Tages-Logdatei
// speichern...": asks for the file, then writes the log window's lines or a
// copy of today's file. A failure is shown as an error box. True when written.
bool SaveLogAs(Application& app, LogToSave what);

}  // namespace pelmora
