#pragma once
// "Zusätzlich einzufügende Texte erweitern": the project's text groups, the
// keywords linked with each, the automatic assignment and the import. Created
// for each opening and shown modally; it edits the open project directly.

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace pelmora {

class DesktopSession;
class Project;
struct GroupAssignOptions;

class TExtraTextForm : public QDialog {
  Q_OBJECT
 public:
  // options: the assignment page's settings, kept by the main window while
  // the project stays open.
  TExtraTextForm(DesktopSession& session, GroupAssignOptions& options, QWidget* mainWindow);

  QTabWidget* Pages() const { return pages_; }
  QTreeWidget* GruppenList() const { return gruppenList_; }
  QPlainTextEdit* GruppeText() const { return gruppeText_; }
  QListWidget* GruppeKeywList() const { return gruppeKeywList_; }

  // The pop-up commands.
  void NachObenClick() { MoveSelected(true); }
  void NachUntenClick() { MoveSelected(false); }
  void GruppeEntfernenClick();
  void KeywordInsertClick();
  void MarkierteZuordnenClick() { LinkMarked(true); }
  void MarkierteAufhebenClick() { LinkMarked(false); }
  // The assignment page.
  void ShowStatistics();
  void AssignGroupsVarBtnClick();
  void AssignGroupsRandBtnClick();
  void ClearAssignmentsBtnClick();
  // The import page.
  void ImportBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildGroupsPage();
  QWidget* BuildAssignPage();
  QWidget* BuildImportPage();
  void FillGroups();
  void SelectGroup(std::optional<std::size_t> index);
  void GruppenListChange();
  void GruppeTextChange();
  void FillKeywordChecks();
  void KeywordCheckChanged(QListWidgetItem* item);
  void MoveSelected(bool up);
  void LinkMarked(bool link);
  void KeepSpinEdits();

  DesktopSession& session_;
  Project& project_;
  GroupAssignOptions& options_;
  std::optional<std::size_t> selected_;
  bool busy_ = false;  // set while the window changes its lists itself

  QTabWidget* pages_;
  QTreeWidget* gruppenList_;
  QPlainTextEdit* gruppeText_;
  QListWidget* gruppeKeywList_;
  QLabel* label28_;
  QLabel* statKeywords_;
  QLabel* statGroups_;
  QLabel* statCharacters_;
  QLabel* statPerGroup_;
  QLabel* statCombinations_;
  QCheckBox* onlyUndefined_;
  QCheckBox* useLength_;
  QSpinBox* minimum_;
  QSpinBox* maximum_;
  QLineEdit* importFilename_;
  QCheckBox* importUseDelimiter_;
  QLineEdit* importDelimiter_;
  QCheckBox* importDelimiterAppend_;
};

}  // namespace pelmora
