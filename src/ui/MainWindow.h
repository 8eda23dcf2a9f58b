#pragma once
// The main window: the project name box, the five step pages with the
// controls that hold the project's settings, the menus and the log pane.

#include <QMainWindow>
#include <functional>
#include <vector>

#include "generation/TextGroupList.h"
#include "project/ProjectSettingsTable.h"

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace pelmora {

class DesktopSession;
class QtFrontend;
class TContextHelp;
class TIntroductionForm;
class TMistakesForm;
class TKeywordsPage;
class SettingBinder;
class TProgressForm;

class TQuarnelForm : public QMainWindow {
  Q_OBJECT
 public:
  TQuarnelForm(DesktopSession& session, QtFrontend& ui);
  ~TQuarnelForm() override;

  QPlainTextEdit* LogMemo() const { return logMemo_; }
  QTabWidget* PageControl() const { return pageControl_; }
  QComboBox* Projektname() const { return projektname_; }
  QLabel* ProjektLabel() const { return projektLabel_; }
  TKeywordsPage* KeywordsPage() const { return keywordsPage_; }
  TProgressForm* ProgressForm() const { return progressForm_; }
  TIntroductionForm* IntroductionForm() const { return introductionForm_; }
  TMistakesForm* MistakesForm() const { return mistakesForm_; }
  TContextHelp* ContextHelp() const { return contextHelp_; }
  QAction* Item(const QString& objectName) const;

  // The start timer's tick: the introduction window when it is switched on,
  // then the one-time notice.
  void StartTimerTimer();

  // Shows the open project's name, the project list and the status label.
  void ShowProjectName();

  // The enabling rules, run each time the menu opens.
  void ProgrammMenuClick();
  void ProjektMenuClick();
  void ProjektnameChange();
  void ProjektSpeichernClick();
  void EinfuehrungAnzeigenItemClick();
  void InfoItemClick();
  void AllgemeineEinstellungenItemClick();
  void ProjektErweiterteEinstellungenItemClick();
  // Runs the audit of the open project and shows its report.
  void AuditItemClick();
  void WebsiteFilterBtnClick();

  // A window with unsaved work of its own (the typo list window) asks after
  // the project's save question when the program closes; false keeps the
  // program open.
  void AddCloseQuestion(std::function<bool()> question);

  void FehlerlisteBearbeitenItemClick();
  // Shows the Upload page, then the removal dialog when the FTP data is set.
  void VonWebserverEntfernenItemClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  // The buttons of the step pages.
  void ConnectCommands();
  // After every upload: the trust question when the server was refused,
  // and then the upload once more.
  void UploadFinished();
  void SettingChanged(Setting id);
  // The link code display and the two result links, made from the settings.
  void ShowDerivedTexts();

  DesktopSession& session_;
  QtFrontend& ui_;
  QComboBox* projektname_;
  QLabel* projektLabel_;
  QTabWidget* pageControl_;
  TKeywordsPage* keywordsPage_;
  SettingBinder* binder_;
  QPlainTextEdit* logMemo_;
  TProgressForm* progressForm_;
  TIntroductionForm* introductionForm_;
  TContextHelp* contextHelp_ = nullptr;
  std::vector<std::function<bool()>> closeQuestions_;
  // The running upload is the one repeat after the user trusted the server.
  bool uploadRetry_ = false;
  TMistakesForm* mistakesForm_;
  // The text group window's assignment settings: they last while the project stays open.
  GroupAssignOptions groupAssignOptions_;
};

}  // namespace pelmora
