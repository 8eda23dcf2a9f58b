/*
 * Modal dialog with three tabs for the current project's text groups: editing group texts and
 * which keywords carry each group, assigning groups to keywords automatically, and importing
 * groups from a file. The group list, the text field and the keyword checks all show the group at
 * selected_, an index into project_.groups, and SelectGroup refreshes all three from it. When
 * nothing is selected, typing in the text field creates a group. busy_ is set while the form fills
 * its own controls, so the change handlers ignore those updates and only user edits reach the
 * project. The assign options live in the caller's GroupAssignOptions, so they outlast the dialog.
 */
#include "ui/ExtraTextForm.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/Frontend.h"
#include "generation/RunRandom.h"
#include "generation/TextGroupAssign.h"
#include "generation/TextGroupList.h"
#include "generation/TextGroups.h"
#include "ui/DesktopSession.h"
#include "ui/QtText.h"

namespace pelmora {
namespace {

// CR LF is replaced before lone LF, so "a\r\nb" becomes "a b" with one space, not two. A lone CR
// stays.
QString OneLine(const std::string& text) {
  QString shown = ToQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return shown;
}

// The object name lets the action be found by name.
QAction* AddItem(QMenu* menu, const QString& name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

}  // namespace

TExtraTextForm::TExtraTextForm(DesktopSession& session, GroupAssignOptions& options, QWidget* mainWindow)
    : QDialog(mainWindow), session_(session), project_(session.Projects().Current()), options_(options) {
  setObjectName(QStringLiteral("TExtraTextForm"));
  setWindowTitle(TrQt("Zusätzlich einzufügende Texte erweitern"));
  setModal(true);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  // The pages must be built before label28_ is used below, because BuildGroupsPage creates it.
  pages_->addTab(BuildGroupsPage(), TrQt("Gruppen bearbeiten"));
  pages_->addTab(BuildAssignPage(), TrQt("Gruppen automatisch zuordnen"));
  pages_->addTab(BuildImportPage(), TrQt("Gruppen importieren"));
  auto* schliessen = new QPushButton(TrQt("S&chließen"), this);
  schliessen->setObjectName(QStringLiteral("Schliessen"));
  schliessen->setAutoDefault(false);
  connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(schliessen);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(bottom);
  setMinimumSize(620, 480);

  // The statistics are taken each time their page is opened.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    // Index 1 is the assign page, the second tab added above. Until it is first opened, the spin
    // boxes show options_ as they were passed in.
    if (index == 1) ShowStatistics();
  });

  label28_->setText(TrQt("Beste Anzahl der Gruppen (Empfehlung): %1")
                        .arg(RecommendedGroupCount(project_.keywords.size())));
  FillGroups();
  // SelectGroup refills the list again and, with no group, leaves the text empty and the keyword
  // list disabled.
  SelectGroup(std::nullopt);
}

QWidget* TExtraTextForm::BuildGroupsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Gruppen"));

  gruppenList_ = new QTreeWidget(page);
  gruppenList_->setObjectName(QStringLiteral("GruppenList"));
  gruppenList_->setHeaderLabels({TrQt("Nr."), TrQt("Inhalt")});
  gruppenList_->setRootIsDecorated(false);
  gruppenList_->setSelectionMode(QAbstractItemView::SingleSelection);
  gruppenList_->header()->setStretchLastSection(true);
  gruppenList_->setColumnWidth(0, 40);
  gruppenList_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter is on the viewport, where mouse presses arrive, so clicks on empty space can be
  // caught; see eventFilter.
  gruppenList_->viewport()->installEventFilter(this);
  auto* listMenu = new QMenu(gruppenList_);
  listMenu->setObjectName(QStringLiteral("GruppenList_PopupMenu"));
  connect(AddItem(listMenu, QStringLiteral("GruppeNachOben"), TrQt("Rangfolge: Nach oben")),
          &QAction::triggered, this, [this] { NachObenClick(); });
  connect(AddItem(listMenu, QStringLiteral("GruppeNachUnten"), TrQt("Rangfolge: Nach unten")),
          &QAction::triggered, this, [this] { NachUntenClick(); });
  listMenu->addSeparator();
  connect(AddItem(listMenu, QStringLiteral("GruppeEntfernen"), TrQt("Markierte Gruppe entfernen")),
          &QAction::triggered, this, [this] { GruppeEntfernenClick(); });
  connect(gruppenList_, &QWidget::customContextMenuRequested, this, [this, listMenu](const QPoint& at) {
    // Moving and removing need a selected group, so every entry is disabled without one.
    for (QAction* action : listMenu->actions()) action->setEnabled(selected_.has_value());
    listMenu->popup(gruppenList_->viewport()->mapToGlobal(at));
  });
  connect(gruppenList_, &QTreeWidget::itemSelectionChanged, this, [this] { GruppenListChange(); });

  gruppeText_ = new QPlainTextEdit(page);
  gruppeText_->setObjectName(QStringLiteral("GruppeText"));
  gruppeText_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* textMenu = new QMenu(gruppeText_);
  textMenu->setObjectName(QStringLiteral("GruppeText_PopupMenu"));
  connect(AddItem(textMenu, QStringLiteral("KeywordEinfuegen"), TrQt("%keyword% einfügen")),
          &QAction::triggered, this, [this] { KeywordInsertClick(); });
  textMenu->addSeparator();
  connect(AddItem(textMenu, QStringLiteral("Rueckgaengig"), TrQt("&Rückgängig")), &QAction::triggered,
          gruppeText_, &QPlainTextEdit::undo);
  textMenu->addSeparator();
  connect(AddItem(textMenu, QStringLiteral("Ausschneiden"), TrQt("&Ausschneiden")), &QAction::triggered,
          gruppeText_, &QPlainTextEdit::cut);
  connect(AddItem(textMenu, QStringLiteral("Kopieren"), TrQt("&Kopieren")), &QAction::triggered,
          gruppeText_, &QPlainTextEdit::copy);
  connect(AddItem(textMenu, QStringLiteral("Einfuegen"), TrQt("E&infügen")), &QAction::triggered,
          gruppeText_, &QPlainTextEdit::paste);
  textMenu->addSeparator();
  connect(AddItem(textMenu, QStringLiteral("AllesMarkieren"), TrQt("Alles &markieren")),
          &QAction::triggered, gruppeText_, &QPlainTextEdit::selectAll);
  connect(gruppeText_, &QWidget::customContextMenuRequested, this,
          [this, textMenu](const QPoint& at) { textMenu->popup(gruppeText_->mapToGlobal(at)); });
  connect(gruppeText_, &QPlainTextEdit::textChanged, this, [this] { GruppeTextChange(); });

  gruppeKeywList_ = new QListWidget(page);
  gruppeKeywList_->setObjectName(QStringLiteral("GruppeKeywList"));
  // Extended selection lets several keywords be marked for the menu's assign and unassign entries.
  // A check box changes only its own keyword.
  gruppeKeywList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  gruppeKeywList_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* keywMenu = new QMenu(gruppeKeywList_);
  keywMenu->setObjectName(QStringLiteral("GruppeKeywList_PopupMenu"));
  connect(AddItem(keywMenu, QStringLiteral("MarkierteZuordnen"), TrQt("Markierte: Zuordnen")),
          &QAction::triggered, this, [this] { MarkierteZuordnenClick(); });
  connect(AddItem(keywMenu, QStringLiteral("MarkierteAufheben"), TrQt("Markierte: Zuordnung aufheben")),
          &QAction::triggered, this, [this] { MarkierteAufhebenClick(); });
  connect(gruppeKeywList_, &QWidget::customContextMenuRequested, this, [this, keywMenu](const QPoint& at) {
    keywMenu->popup(gruppeKeywList_->viewport()->mapToGlobal(at));
  });
  // itemChanged also fires when the form sets check states itself; busy_ makes KeywordCheckChanged
  // skip those.
  connect(gruppeKeywList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { KeywordCheckChanged(item); });

  label28_ = new QLabel(page);
  label28_->setObjectName(QStringLiteral("Label28"));

  auto* left = new QWidget(page);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* listLabel = new QLabel(TrQt("&Gruppen:"), left);
  listLabel->setBuddy(gruppenList_);
  auto* textLabel = new QLabel(TrQt("&Text der Gruppe (HTML):"), left);
  textLabel->setBuddy(gruppeText_);
  leftLayout->addWidget(listLabel);
  leftLayout->addWidget(gruppenList_, 2);
  leftLayout->addWidget(textLabel);
  leftLayout->addWidget(gruppeText_, 1);
  leftLayout->addWidget(label28_);
  auto* right = new QWidget(page);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* keywLabel = new QLabel(TrQt("&Schlagwörter mit dieser Gruppe:"), right);
  keywLabel->setBuddy(gruppeKeywList_);
  rightLayout->addWidget(keywLabel);
  rightLayout->addWidget(gruppeKeywList_, 1);
  auto* splitter = new QSplitter(page);
  splitter->addWidget(left);
  splitter->addWidget(right);
  // The groups side gets three parts of the width and the keywords side two.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(splitter);
  return page;
}

QWidget* TExtraTextForm::BuildAssignPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Zuordnen"));
  auto* stats = new QGroupBox(TrQt("Statistik"), page);
  auto* form = new QFormLayout(stats);
  const auto value = [stats](const char* name) {
    auto* label = new QLabel(stats);
    label->setObjectName(QString::fromLatin1(name));
    return label;
  };
  statKeywords_ = value("StatKeywords");
  statGroups_ = value("StatGroups");
  statCharacters_ = value("StatZeichen");
  statPerGroup_ = value("StatZeichenProGruppe");
  statCombinations_ = value("StatKonstellationen");
  form->addRow(TrQt("Anzahl der Schlagwörter:"), statKeywords_);
  form->addRow(TrQt("Anzahl der Gruppen:"), statGroups_);
  form->addRow(TrQt("Länge aller Gruppen:"), statCharacters_);
  form->addRow(TrQt("Durchschnittliche Länge:"), statPerGroup_);
  form->addRow(TrQt("Max. unterschiedliche Konstellationen:"), statCombinations_);

  auto* var = new QPushButton(TrQt("Höchstmögliche Unterschiede durch die Zuteilung generieren:"), page);
  var->setObjectName(QStringLiteral("AssignGroupsVarBtn"));
  auto* rand = new QPushButton(TrQt("Mit zusätzlichen Optionen zuteilen:"), page);
  rand->setObjectName(QStringLiteral("AssignGroupsRandBtn"));
  onlyUndefined_ = new QCheckBox(TrQt("Nur Schlagwörter ohne zugeordnete Gruppen"), page);
  onlyUndefined_->setObjectName(QStringLiteral("AutoAssignGrp_OnlyUndefinedKeyw"));
  useLength_ = new QCheckBox(TrQt("Anzahl der Gruppen je Schlagwort:"), page);
  useLength_->setObjectName(QStringLiteral("AutoAssignGrp_Len"));
  minimum_ = new QSpinBox(page);
  minimum_->setObjectName(QStringLiteral("AutoAssignGrp_Min"));
  maximum_ = new QSpinBox(page);
  maximum_->setObjectName(QStringLiteral("AutoAssignGrp_Max"));
  // Both bounds share the range 0 to kGroupSpinMaximum.
  for (QSpinBox* spin : {minimum_, maximum_}) spin->setRange(0, kGroupSpinMaximum);
  auto* clear = new QPushButton(TrQt("Alle entfernen"), page);
  clear->setObjectName(QStringLiteral("ClearAssignmentsBtn"));
  for (QPushButton* button : {var, rand, clear}) button->setAutoDefault(false);

  auto* options = new QGroupBox(TrQt("Zusätzliche Optionen"), page);
  auto* optionsLayout = new QGridLayout(options);
  optionsLayout->addWidget(onlyUndefined_, 0, 0, 1, 5);
  optionsLayout->addWidget(useLength_, 1, 0);
  optionsLayout->addWidget(new QLabel(TrQt("mindestens"), options), 1, 1);
  optionsLayout->addWidget(minimum_, 1, 2);
  optionsLayout->addWidget(new QLabel(TrQt("höchstens"), options), 1, 3);
  optionsLayout->addWidget(maximum_, 1, 4);
  optionsLayout->setColumnStretch(5, 1);

  auto* clearRow = new QHBoxLayout;
  clearRow->addWidget(new QLabel(TrQt("Zuordnungen aller Schlagwörter:"), page));
  clearRow->addWidget(clear);
  clearRow->addStretch(1);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(stats);
  layout->addWidget(var, 0, Qt::AlignLeft);
  layout->addWidget(rand, 0, Qt::AlignLeft);
  layout->addWidget(options);
  layout->addLayout(clearRow);
  layout->addStretch(1);

  {
    // The blockers keep these initial values from triggering valueChanged, which would switch the
    // length option on. The check boxes below are set before their signals are connected, so their
    // initial values are not reported either.
    const QSignalBlocker blockMin(minimum_), blockMax(maximum_);
    minimum_->setValue(options_.minimum);
    maximum_->setValue(options_.maximum);
  }
  onlyUndefined_->setChecked(options_.onlyUndefinedKeywords);
  useLength_->setChecked(options_.useLength);
  // Changing either number switches the length option on.
  for (QSpinBox* spin : {minimum_, maximum_}) {
    connect(spin, &QSpinBox::valueChanged, this, [this] {
      // Values set by ShowStatistics under busy_ neither switch the option on nor get stored.
      if (busy_) return;
      // Checking the box can fire toggled, which runs KeepSpinEdits too; the second run stores the
      // same values.
      useLength_->setChecked(true);
      KeepSpinEdits();
    });
  }
  connect(onlyUndefined_, &QCheckBox::toggled, this, [this] { KeepSpinEdits(); });
  connect(useLength_, &QCheckBox::toggled, this, [this] { KeepSpinEdits(); });
  connect(var, &QPushButton::clicked, this, [this] { AssignGroupsVarBtnClick(); });
  connect(rand, &QPushButton::clicked, this, [this] { AssignGroupsRandBtnClick(); });
  connect(clear, &QPushButton::clicked, this, [this] { ClearAssignmentsBtnClick(); });
  return page;
}

QWidget* TExtraTextForm::BuildImportPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Import"));
  importFilename_ = new QLineEdit(page);
  importFilename_->setObjectName(QStringLiteral("ImportFilenameEdit"));
  auto* browse = new QPushButton(TrQt("Durchsuchen..."), page);
  browse->setObjectName(QStringLiteral("ImportBrowseBtn"));
  importUseDelimiter_ = new QCheckBox(TrQt("Texte trennen bei:"), page);
  importUseDelimiter_->setObjectName(QStringLiteral("ImportUseDelimiter"));
  importDelimiter_ = new QLineEdit(page);
  importDelimiter_->setObjectName(QStringLiteral("ImportDelimiter"));
  auto* lineBreak = new QPushButton(TrQt("Zeilenumbruch"), page);
  lineBreak->setObjectName(QStringLiteral("ImportLineBreakBtn"));
  importDelimiterAppend_ = new QCheckBox(TrQt("Trennzeichen an jeden Text anhängen"), page);
  importDelimiterAppend_->setObjectName(QStringLiteral("ImportDelimiterAppend"));
  auto* import = new QPushButton(TrQt("Importieren"), page);
  import->setObjectName(QStringLiteral("ImportBtn"));
  for (QPushButton* button : {browse, lineBreak, import}) button->setAutoDefault(false);

  auto* grid = new QGridLayout;
  auto* fileLabel = new QLabel(TrQt("&Datei:"), page);
  fileLabel->setBuddy(importFilename_);
  grid->addWidget(fileLabel, 0, 0);
  grid->addWidget(importFilename_, 0, 1);
  grid->addWidget(browse, 0, 2);
  grid->addWidget(importUseDelimiter_, 1, 0);
  grid->addWidget(importDelimiter_, 1, 1);
  grid->addWidget(lineBreak, 1, 2);
  grid->addWidget(importDelimiterAppend_, 2, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(TrQt("Jeder Abschnitt der Datei wird eine neue Gruppe."), page));
  layout->addLayout(grid);
  layout->addWidget(import, 0, Qt::AlignLeft);
  layout->addStretch(1);

  connect(importDelimiter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // A delimiter cleared by hand turns delimiting off.
    if (text.isEmpty()) importUseDelimiter_->setChecked(false);
  });
  connect(lineBreak, &QPushButton::clicked, this, [this] {
    // The line-break button puts a single LF into the delimiter field and turns delimiting on.
    importDelimiter_->setText(QStringLiteral("\n"));
    importUseDelimiter_->setChecked(true);
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    FileDialogRequest request;
    // The filter uses pipe-separated pairs of caption and pattern, as the frontend's
    // ChooseOpenFile takes it.
    request.filter = Tr("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
    request.fileMustExist = true;
    if (auto file = session_.Engine().Ui().ChooseOpenFile(request)) importFilename_->setText(QString::fromStdString(file->string()));
  });
  connect(import, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
  return page;
}

void TExtraTextForm::FillGroups() {
  // busy_ together with the signal blocker keeps GruppenListChange from re-entering SelectGroup
  // while the list is rebuilt.
  busy_ = true;
  {
    const QSignalBlocker blocker(gruppenList_);
    gruppenList_->clear();
    int position = 0;
    for (const TextGroup& group : project_.groups) {
      // Numbers shown in the list start at 1; the group id is stored on column 0 under
      // Qt::UserRole.
      auto* item = new QTreeWidgetItem({QString::number(++position), OneLine(group.text)});
      item->setData(0, Qt::UserRole, group.id);
      gruppenList_->addTopLevelItem(item);
    }
    // A stale index is dropped. For example, with 3 groups and selected_ at 3, the selection is
    // cleared.
    if (selected_ && *selected_ < project_.groups.size()) {
      gruppenList_->setCurrentItem(gruppenList_->topLevelItem(static_cast<int>(*selected_)));
    } else {
      selected_.reset();
      gruppenList_->clearSelection();
      gruppenList_->setCurrentItem(nullptr);
    }
  }
  busy_ = false;
}

void TExtraTextForm::SelectGroup(std::optional<std::size_t> index) {
  selected_ = index;
  FillGroups();
  busy_ = true;
  // Loading the text under busy_ keeps GruppeTextChange from treating it as a user edit.
  gruppeText_->setPlainText(selected_ ? ToQt(project_.groups[*selected_].text) : QString());
  busy_ = false;
  FillKeywordChecks();
}

void TExtraTextForm::GruppenListChange() {
  if (busy_) return;
  const QList<QTreeWidgetItem*> items = gruppenList_->selectedItems();
  std::optional<std::size_t> index;
  // The selected row's position in the list is the group's index in project_.groups, since
  // FillGroups adds them in order.
  if (!items.isEmpty()) index = static_cast<std::size_t>(gruppenList_->indexOfTopLevelItem(items.front()));
  SelectGroup(index);
}

void TExtraTextForm::GruppeTextChange() {
  if (busy_) return;
  const bool hadGroup = selected_.has_value();
  // GroupTextEdited stores the edit and returns the index now selected. When no group was
  // selected, that can be a group it just created.
  selected_ = GroupTextEdited(project_, selected_, FromQt(gruppeText_->toPlainText()));
  // When the edit leaves no group selected, nothing is refreshed.
  if (!selected_) return;
  if (!hadGroup) {
    // A new group needs the whole list rebuilt and the keyword checks enabled.
    FillGroups();
    FillKeywordChecks();
    return;
  }
  // For an existing group only its row text is updated, so the list is not rebuilt on every
  // keystroke.
  if (QTreeWidgetItem* item = gruppenList_->topLevelItem(static_cast<int>(*selected_)))
    item->setText(1, OneLine(project_.groups[*selected_].text));
}

void TExtraTextForm::FillKeywordChecks() {
  busy_ = true;
  // Items are kept when the list still matches, so that the marked keywords
  // stay marked after an assignment.
  if (gruppeKeywList_->count() != static_cast<int>(project_.keywords.size())) {
    gruppeKeywList_->clear();
    for (const KeywordEntry& entry : project_.keywords) {
      auto* item = new QListWidgetItem(ToQt(entry.keyword), gruppeKeywList_);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
  }
  // Id 0 is only a placeholder; with no selection every box is unchecked anyway.
  const int id = selected_ ? project_.groups[*selected_].id : 0;
  for (int row = 0; row < gruppeKeywList_->count(); ++row) {
    const KeywordEntry& entry = project_.keywords[static_cast<std::size_t>(row)];
    gruppeKeywList_->item(row)->setCheckState(selected_ && KeywordHasGroup(id, entry.groups) ? Qt::Checked
                                                                                              : Qt::Unchecked);
  }
  // Without a selected group, checks would have no group to link to, so the list is disabled.
  gruppeKeywList_->setEnabled(selected_.has_value());
  busy_ = false;
}

void TExtraTextForm::KeywordCheckChanged(QListWidgetItem* item) {
  if (busy_ || !selected_) return;
  // The row number is the keyword's index in project_.keywords.
  const auto keyword = static_cast<std::size_t>(gruppeKeywList_->row(item));
  const int id = project_.groups[*selected_].id;
  if (item->checkState() == Qt::Checked) {
    LinkKeywordGroup(project_, keyword, id);
  } else {
    UnlinkKeywordGroup(project_, keyword, id);
  }
}

void TExtraTextForm::LinkMarked(bool link) {
  if (!selected_) return;
  const int id = project_.groups[*selected_].id;
  // Applies to every marked row. Since FillKeywordChecks keeps the items, the marks survive the
  // refresh.
  for (QListWidgetItem* item : gruppeKeywList_->selectedItems()) {
    const auto keyword = static_cast<std::size_t>(gruppeKeywList_->row(item));
    if (link) {
      LinkKeywordGroup(project_, keyword, id);
    } else {
      UnlinkKeywordGroup(project_, keyword, id);
    }
  }
  FillKeywordChecks();
}

void TExtraTextForm::MoveSelected(bool up) {
  // When MoveTextGroup reports no move, the selection stays.
  if (!selected_ || !MoveTextGroup(project_, *selected_, up)) return;
  // The selection follows the moved group. For example, index 2 moved up becomes 1, and moved down
  // becomes 3.
  SelectGroup(up ? *selected_ - 1 : *selected_ + 1);
}

void TExtraTextForm::GruppeEntfernenClick() {
  if (!selected_) return;
  // The question goes through the frontend. Only a confirmed removal clears the selection and
  // refreshes the form.
  if (AskAndRemoveTextGroup(project_, *selected_, session_.Engine().Ui())) SelectGroup(std::nullopt);
}

// Inserts at the cursor. The resulting textChanged runs GruppeTextChange, which stores the new
// text.
void TExtraTextForm::KeywordInsertClick() { gruppeText_->insertPlainText(QStringLiteral("%keyword%")); }

void TExtraTextForm::ShowStatistics() {
  const TextGroupStatistics stats = ComputeGroupStatistics(project_);
  statKeywords_->setText(QString::number(stats.keywords));
  statGroups_->setText(QString::number(stats.groups));
  statCharacters_->setText(TrQt("%1 Zeichen").arg(stats.characters));
  statPerGroup_->setText(TrQt("%1 Zeichen/Gruppe").arg(stats.charactersPerGroup));
  statCombinations_->setText(QString::number(stats.combinations));
  // PrepareGroupAssignOptions adjusts options_ to the current group count. The new values are then
  // shown under busy_, so the spin handlers neither tick the length box nor store anything. The
  // "only undefined" box is not refreshed here.
  PrepareGroupAssignOptions(options_, stats.groups);
  busy_ = true;
  minimum_->setValue(options_.minimum);
  maximum_->setValue(options_.maximum);
  useLength_->setChecked(options_.useLength);
  busy_ = false;
}

void TExtraTextForm::KeepSpinEdits() {
  if (busy_) return;
  // Copies all four controls into the caller's options, so the choices are still there when the
  // dialog is opened again.
  options_.minimum = minimum_->value();
  options_.maximum = maximum_->value();
  options_.useLength = useLength_->isChecked();
  options_.onlyUndefinedKeywords = onlyUndefined_->isChecked();
}

void TExtraTextForm::AssignGroupsVarBtnClick() {
  // A clock seed gives a different assignment on each click.
  RunRandom random(RunRandom::SeedFromClock());
  // The first generator ignores the options: all keywords, with -1 passed for both bounds.
  AssignGroups(project_, false, -1, -1, session_.Engine().GroupAssign(random));
  // Clearing the selection refreshes the list and the keyword checks after the assignment.
  SelectGroup(std::nullopt);
}

void TExtraTextForm::AssignGroupsRandBtnClick() {
  // Stores the controls first, so the call is built from what is shown even if an update was
  // skipped under busy_.
  KeepSpinEdits();
  const GroupAssignCall call = RandomGroupAssignCall(options_, project_.groups.size());
  RunRandom random(RunRandom::SeedFromClock());
  AssignGroups(project_, call.onlyNew, call.minimum, call.maximum, session_.Engine().GroupAssign(random));
  SelectGroup(std::nullopt);
}

void TExtraTextForm::ClearAssignmentsBtnClick() {
  ClearGroupAssignments(project_);
  // Only the assignments change, so the group list is left as it is.
  FillKeywordChecks();
}

void TExtraTextForm::ImportBtnClick() {
  const GroupImportOptions options = MakeGroupImportOptions(
      importUseDelimiter_->isChecked(), FromQt(importDelimiter_->text()), importDelimiterAppend_->isChecked());
  const std::filesystem::path file = importFilename_->text().toStdString();
  std::string error;
  if (ImportTextGroups(project_, file, options, session_.App().Log(), &error)) {
    // On success the list is refilled and keeps the selection if it is still in range. The keyword
    // checks are not refreshed here.
    FillGroups();
  } else if (!error.empty()) {
    MessageRequest message;
    message.kind = MessageKind::Error;
    message.text = error;
    session_.Engine().Ui().ShowMessage(message);
  }
}

bool TExtraTextForm::eventFilter(QObject* watched, QEvent* event) {
  // A click on the free space below the groups clears the selection, so that
  // typing creates a new group.
  if (watched == gruppenList_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only a press on empty space is handled and consumed. A press on an item passes on, so Qt
    // selects that item as usual.
    if (gruppenList_->itemAt(mouse->position().toPoint()) == nullptr) {
      SelectGroup(std::nullopt);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pelmora
