/*
 * Asks whether to trust a server whose certificate or host key was refused, in a warning box whose
 * safe answer is No. On Yes the fingerprint is stored through TrustServerFingerprint.
 */
#include "ui/ServerTrustQuestion.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "project/ProjectStore.h"
#include "publishing/ServerTrust.h"
#include "ui/QtFrontend.h"
#include "ui/QtText.h"

namespace pelmora {

bool AskToTrustServer(QWidget* parent, const PublishingEnvironment& env, const std::string& untrustedCertificate) {
  const auto question = TrustQuestionFor(env.store.Current().settings, untrustedCertificate);
  // When TrustQuestionFor yields no question, no box is shown and the result is false.
  if (!question) return false;
  const QString text =
      TrQt("Die Identität des Servers \"%1\" konnte nicht bestätigt werden: Sein Zertifikat bzw. sein "
           "Host-Schlüssel ist nicht als vertrauenswürdig bekannt.\n\nSHA-256-Fingerabdruck:\n%2\n\n"
           "Vertrauen Sie diesem Fingerabdruck nur, wenn Ihr Anbieter Ihnen genau diesen nennt.\n\n"
           "Soll dem Server in diesem Projekt vertraut und der Vorgang wiederholt werden?")
          .arg(ToQt(question->server), ToQt(question->fingerprint));
  QMessageBox box(QMessageBox::Warning, QtFrontend::CaptionOf(MessageKind::Warning), text, QMessageBox::NoButton,
                  parent);
  box.setObjectName(QStringLiteral("MessageDlg"));
  box.setTextFormat(Qt::PlainText);
  // Selectable text lets the user copy the fingerprint.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The fingerprint on one line, so that it can be compared with the provider's at a glance.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(ToQt(question->fingerprint)) + 8);
  }
  QPushButton* yes = box.addButton(TrQt("&Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(TrQt("&Nein"), QMessageBox::NoRole);
  // Trusting a server is never the answer a stray Enter gives.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  // No, Escape or closing the window returns false, and nothing is stored.
  if (box.clickedButton() != yes) return false;
  // The result is whether the fingerprint was stored, so a failed store also gives false.
  return TrustServerFingerprint(env, question->fingerprint);
}

}  // namespace pelmora
