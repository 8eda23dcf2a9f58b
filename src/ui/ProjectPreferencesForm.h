#pragma once
// "Erweiterte Einstellungen des Projekts": the open project's advanced
// settings on eight pages. The dialog edits a copy of the engine's form;
// the caller applies it on OK (ProjectPreferencesForm::Apply). Only
// "Dialogfenster reaktivieren" acts at once, through the given call.

#include <QDialog>
#include <filesystem>
#include <functional>

#include "generation/ProjectPreferencesForm.h"

class QTabWidget;

namespace pelmora {

class Frontend;

class TProjectPreferencesForm : public QDialog {
  Q_OBJECT
 public:
  struct Services {
    UiLanguage language;
    std::filesystem::path dataFolder;  // the program's templates
    Frontend& ui;                      // the "Tipps..." message
    std::function<void()> reactivateDialogs;
  };
  TProjectPreferencesForm(QWidget* mainWindow, ProjectPreferencesForm values, Services services);

  // The fields as the user left them, ready for Apply.
  ProjectPreferencesForm Values() const;
  QTabWidget* Pages() const { return pages_; }

  // OK: refused with a message while a field holds what cannot be applied.
  void accept() override;
  void StandardBtnClick();
  void def_dw_page_platzhalterClick();
  void ReactivateDSADialogsClick();

 private:
  template <typename T>
  T* Control(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }
  void BuildPages();
  void Show(const ProjectPreferencesForm& values);

  ProjectPreferencesForm form_;
  Services services_;
  QTabWidget* pages_;
};

}  // namespace pelmora
