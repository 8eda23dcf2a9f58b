#pragma once
// "Schlagwörter hinzufügen": collects keywords in a pending list (typed, cut
// at commas, or loaded from a text file), chooses the page for them and
// inserts them into the keyword list. Not modal, stays on top.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace pelmora {

class AddKeywordsModel;
class DesktopSession;
class Frontend;
class TPageChooser;

class TAddKeywordsForm : public QDialog {
  Q_OBJECT
 public:
  TAddKeywordsForm(DesktopSession& session, Frontend& ui, QWidget* parent);
  ~TAddKeywordsForm() override;

  AddKeywordsModel& Model() { return *model_; }
  TPageChooser* Chooser() const { return chooser_; }
  QMenu* PendingMenu() const { return pendingMenu_; }

  // Shown with the start page as the page for new keywords.
  void ShowNonModal();

  void NewKeywOKClick();
  void DateiClick();
  void ListeLeerenClick();
  void EintragEntfernenClick();
  // F3.
  void EinfuegenClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPending();
  void MakeDefault(QPushButton* button);
  void FollowFocus();

  DesktopSession& session_;
  Frontend& ui_;
  std::unique_ptr<AddKeywordsModel> model_;
  QLineEdit* newKeyword_;
  QPushButton* ok_;
  QCheckBox* kommaTrennung_;
  QListWidget* pending_;
  QMenu* pendingMenu_;
  TPageChooser* chooser_;
  QPushButton* einfuegen_;
  QPushButton* schliessen_;
  QPushButton* defaultAway_;  // the default while the edit has no focus
  int plainHeight_ = 0;
  std::unique_ptr<QObject> focusFollower_;
};

}  // namespace pelmora
