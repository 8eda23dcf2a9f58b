#pragma once
// The controls of the main window that hold project settings, bound to the
// open project's settings by one table: an edit by the user writes the value
// into the settings at once (so saving commits what the controls show) and
// marks the project modified; a value that changes in the engine (opening a
// project, an operation correcting an address) is shown again.

#include <QObject>
#include <functional>
#include <span>

#include "project/ProjectSettings.h"

class QWidget;

namespace pelmora {

struct ControlBinding {
  const char* objectName;
  Setting setting;
};

// Every control of the main window that carries a project setting.
std::span<const ControlBinding> MainWindowBindings();

class SettingBinder : public QObject {
  Q_OBJECT
 public:
  // Finds each bound control below root by its object name (line edit, check
  // box, spin box, or drop-down list of a choice setting, whose positions
  // SettingChoices maps to values) and connects its user edits. onUserEdit runs after every
  // edit the user makes.
  SettingBinder(QWidget& root, ProjectSettings& settings, std::function<void()> onUserEdit);

  // Shows the settings' values in every bound control.
  void LoadAll();
  // Shows one setting's value in its control, if one is bound.
  void Load(Setting id);

 private:
  struct Bound {
    QWidget* control;
    Setting setting;
  };
  void Store(const Bound& bound);
  void Show(const Bound& bound);

  ProjectSettings& settings_;
  std::function<void()> onUserEdit_;
  std::vector<Bound> bound_;
  // Set while values are put into the controls, so that is no user edit.
  bool loading_ = false;
};

}  // namespace pelmora
