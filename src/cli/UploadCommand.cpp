#include "cli/UploadCommand.h"

#include <optional>

#include "app/Application.h"
#include "cli/Arguments.h"
#include "cli/InterruptCancel.h"
#include "cli/ProjectLookup.h"
#include "cli/UploadCommandSupport.h"
#include "project/ProjectStore.h"
#include "publishing/FtpUpload.h"
#include "publishing/PublishingTexts.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

std::string_view UploadCommand::Details() const {
  static const std::string text =
      "Uploads everything in the project's doorway folder over the configured number\n"
      "of connections (options/ftp/@connections) below options/ftp/@path, and deletes\n"
      "each file locally once it is on the server. Exit code 1 when any file failed,\n"
      "no connection could be made, or the upload was cancelled.\n\n" +
      std::string(kPasswordHelp);
  return text;
}

int UploadCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  bool passwordFromStdin = false;
  const auto problem =
      Arguments().Required("project NAME", &name).Flag("--password-stdin", &passwordFromStdin).Parse(args);
  if (problem) return UsageError(context, *problem);

  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  const ProjectSettings& settings = store->Current().settings;
  if (settings.Text(Setting::FtpHost).empty() || settings.Text(Setting::FtpUser).empty()) {
    context.PrintError(Tr(texts::kFtpDataMissing));
    return kExitFailed;
  }

  EngineSession& session = context.Session();
  const CancelOnInterrupt interrupt(session.App().Flags());
  session.SetFtpPasswordForRun(PasswordForRun(context, passwordFromStdin));
  FtpUpload& upload = session.Upload();
  switch (upload.DoorwayUploadClick()) {
    case UploadStart::Refused:
      context.PrintError("Es l\xE4uft bereits eine andere Aktion.");
      return kExitFailed;
    case UploadStart::NothingToUpload:
      return kExitOk;
    case UploadStart::Started:
      break;
  }
  upload.WaitUntilFinished();
  const auto& outcome = upload.LastOutcome();
  return outcome && outcome->result == UploadResult::Succeeded && outcome->saved ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
