#pragma once
// "Fehlerliste bearbeiten": the global typo list as a two-column editor
// ("Richtig", "Fehler") with one empty row at the end for a new pair. Not
// modal: the generation uses the list in memory while the window is open,
// and the main window asks about unsaved changes when it closes.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace pelmora {

class DesktopSession;
class Frontend;

class TMistakesForm : public QDialog {
  Q_OBJECT
 public:
  TMistakesForm(DesktopSession& session, Frontend& ui, QWidget* mainWindow);

  // Shows the list as it is in memory and brings the window up.
  void ShowNonModal();
  // The closing question; true when the window may close (or the list had
  // no unsaved changes).
  bool ConfirmClose();

  QTableWidget* Editor() const { return editor_; }
  QPushButton* NeuLadenBtn() const { return neuLaden_; }
  QPushButton* SpeichernBtn() const { return speichern_; }
  QPushButton* SchliessenBtn() const { return schliessen_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillEditor();
  void CellChanged(int row);
  void RemoveCurrentRow();
  bool SaveList();

  DesktopSession& session_;
  Frontend& ui_;
  QTableWidget* editor_;
  QPushButton* neuLaden_;
  QPushButton* speichern_;
  QPushButton* schliessen_;
  bool busy_ = false;  // set while the window fills the editor itself
};

}  // namespace pelmora
