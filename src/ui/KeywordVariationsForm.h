#pragma once
// "Schlagwort: Variationen finden und einfügen": asks a research service for
// variations of a keyword, shows them with the ratings the worker finds, and
// inserts the ticked ones into the keyword list. Not modal; the rating runs
// while the window stays usable.

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace pelmora {

class AddKeywordsModel;
class DesktopSession;
class Frontend;
class KeywVariations;
class TPageChooser;

class TKeywordVariationsForm : public QDialog {
  Q_OBJECT
 public:
  TKeywordVariationsForm(DesktopSession& session, Frontend& ui, QWidget* parent);
  ~TKeywordVariationsForm() override;

  KeywVariations& Research() { return *research_; }
  QTreeWidget* List() const { return list_; }
  TPageChooser* Chooser() const { return chooser_; }

  void ShowNonModal();
  // "Jetzt &suchen"; false when nothing started.
  bool SuchenClick();
  void CancelBtnClick();
  // F3: the ticked rows go into the keyword list.
  std::size_t EinfuegenClick();
  // Waits, handling events, until the rating has ended.
  void WaitUntilIdle();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ShowRows(std::optional<std::size_t> row);
  void ShowButtons();
  void FillRow(int row);
  void TakeSettings();

  DesktopSession& session_;
  Frontend& ui_;
  std::unique_ptr<KeywVariations> research_;
  std::unique_ptr<AddKeywordsModel> pageModel_;
  QLineEdit* schlagwort_;
  QComboBox* dienst_;
  QSpinBox* ergebnisse_;
  QCheckBox* schlechteEntfernen_;
  QPushButton* suchen_;
  QPushButton* cancel_;
  QTreeWidget* list_;
  TPageChooser* chooser_;
  bool syncing_ = false;
  int plainHeight_ = 0;
};

}  // namespace pelmora
