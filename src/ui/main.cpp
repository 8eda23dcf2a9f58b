// The desktop program.
#include <QApplication>
#include <chrono>

#include "app/ProgramInfo.h"
#include "ui/DesktopProgram.h"
#include "ui/ProgramIcon.h"
#include "ui/QtFrontend.h"
#include "ui/QtText.h"

int main(int argc, char** argv) {
  // Taken before QApplication is built, so the start time handed to the program includes Qt's own
  // set-up.
  const auto startTime = std::chrono::steady_clock::now();
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(pelmora::kProgramName));
  QApplication::setApplicationDisplayName(QString::fromLatin1(pelmora::kProgramName));
  QApplication::setWindowIcon(pelmora::ProgramIcon());

  pelmora::QtFrontend ui;
  pelmora::ApplicationOptions options;
  options.startTime = startTime;
  const QStringList arguments = QApplication::arguments();
  // Only the first argument after the program name is used, as the project to open.
  if (arguments.size() > 1) options.commandLineProject = pelmora::FromQt(arguments.at(1));
  pelmora::DesktopProgram program(ui, std::move(options));
  program.Start();
  // program lives until main returns, so it outlives the whole event loop.
  return QApplication::exec();
}
