/*
 * Shows the page chosen in an AddKeywordsModel in a read-only field and changes it in three ways:
 * the start page, an engine suggestion or a pick in a page tree. Each change goes to the model
 * first, and ShowPage then re-reads model_.Page(), so the field holds no value of its own. The
 * tree panel is parented to the chooser's parent and stays hidden until ManuellClick. A chosen
 * node or "Zurück" hides it again, and both paths emit TreePanelToggled so the window can change
 * its height.
 */
#include "ui/PageChooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "keywords/AddKeywords.h"
#include "keywords/PageText.h"
#include "ui/DesktopSession.h"
#include "ui/PageTreeWidget.h"
#include "ui/QtText.h"

namespace pelmora {

TPageChooser::TPageChooser(AddKeywordsModel& model, DesktopSession& session, Frontend& ui,
                           std::function<std::string()> terms, QWidget* parent)
    : QWidget(parent), model_(model), session_(session), ui_(ui), terms_(std::move(terms)) {
  setObjectName(QStringLiteral("PageChooser"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(TrQt("Als am besten passende Datei wurde ausgewählt:"), this);
  page_ = new QLineEdit(this);
  page_->setObjectName(QStringLiteral("SchlagwortRelUrl"));
  page_->setReadOnly(true);
  label->setBuddy(page_);
  layout->addWidget(label);
  layout->addWidget(page_);
  auto* buttons = new QHBoxLayout;
  auto* vorschlagen = new QPushButton(TrQt("V&orschlagen (F5)"), this);
  vorschlagen->setObjectName(QStringLiteral("VorschlagenBtn"));
  auto* startseite = new QPushButton(TrQt("S&tartseite"), this);
  startseite->setObjectName(QStringLiteral("StartseiteBtn"));
  auto* manuell = new QPushButton(TrQt("&Manuell auswählen..."), this);
  manuell->setObjectName(QStringLiteral("ManuellBtn"));
  for (QPushButton* button : {vorschlagen, startseite, manuell}) {
    // Not auto-default, so Return in the enclosing window does not press these buttons while they
    // have focus.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // The panel belongs to the window's lower part; the window places it.
  treePanel_ = new QWidget(parent);
  treePanel_->setObjectName(QStringLiteral("TreePanel"));
  auto* panel = new QVBoxLayout(treePanel_);
  panel->setContentsMargins(0, 0, 0, 0);
  tree_ = new TPageTreeWidget(treePanel_);
  tree_->setObjectName(QStringLiteral("TreeView"));
  tree_->setMinimumHeight(90);
  auto* zurueck = new QPushButton(TrQt("Zurück"), treePanel_);
  zurueck->setObjectName(QStringLiteral("ZurueckBtn"));
  zurueck->setAutoDefault(false);
  panel->addWidget(tree_, 1);
  auto* back = new QHBoxLayout;
  back->addStretch(1);
  back->addWidget(zurueck);
  panel->addLayout(back);
  // Hidden until ManuellClick loads the tree and shows it.
  treePanel_->hide();

  connect(vorschlagen, &QPushButton::clicked, this, [this] { VorschlagenClick(); });
  connect(startseite, &QPushButton::clicked, this, [this] { StartseiteClick(); });
  connect(manuell, &QPushButton::clicked, this, [this] { ManuellClick(); });
  connect(zurueck, &QPushButton::clicked, this, [this] { ZurueckClick(); });
  // The tree emits NodeChosen only for nodes it lets the user choose.
  connect(tree_, &TPageTreeWidget::NodeChosen, this, [this](int node) { NodeChosen(node); });
  ShowPage();
}

void TPageChooser::ShowPage() { page_->setText(ToQt(model_.Page())); }

void TPageChooser::StartseiteClick() {
  model_.UseStartPage();
  ShowPage();
}

void TPageChooser::VorschlagenClick() {
  PageTextCache pages(session_.Projects().Current());
  // An empty terms_ gives an empty starting text. The field is refreshed only when Suggest returns
  // true, and the page cache lives only for this call.
  if (model_.Suggest(ui_, terms_ ? terms_() : std::string(), pages, session_.Engine().BestPage())) ShowPage();
}

void TPageChooser::ManuellClick() {
  // The tree is reloaded each time it opens, so it reflects the current project's page index.
  tree_->Load(session_.Projects().Current().pageIndex);
  // When the model's page is not in the tree, the root is selected instead. Neither call reports a
  // choice, so opening the panel does not change the page.
  if (!tree_->SelectPage(model_.Page())) {
    if (const PageTree* tree = tree_->Tree(); tree && tree->Root()) tree_->SelectNode(*tree->Root());
  }
  treePanel_->show();
  tree_->setFocus();
  emit TreePanelToggled(true);
}

void TPageChooser::ZurueckClick() {
  treePanel_->hide();
  emit TreePanelToggled(false);
}

void TPageChooser::NodeChosen(int node) {
  // A refused choice leaves both the page and the open panel as they were.
  if (!tree_->Tree() || !model_.ChoosePage(*tree_->Tree(), node)) return;
  ShowPage();
  ZurueckClick();
}

}  // namespace pelmora
