#pragma once
// "Doorway-Seiten von Webserver entfernen": the two removal actions over one
// FTP connection. Created for each opening, modal, fixed size; it reads the
// settings and the upload stamps once, when it is made, and stays open after
// an action with its labels as they were.

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace pelmora {

class DesktopSession;
class FtpRemoval;

class TFTPDeleteForm : public QDialog {
  Q_OBJECT
 public:
  TFTPDeleteForm(DesktopSession& session, QWidget* mainWindow);
  ~TFTPDeleteForm() override;

  void AlteDwEntfernenClick();
  void AllesEntfernenClick();

 private:
  DesktopSession& session_;
  std::unique_ptr<FtpRemoval> removal_;
  QLabel* lastUpload_;
  QDateEdit* nurVorDatum_;
  QCheckBox* sicherLoeschen1_;
  QPushButton* alteDwEntfernen_;
  QCheckBox* sicherLoeschen2_;
  QPushButton* allesEntfernen_;
  QPushButton* schliessen_;
};

}  // namespace pelmora
