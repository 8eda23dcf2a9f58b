/*
 * Modal editor for the open project's outgoing links, shown as a three-column list with fields for
 * address, caption and count below it. Each button hands the field values or the selected index to
 * the ExternalLinks functions, then rebuilds the list from project_.links and re-reads the
 * selection through LinkListChange. That refill-then-reread order keeps the list, the fields and
 * the button states in step. The default button follows the focus and the selection through
 * FollowFocus, and Delete on the list removes the selected link.
 */
#include "ui/ExternLinksForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "generation/ExternalLinks.h"
#include "project/Project.h"
#include "ui/QtText.h"
#include "ui/WindowFocus.h"

namespace pelmora {

TExternLinksForm::TExternLinksForm(Project& project, QWidget* mainWindow) : QDialog(mainWindow), project_(project) {
  setObjectName(QStringLiteral("TExternLinksForm"));
  setWindowTitle(TrQt("Externe Links"));
  setModal(true);

  linkList_ = new QTreeWidget(this);
  linkList_->setObjectName(QStringLiteral("LinkList"));
  linkList_->setColumnCount(3);
  linkList_->setHeaderLabels({TrQt("URL"), TrQt("Beschriftung"), TrQt("Anzahl")});
  linkList_->setRootIsDecorated(false);
  linkList_->setSelectionMode(QAbstractItemView::SingleSelection);
  linkList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // Watches the list for the Delete key; see eventFilter.
  linkList_->installEventFilter(this);

  linkUrl_ = new QLineEdit(this);
  linkUrl_->setObjectName(QStringLiteral("LinkURL"));
  linkText_ = new QLineEdit(this);
  linkText_->setObjectName(QStringLiteral("LinkText"));
  linkAnzahl_ = new QSpinBox(this);
  linkAnzahl_->setObjectName(QStringLiteral("LinkAnzahl"));
  // The count spin box accepts 0 to 999.
  linkAnzahl_->setRange(0, 999);
  linkAnzahl_->setValue(kDefaultExternalLinkMax);

  hinzufuegen_ = new QPushButton(TrQt("&Hinzufügen"), this);
  hinzufuegen_->setObjectName(QStringLiteral("Hinzufuegen"));
  ersetzen_ = new QPushButton(TrQt("Er&setzen"), this);
  ersetzen_->setObjectName(QStringLiteral("Ersetzen"));
  entfernen_ = new QPushButton(TrQt("&Entfernen"), this);
  entfernen_->setObjectName(QStringLiteral("Entfernen"));
  schliessen_ = new QPushButton(TrQt("S&chließen"), this);
  schliessen_->setObjectName(QStringLiteral("Schliessen"));
  for (QPushButton* button : {hinzufuegen_, ersetzen_, entfernen_, schliessen_}) button->setAutoDefault(false);

  auto* fields = new QGridLayout;
  const auto label = [this](const QString& text, QWidget* buddy) {
    auto* caption = new QLabel(text, this);
    caption->setBuddy(buddy);
    return caption;
  };
  fields->addWidget(label(TrQt("&Adresse:"), linkUrl_), 0, 0);
  fields->addWidget(linkUrl_, 0, 1, 1, 3);
  fields->addWidget(label(TrQt("Beschrif&tung:"), linkText_), 1, 0);
  fields->addWidget(linkText_, 1, 1);
  fields->addWidget(label(TrQt("Anza&hl:"), linkAnzahl_), 1, 2);
  fields->addWidget(linkAnzahl_, 1, 3);
  fields->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(hinzufuegen_);
  buttons->addWidget(ersetzen_);
  buttons->addWidget(entfernen_);
  buttons->addStretch(1);
  buttons->addWidget(schliessen_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(linkList_, 1);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setMinimumSize(520, 360);

  // An emptied address field is refilled at once with the field text for an empty address, and the
  // cursor goes to its end. The setText call re-enters this handler, but with non-empty text it
  // returns straight away.
  connect(linkUrl_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) return;
    linkUrl_->setText(ToQt(LinkUrlFieldText({})));
    linkUrl_->end(false);
  });
  connect(linkList_, &QTreeWidget::itemSelectionChanged, this, [this] { LinkListChange(); });
  connect(hinzufuegen_, &QPushButton::clicked, this, [this] { HinzufuegenClick(); });
  connect(ersetzen_, &QPushButton::clicked, this, [this] { ErsetzenClick(); });
  connect(entfernen_, &QPushButton::clicked, this, [this] { EntfernenClick(); });
  connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);
  // The returned object lives as long as the dialog, and it calls FollowFocus with it.
  focusFollower_ = FollowFocusInWindow(this, [this] { FollowFocus(); });

  // No selection at first: LinkListChange then disables Ersetzen and Entfernen and fills the empty
  // address field.
  FillList(-1);
  LinkListChange();
  linkUrl_->setFocus();
}

int TExternLinksForm::Selected() const {
  const QList<QTreeWidgetItem*> selected = linkList_->selectedItems();
  // Single selection, so the first selected item is the only one; -1 when none is selected.
  return selected.isEmpty() ? -1 : linkList_->indexOfTopLevelItem(selected.front());
}

void TExternLinksForm::FillList(int select) {
  // Blocks itemSelectionChanged while clearing and refilling. Each caller calls LinkListChange
  // itself once the list is complete.
  const QSignalBlocker blocker(linkList_);
  linkList_->clear();
  for (const ExternalLink& link : project_.links) {
    linkList_->addTopLevelItem(new QTreeWidgetItem(
        {ToQt(link.url), ToQt(link.label), QString::number(ExternalLinkMax(link))}));
  }
  // An index outside the list, such as -1 or the old last row after a removal, leaves nothing
  // selected.
  if (select >= 0 && select < linkList_->topLevelItemCount()) {
    linkList_->setCurrentItem(linkList_->topLevelItem(select));
  } else {
    linkList_->clearSelection();
  }
}

void TExternLinksForm::LinkListChange() {
  const int index = Selected();
  // Replace and remove need a selected row.
  ersetzen_->setEnabled(index >= 0);
  entfernen_->setEnabled(index >= 0);
  if (index >= 0) {
    const ExternalLink& link = project_.links[static_cast<std::size_t>(index)];
    // A selected link is copied into the fields. Without a selection the fields keep what was
    // typed, and only an empty address is refilled.
    linkUrl_->setText(ToQt(LinkUrlFieldText(link.url)));
    linkText_->setText(ToQt(link.label));
    linkAnzahl_->setValue(ExternalLinkMax(link));
  } else if (linkUrl_->text().isEmpty()) {
    linkUrl_->setText(ToQt(LinkUrlFieldText({})));
  }
  FollowFocus();
}

void TExternLinksForm::FollowFocus() {
  QPushButton* target = schliessen_;
  // The window's own focus child, so that the rule holds while another
  // window is still the active one.
  switch (DefaultLinkButton(focusWidget() == linkList_, Selected() >= 0)) {
    case LinkFormButton::Hinzufuegen: target = hinzufuegen_; break;
    case LinkFormButton::Ersetzen: target = ersetzen_; break;
    case LinkFormButton::Schliessen: target = schliessen_; break;
  }
  for (QPushButton* button : {hinzufuegen_, ersetzen_, entfernen_, schliessen_}) button->setDefault(button == target);
}

void TExternLinksForm::HinzufuegenClick() {
  // When AddExternalLink refuses, the list and the fields stay as they are, so the input can be
  // corrected.
  if (!AddExternalLink(project_, FromQt(linkUrl_->text()), FromQt(linkText_->text()), linkAnzahl_->value())) return;
  // After adding, no row is selected and the fields keep their values, ready for the next link.
  FillList(-1);
  LinkListChange();
  linkUrl_->setFocus();
  linkUrl_->end(false);
}

void TExternLinksForm::ErsetzenClick() {
  const int index = Selected();
  if (index < 0) return;
  ReplaceExternalLink(project_, static_cast<std::size_t>(index), FromQt(linkUrl_->text()),
                      FromQt(linkText_->text()), linkAnzahl_->value());
  // The replaced link stays selected at its old position.
  FillList(index);
  LinkListChange();
}

void TExternLinksForm::EntfernenClick() {
  const int index = Selected();
  if (index < 0) return;
  const auto next = RemoveExternalLink(project_, static_cast<std::size_t>(index));
  // RemoveExternalLink names the row to select next; with none, nothing is selected.
  FillList(next ? static_cast<int>(*next) : -1);
  LinkListChange();
}

void TExternLinksForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The address field starts with the cursor after "http://www.", not with
  // the text selected as the first focus would leave it.
  QTimer::singleShot(0, this, [this] {
    linkUrl_->setFocus();
    linkUrl_->deselect();
    linkUrl_->end(false);
  });
}

bool TExternLinksForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == linkList_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    EntfernenClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pelmora
