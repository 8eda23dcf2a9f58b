#pragma once
// "Externe Links": the project's list of outgoing links, each with its link
// text and the most uses per generation run. Created for each opening and
// shown modally; it edits the open project directly.

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace pelmora {

class Project;

class TExternLinksForm : public QDialog {
  Q_OBJECT
 public:
  TExternLinksForm(Project& project, QWidget* mainWindow);

  QTreeWidget* LinkList() const { return linkList_; }
  QLineEdit* LinkURL() const { return linkUrl_; }
  QLineEdit* LinkText() const { return linkText_; }
  QSpinBox* LinkAnzahl() const { return linkAnzahl_; }

  void HinzufuegenClick();
  void ErsetzenClick();
  void EntfernenClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FillList(int select);
  void LinkListChange();
  void FollowFocus();
  int Selected() const;

  Project& project_;
  QTreeWidget* linkList_;
  QLineEdit* linkUrl_;
  QLineEdit* linkText_;
  QSpinBox* linkAnzahl_;
  QPushButton* hinzufuegen_;
  QPushButton* ersetzen_;
  QPushButton* entfernen_;
  QPushButton* schliessen_;
  std::unique_ptr<QObject> focusFollower_;
};

}  // namespace pelmora
