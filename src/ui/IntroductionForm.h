#pragma once
// "Einführung": the steps of the work at a glance, shown at start-up unless
// the user switched that off with its check box.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace pelmora {

class Application;
class TKvHyperlink;

class TIntroductionForm : public QDialog {
  Q_OBJECT
 public:
  TIntroductionForm(Application& app, QWidget* mainWindow);

  QCheckBox* ShowBox() const { return showBox_; }
  QPushButton* Schliessen() const { return schliessen_; }

  // Shows it without blocking, centred on the main window.
  void ShowNonModal();

  // The help topics of the two links.
  static constexpr int kMoreInformationTopic = 1002;
  static constexpr int kDetailedGuideTopic = 1111;

 signals:
  void helpTopicRequested(int topic);

 public slots:
  void reject() override;  // Escape: as the close button

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SchliessenClick();

  Application& app_;
  QCheckBox* showBox_;
  QPushButton* schliessen_;
};

}  // namespace pelmora
