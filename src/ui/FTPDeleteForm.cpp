/*
 * Builds a fixed-size modal dialog with two removal actions for uploaded pages: removing those
 * uploaded before a chosen day, and restoring the original state by removing all of them. The
 * constructor reads the current project's removal state once, through MakeRemovalDialogState, to
 * fill the last-upload label, the date, both verify boxes and the buttons' enabled state. It also
 * creates an FtpRemoval from the session's publishing environment. Each button handler reads its
 * own widgets and passes the work to RunTrustingOnce. The two helpers convert between XMLDateTime
 * and QDate at whole-day precision.
 */
#include "ui/FTPDeleteForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

#include "publishing/FtpRemoval.h"
#include "publishing/RemovalDialog.h"
#include "ui/DesktopSession.h"
#include "ui/QtText.h"
#include "ui/ServerTrustQuestion.h"

namespace pelmora {
namespace {

// Floors to whole days before splitting into year, month and day, so any time of day maps to its
// own calendar date; floor rounds toward the past, so the result is right even before the epoch.
QDate ToQDate(XMLDateTime when) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(when)};
  return QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
               static_cast<int>(static_cast<unsigned>(day.day())));
}

// Takes the date as local_days, which is midnight at the start of that day, and wraps its offset
// from the epoch as an XMLDateTime.
XMLDateTime FromQDate(const QDate& date) {
  const std::chrono::year_month_day day{std::chrono::year(date.year()),
                                        std::chrono::month(static_cast<unsigned>(date.month())),
                                        std::chrono::day(static_cast<unsigned>(date.day()))};
  return XMLDateTime(std::chrono::local_days(day).time_since_epoch());
}

// Word wrap lets the long explanations break within the dialog's fixed width instead of widening
// it.
QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TFTPDeleteForm::TFTPDeleteForm(DesktopSession& session, QWidget* mainWindow)
    : QDialog(mainWindow), session_(session) {
  setObjectName(QStringLiteral("TFTPDeleteForm"));
  setWindowTitle(TrQt("Doorway-Seiten von Webserver entfernen"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WrappedLabel(TrQt("Die hochgeladenen Dateien können nur automatisch entfernt werden, "
                                                "wenn Sie die integrierte FTP-Upload-Funktion benutzt haben."),
                                 this));
  auto* last = new QHBoxLayout;
  lastUpload_ = new QLabel(this);
  lastUpload_->setObjectName(QStringLiteral("LastUpload"));
  last->addWidget(new QLabel(TrQt("Letzter Upload:"), this));
  last->addWidget(lastUpload_, 1);
  layout->addLayout(last);

  auto* oldGroup = new QGroupBox(TrQt("Alte Doorway-Seiten entfernen"), this);
  auto* oldLayout = new QVBoxLayout(oldGroup);
  oldLayout->addWidget(WrappedLabel(
      TrQt("Alle Doorway-Seiten löschen, die vor dem folgenden Tag hochgeladen wurden:"), oldGroup));
  auto* dateRow = new QHBoxLayout;
  nurVorDatum_ = new QDateEdit(oldGroup);
  nurVorDatum_->setObjectName(QStringLiteral("NurVorDatum"));
  nurVorDatum_->setCalendarPopup(true);
  nurVorDatum_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  auto* dateLabel = new QLabel(TrQt("Datum:"), oldGroup);
  dateLabel->setBuddy(nurVorDatum_);
  dateRow->addWidget(dateLabel);
  dateRow->addWidget(nurVorDatum_);
  dateRow->addStretch(1);
  oldLayout->addLayout(dateRow);
  sicherLoeschen1_ = new QCheckBox(TrQt("Nur durch Download bestätigte Doorway-Seiten löschen."), oldGroup);
  sicherLoeschen1_->setObjectName(QStringLiteral("SicherLoeschen1"));
  alteDwEntfernen_ = new QPushButton(TrQt("Jetzt entfernen"), oldGroup);
  alteDwEntfernen_->setObjectName(QStringLiteral("AlteDwEntfernen"));
  auto* oldButtons = new QHBoxLayout;
  oldButtons->addWidget(sicherLoeschen1_, 1);
  oldButtons->addWidget(alteDwEntfernen_);
  oldLayout->addLayout(oldButtons);
  layout->addWidget(oldGroup);

  auto* allGroup = new QGroupBox(TrQt("Ursprungszustand wiederherstellen"), this);
  auto* allLayout = new QVBoxLayout(allGroup);
  allLayout->addWidget(new QLabel(TrQt("- Löschen aller je hochgeladenen Doorway-Seiten"), allGroup));
  allLayout->addWidget(new QLabel(TrQt("- Hochladen der Originalseiten ohne Doorway-Sitemap-Link"), allGroup));
  sicherLoeschen2_ = new QCheckBox(TrQt("Nur durch Download bestätigte Doorway-Seiten löschen."), allGroup);
  sicherLoeschen2_->setObjectName(QStringLiteral("SicherLoeschen2"));
  allesEntfernen_ = new QPushButton(TrQt("Jetzt entfernen"), allGroup);
  allesEntfernen_->setObjectName(QStringLiteral("AllesEntfernen"));
  auto* allButtons = new QHBoxLayout;
  allButtons->addWidget(sicherLoeschen2_, 1);
  allButtons->addWidget(allesEntfernen_);
  allLayout->addLayout(allButtons);
  layout->addWidget(allGroup);

  schliessen_ = new QPushButton(TrQt("S&chließen"), this);
  schliessen_->setObjectName(QStringLiteral("Schliessen"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(schliessen_);
  layout->addLayout(bottom);
  // Auto-default is off on every button, so Enter pressed in the date field does not set off a
  // removal or close the dialog just because a button has focus.
  for (QPushButton* button : {alteDwEntfernen_, allesEntfernen_, schliessen_}) button->setAutoDefault(false);

  // FormCreate: the connection settings as they are now, and the stamps.
  removal_ = std::make_unique<FtpRemoval>(session_.Engine().Publishing());
  // The state is read only here, so the label, date, boxes and enabled buttons keep these values
  // after an action has run.
  const RemovalDialogState state = MakeRemovalDialogState(session_.Projects().Current());
  lastUpload_->setText(ToQt(state.lastUpload));
  // Without a newest-upload stamp there is no useful day to offer, so the date starts at today.
  nurVorDatum_->setDate(state.newestUpload ? ToQDate(state.nurVorDatum) : QDate::currentDate());
  sicherLoeschen1_->setChecked(state.sicherLoeschen1);
  sicherLoeschen2_->setChecked(state.sicherLoeschen2);
  alteDwEntfernen_->setEnabled(state.alteDwEntfernenEnabled);
  allesEntfernen_->setEnabled(state.allesEntfernenEnabled);

  connect(alteDwEntfernen_, &QPushButton::clicked, this, [this] { AlteDwEntfernenClick(); });
  connect(allesEntfernen_, &QPushButton::clicked, this, [this] { AllesEntfernenClick(); });
  // Only Schliessen closes the dialog; both removal buttons leave it open.
  connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);

  // adjustSize computes the layout's size at a width of at least 460, where the wrapped labels
  // take their heights, and setFixedSize then locks the dialog to that size.
  setMinimumWidth(460);
  adjustSize();
  setFixedSize(size());
}

TFTPDeleteForm::~TFTPDeleteForm() = default;

void TFTPDeleteForm::AlteDwEntfernenClick() {
  const XMLDateTime before = FromQDate(nurVorDatum_->date());
  const bool verify = sicherLoeschen1_->isChecked();
  // Capturing by reference is enough, because the lambda runs only inside RunTrustingOnce while
  // before and verify are still alive; a retry reuses exactly the same values.
  RunTrustingOnce([&] { return removal_->AlteDwEntfernenClick(before, verify); });
}

void TFTPDeleteForm::AllesEntfernenClick() {
  const bool verify = sicherLoeschen2_->isChecked();
  RunTrustingOnce([&] { return removal_->AllesEntfernenClick(verify); });
}

// Calls the action at most twice. The second outcome is discarded, so a refusal on the retry does
// not lead to another question.
void TFTPDeleteForm::RunTrustingOnce(const std::function<RemovalOutcome()>& action) {
  const RemovalOutcome outcome = action();
  const PublishingEnvironment env = session_.Engine().Publishing();
  // If the user declines, the first outcome stands and nothing more runs. Otherwise a new
  // FtpRemoval, built from the environment read just above, replaces the old one before the retry.
  if (!AskToTrustServer(this, env, outcome.untrustedCertificate)) return;
  // The session took the fingerprint when it was made; a new one takes the trusted one.
  removal_ = std::make_unique<FtpRemoval>(env);
  (void)action();
}

}  // namespace pelmora
