#include "cli/DownloadCommandSupport.h"

#include <pthread.h>

#include <ctime>

#include "app/Application.h"
#include "base/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"

namespace pelmora::cli {

AcquisitionSession::AcquisitionSession(CommandContext& context, std::unique_ptr<ProjectStore> store)
    : store_(std::move(store)),
      progress_(context.App().Ui(), context.App().Flags()),
      context_{*store_, context.App().Flags(), context.App().Settings(), progress_, {}} {}

}  // namespace pelmora::cli
