#pragma once
// The report of the page audit: the HTML report in a browser field, with
// "Speichern..." to write it to a file and "Schließen". Made for each run and
// discarded after closing.

#include <QDialog>
#include <string>

#include "audit/Audit.h"

class QTextBrowser;

namespace pelmora {

class Application;

class TAuditForm : public QDialog {
  Q_OBJECT
 public:
  TAuditForm(QWidget* mainWindow, Application& app, AuditReport report, std::string projectName);

  QTextBrowser* Browser() const { return browser_; }
  const AuditReport& Report() const { return report_; }
  void SpeichernBtnClick();

 private:
  Application& app_;
  AuditReport report_;
  std::string projectName_;
  QTextBrowser* browser_;
};

}  // namespace pelmora
