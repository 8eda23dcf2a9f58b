#pragma once
// "Doorway-Seiten von Webserver entfernen": the two removal actions over one
// FTP connection. Created for each opening, modal, fixed size; it reads the
// settings and the upload stamps once, when it is made, and stays open after
// an action with its labels as they were.

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace pelmora {

class DesktopSession;
class FtpRemoval;
struct RemovalOutcome;

class TFTPDeleteForm : public QDialog {
  Q_OBJECT
 public:
  TFTPDeleteForm(DesktopSession& session, QWidget* mainWindow);
  ~TFTPDeleteForm() override;

  void AlteDwEntfernenClick();
  void AllesEntfernenClick();

 private:
  // Runs a removal action; when it refused the server's certificate or host
  // key and the user trusts it, runs the action once more.
  void RunTrustingOnce(const std::function<RemovalOutcome()>& action);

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
