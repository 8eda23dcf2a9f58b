#pragma once
// What the keyword and placeholder commands share: opening the named project
// with its keyword list, and saving it after a change.

#include <memory>
#include <string>

#include "cli/Command.h"
#include "keywords/BestPage.h"
#include "keywords/KeywordList.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

class OpenKeywordProject {
 public:
  // Opens the project named by utf8Name; Ok() is false (and the reason
  // printed) when it does not exist or cannot be opened.
  OpenKeywordProject(CommandContext& context, const std::string& utf8Name);

  bool Ok() const { return ok_; }
  KeywordList& List() { return *list_; }
  Project& CurrentProject() { return store_->Current(); }
  const BestPageEnvironment& Environment();
  // Commits and writes project.xml; the exit code.
  int Save();

 private:
  CommandContext& context_;
  ProjectStore* store_ = nullptr;  // the session's
  std::unique_ptr<KeywordList> list_;
  bool ok_ = false;
};

}  // namespace pelmora::cli
