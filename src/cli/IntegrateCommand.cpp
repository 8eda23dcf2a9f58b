/*
 * Runs the integrate command. It opens the named project, takes the hidden-link options from the
 * session's logging and progress settings, and calls DoorwayEinbindenClick while Ctrl+C is turned
 * into the program's cancel flag. It then prints how many pages were written.
 */
#include "cli/IntegrateCommand.h"

#include <ostream>

#include "app/Application.h"
#include "cli/Arguments.h"
#include "cli/InterruptCancel.h"
#include "cli/ProjectLookup.h"
#include "integration/HiddenLinkInsertion.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

std::string_view IntegrateCommand::Details() const {
  return "Writes a copy of every downloaded .htm/.html page (only the index file with\n"
         "options/doorway_options/hidden_link/@only_in_index=yes) with the sitemap link\n"
         "code before the end of its body to the project's doorway/ folder, where the\n"
         "upload picks it up, and records it in project.xml. The copies of the last run\n"
         "are deleted first; pages marked <!--sitemap_code_prohibited--> are left alone.\n"
         "Prints the number of pages changed. Exit code 1 when the website address is\n"
         "missing, a download address is set (the code must then be put in by hand; see\n"
         "linkcode), an error ended the run or it was cancelled (Ctrl+C).";
}

int IntegrateCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  if (auto problem = Arguments().Required("project NAME", &name).Parse(args))
    return UsageError(context, *problem);
  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  HiddenLinkOptions options;
  options.logFileContents = context.Session().LogFileContents();
  options.progress = &context.Session().Progress();
  // The guard lives until Execute returns, so SIGINT is caught for the whole run and the previous
  // signal mask is restored afterwards.
  const CancelOnInterrupt interrupt(context.Session().App().Flags());
  const HiddenLinkReport report = DoorwayEinbindenClick(*store, options);
  // A run that did not start prints no count. A run ended by an error or by cancel still prints
  // its count but exits 1.
  if (!report.started) return kExitFailed;
  context.Out() << "Der versteckte Link wurde in " << report.written << " Seite(n) eingebunden.\n";
  return report.endedByError || report.cancelled ? kExitFailed : kExitOk;
}

}  // namespace pelmora::cli
