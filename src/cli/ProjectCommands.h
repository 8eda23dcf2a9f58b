#pragma once
// The project commands of pelmora-cli: projects, new, set, get, rename, delete.
// Settings are named by their document path below the root element, e.g.
// options/website/@url or options/doorway_options/doorway_pages/title.

#include "cli/Command.h"

namespace pelmora::cli {

class ProjectsCommand final : public Command {
 public:
  std::string_view Name() const override { return "projects"; }
  std::string_view Summary() const override { return "list the projects of the data folder"; }
  std::string_view Synopsis() const override { return ""; }
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

class NewProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "new"; }
  std::string_view Summary() const override {
    return "create a project with its defaults and the given settings";
  }
  std::string_view Synopsis() const override { return "NAME [PATH=VALUE...]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

class SetProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "set"; }
  std::string_view Summary() const override { return "change settings of a project"; }
  std::string_view Synopsis() const override { return "NAME PATH=VALUE..."; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

class GetProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "get"; }
  std::string_view Summary() const override { return "print a setting of a project (the value in effect)"; }
  std::string_view Synopsis() const override { return "NAME PATH"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

class RenameProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "rename"; }
  std::string_view Summary() const override { return "rename a project (moves its folder)"; }
  std::string_view Synopsis() const override { return "NAME NEW"; }
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

class DeleteProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "delete"; }
  std::string_view Summary() const override { return "delete a project folder, for good or into the trash"; }
  std::string_view Synopsis() const override { return "NAME [--trash]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
