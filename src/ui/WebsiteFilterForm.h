#pragma once
// "Erweiterte Filtereinstellungen": the folders and files left out of the
// download and the parameters dropped from addresses. Edits go into the
// project's settings as they are typed (each marks the project modified);
// closing, by "Schließen", Escape or the title bar, tidies the folder list.

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QLineEdit;
class QTabWidget;

namespace pelmora {

class ProjectSettings;

class TWebsiteFilterForm : public QDialog {
  Q_OBJECT
 public:
  TWebsiteFilterForm(QWidget* mainWindow, ProjectSettings& settings, std::function<void()> markModified);

  QPlainTextEdit* Dirs() const { return dirs_; }
  QLineEdit* Params() const { return params_; }
  QTabWidget* Pages() const { return pages_; }

  void done(int result) override;

 private:
  ProjectSettings& settings_;
  std::function<void()> markModified_;
  QTabWidget* pages_;
  QPlainTextEdit* dirs_;
  QLineEdit* params_;
};

}  // namespace pelmora
