#pragma once
// What the download, copy-site and pages commands share: the context of the
// acquisition operations and Ctrl+C handling.

#include <memory>
#include <string>

#include "acquisition/AcquisitionContext.h"
#include "app/ProgressWindow.h"
#include "cli/Command.h"
#include "project/ProjectStore.h"

namespace pelmora {
class ProgramFlags;
}

namespace pelmora::cli {

// The project store, progress window and context of one acquisition command.
class AcquisitionSession {
 public:
  AcquisitionSession(CommandContext& context, std::unique_ptr<ProjectStore> store);
  AcquisitionContext& Context() { return context_; }
  ProjectStore& Store() { return *store_; }

 private:
  std::unique_ptr<ProjectStore> store_;
  ProgressWindow progress_;
  AcquisitionContext context_;
};

}  // namespace pelmora::cli
