/*
 * Builds the non-modal, always-on-top introduction window. It shows the program head, a short
 * text, the five steps, two links that emit helpTopicRequested with a topic number, and a box
 * deciding whether the window appears at each start. The box starts from ShowIntroductionAtStart.
 * Its value is stored with StoreIntroductionShow on every way of closing: the Schliessen button,
 * Escape through reject, and the title bar through closeEvent. Each of these only hides the
 * window, so ShowNonModal can show the same instance again.
 */
#include "ui/IntroductionForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/ProgramInfo.h"
#include "app/StartupWindows.h"
#include "ui/KvHyperlink.h"
#include "ui/KvLabel.h"
#include "ui/ProgramIcon.h"
#include "ui/QtText.h"

namespace pelmora {
namespace {

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TIntroductionForm::TIntroductionForm(Application& app, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      app_(app) {
  setObjectName(QStringLiteral("TIntroductionForm"));
  setWindowTitle(TrQt("Einführung"));
  // Non-modal, so the main window stays usable while the introduction is open.
  setModal(false);

  auto* icon = ProgramIconLabel(this);
  auto* name = ProgramNameLabel(18, this);
  auto* head = new QHBoxLayout;
  head->addWidget(icon);
  head->addSpacing(10);
  head->addWidget(name, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(NamedLabel(QStringLiteral("IntroText"),
                               TrQt("Hierbei benutzt Pelmora Ihre Website als Vorlage für die neuen Dateien, "
                                              "die auf Ihre Schlagwörter optimiert werden."),
                               this));
  auto* stepsHead = NamedLabel(QStringLiteral("StepsLabel"), TrQt("Durchzuführende Schritte:"), this);
  QFont bold = stepsHead->font();
  bold.setBold(true);
  stepsHead->setFont(bold);
  layout->addWidget(stepsHead);
  const QString steps[] = {
      TrQt("1. Download Ihrer aktuellen Website"),
      TrQt("2. Finden und eingeben der Schlagwörter für Suchmaschinen"),
      TrQt("3. Erstellung der Doorway-Seiten"),
      TrQt("4. Einbinden der Doorway-Seiten in Ihre Website"),
      TrQt("5. Hochladen der neuen Seiten über FTP"),
  };
  // Counting from 1 makes the object names Step1Label to Step5Label match the numbers in the step
  // texts.
  int number = 1;
  for (const QString& step : steps) {
    auto* label = NamedLabel(QStringLiteral("Step%1Label").arg(number++), step, this);
    // The left margin indents the steps under their bold heading.
    label->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(label);
  }

  auto* links = new QGridLayout;
  auto addLink = [&](int row, const QString& name, const QString& caption, int topic) {
    auto* mark = new TKvLabel(QStringLiteral("»"), this);
    mark->setObjectName(name + QStringLiteral("Mark"));
    auto* link = new TKvHyperlink(caption, this);
    link->setObjectName(name);
    link->SetURLopen(false);  // a help topic, not an address
    // topic is captured by value because the lambda outlives this call to addLink.
    connect(link, &TKvHyperlink::clicked, this, [this, topic] { emit helpTopicRequested(topic); });
    links->addWidget(mark, row, 0);
    links->addWidget(link, row, 1);
  };
  addLink(0, QStringLiteral("MehrInformationenLink"), TrQt("Mehr Informationen"), kMoreInformationTopic);
  addLink(1, QStringLiteral("AnleitungLink"), TrQt("Ausführliche Anleitung"), kDetailedGuideTopic);
  links->setColumnStretch(1, 1);
  layout->addSpacing(6);
  layout->addLayout(links);

  showBox_ = new QCheckBox(TrQt("Dieses Fenster bei jedem Start von Pelmora &anzeigen."), this);
  showBox_->setObjectName(QStringLiteral("show_box"));
  showBox_->setChecked(ShowIntroductionAtStart(app_));
  schliessen_ = new QPushButton(TrQt("S&chließen"), this);
  schliessen_->setObjectName(QStringLiteral("Schliessen"));
  schliessen_->setDefault(true);
  connect(schliessen_, &QPushButton::clicked, this, &TIntroductionForm::SchliessenClick);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(showBox_, 1);
  bottom->addWidget(schliessen_);
  layout->addSpacing(6);
  layout->addLayout(bottom);
  // SetFixedSize makes the window take exactly its layout's size hint, so the user cannot resize
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(420);
}

// adjustSize comes first so that rect() holds the final size when the window is centred on its
// parent. Focus then goes to Schliessen, so Enter or Space closes the window at once.
void TIntroductionForm::ShowNonModal() {
  adjustSize();
  if (const QWidget* main = parentWidget()) move(main->frameGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
  schliessen_->setFocus();
}

void TIntroductionForm::SchliessenClick() {
  // The box is stored on every close, even when it was not changed.
  StoreIntroductionShow(app_, showBox_->isChecked());
  // The window is only hidden, not destroyed, so its widgets and state remain for the next
  // ShowNonModal.
  hide();
}

// QDialog calls reject on Escape. Routing it here makes Escape store the box and hide the window,
// instead of only ending the dialog with a rejected result.
void TIntroductionForm::reject() { SchliessenClick(); }

void TIntroductionForm::closeEvent(QCloseEvent* event) {
  // The title bar's close button ends it as Schliessen does.
  SchliessenClick();
  // Accepting lets the close go through; by now the box is stored and the window hidden.
  event->accept();
}

}  // namespace pelmora
