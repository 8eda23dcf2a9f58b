#pragma once
// "Allgemeine Einstellungen": the global settings of options.ini on the
// pages "Allgemeines" and "Proxy-Server". The dialog only shows and edits
// the fields; the caller applies them on OK (GeneralSettingsForm::Apply).

#include <QDialog>

#include "app/GeneralSettingsForm.h"

class QTabWidget;

namespace pelmora {

class TPreferencesForm : public QDialog {
  Q_OBJECT
 public:
  TPreferencesForm(QWidget* mainWindow, const GeneralSettingsForm& values);

  // The fields as the user left them.
  GeneralSettingsForm Values() const;
  QTabWidget* Pages() const { return pages_; }

 private:
  template <typename T>
  T* Control(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }
  QWidget* BuildGeneralPage();
  QWidget* BuildProxyPage();
  void Show(const GeneralSettingsForm& values);

  QTabWidget* pages_;
};

}  // namespace pelmora
