/*
 * Builds a frameless splash frame with the program icon, name and a loading note. It sizes the
 * frame to its content with a 300-pixel minimum width and centres it on its screen.
 */
#include "ui/StartForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ProgramInfo.h"
#include "ui/ProgramIcon.h"
#include "ui/QtText.h"

namespace pelmora {

TStartForm::TStartForm() : QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TStartForm"));
  setWindowTitle(QString::fromLatin1(kProgramName));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);

  auto* icon = ProgramIconLabel(this);
  auto* name = ProgramNameLabel(24, this);
  auto* loading = new QLabel(TrQt("Das Programm wird geladen..."), this);
  loading->setObjectName(QStringLiteral("LoadingLabel"));

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(12);
  top->addWidget(name);
  top->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addWidget(loading);
  setMinimumWidth(300);
  adjustSize();
  // adjustSize has already fixed the size, so subtracting the frame's centre from the screen's
  // centre gives the top-left corner. Example: 1920x1040 available and a 300x100 frame give
  // (959,519) - (149,49) = (810,470).
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

}  // namespace pelmora
