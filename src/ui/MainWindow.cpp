/*
 * The main window builds the project strip, the five tab pages and the log pane, then wires
 * buttons and menu items to session commands. A SettingBinder keeps the current project's settings
 * and the controls in step both ways: an edit in a control marks the project modified, and the
 * engine's change listener reloads the control and refreshes the derived texts. Upload state
 * reported by the session enables or disables the pages, and the end of an upload may ask whether
 * to trust a server and then start once more. On close it asks about the project, then the typo
 * list, then each registered question, and any refusal keeps the window open.
 */
#include "ui/MainWindow.h"

#include <QAction>
#include <QTabBar>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/Language.h"
#include "app/MainMenuCommands.h"
#include "app/ProgramInfo.h"
#include "app/StartupWindows.h"
#include "acquisition/FilterSettings.h"
#include "integration/SitemapLinkCodeDisplay.h"
#include "log/AppException.h"
#include "publishing/LocalCopy.h"
#include "project/KeywordPageWarning.h"
#include "publishing/UploadPage.h"
#include "session/ProjectAudit.h"
#include "ui/AuditForm.h"
#include "ui/DesktopSession.h"
#include "generation/TypoList.h"
#include "publishing/RemovalDialog.h"
#include "ui/ExternLinksForm.h"
#include "ui/ExtraTextForm.h"
#include "ui/FTPDeleteForm.h"
#include "ui/InfoForm.h"
#include "ui/MistakesForm.h"
#include "ui/ContextHelp.h"
#include "ui/IntroductionForm.h"
#include "ui/KeywordsPage.h"
#include "ui/KvHyperlink.h"
#include "ui/SettingBinder.h"
#include "ui/MainWindowPages.h"
#include "ui/ProgramIcon.h"
#include "ui/PreferencesForm.h"
#include "ui/ProgressForm.h"
#include "ui/ProjectPreferencesForm.h"
#include "ui/ServerTrustQuestion.h"
#include "ui/QtFrontend.h"
#include "ui/QtText.h"
#include "ui/WebsiteFilterForm.h"

namespace pelmora {

TQuarnelForm::TQuarnelForm(DesktopSession& session, QtFrontend& ui) : session_(session), ui_(ui) {
  setObjectName(QStringLiteral("TQuarnelForm"));
  setWindowTitle(ToQt(ProgramTitle()));
  setWindowIcon(ProgramIcon());

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(16, 8, 16, 8);

  // The top strip: the project name box with its status label.
  auto* top = new QHBoxLayout;
  auto* nameLabel = new QLabel(TrQt("&Projektname:"), central);
  projektname_ = new QComboBox(central);
  projektname_->setObjectName(QStringLiteral("Projektname"));
  // NoInsert keeps typed names out of the list. A typed name reaches the project store only
  // through ProjektnameChange.
  projektname_->setEditable(true);
  projektname_->setInsertPolicy(QComboBox::NoInsert);
  projektname_->setMinimumWidth(160);
  nameLabel->setBuddy(projektname_);
  projektLabel_ = new QLabel(central);
  projektLabel_->setObjectName(QStringLiteral("ProjektLabel"));
  auto* save = new QPushButton(TrQt("Speichern"), central);
  save->setObjectName(QStringLiteral("ProjektSpeichern"));
  top->addWidget(nameLabel);
  top->addWidget(projektname_, 1);
  top->addWidget(projektLabel_);
  top->addWidget(save);
  layout->addLayout(top);

  pageControl_ = new QTabWidget(central);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  // The tab order is relied on elsewhere: index 1 is the keywords page for the warning below,
  // index 4 is Upload for VonWebserverEntfernenItemClick, and the step items use 0 to 4.
  pageControl_->addTab(BuildWebsiteDownloadPage(pageControl_), TrQt("Website-Download"));
  keywordsPage_ = new TKeywordsPage(session_, ui_, pageControl_);
  pageControl_->addTab(keywordsPage_, TrQt("Schlagwörter definieren"));
  pageControl_->addTab(BuildDoorwayPage(pageControl_), TrQt("Doorway-Seiten: Erstellung"));
  pageControl_->addTab(BuildEinbindungPage(pageControl_), TrQt("Einbindung"));
  pageControl_->addTab(BuildUploadPage(pageControl_), TrQt("Upload"));
  auto* logLabel = new QLabel(TrQt("Logdatei:"), central);
  logLabel->setObjectName(QStringLiteral("LogLabel"));
  logMemo_ = new QPlainTextEdit(central);
  logMemo_->setObjectName(QStringLiteral("LogMemo"));
  logMemo_->setReadOnly(true);
  logMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  logMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The log pane keeps a fixed height, and only the tab pages take up extra height through their
  // stretch factor of 1.
  logMemo_->setFixedHeight(110);
  logLabel->setBuddy(logMemo_);
  layout->addWidget(pageControl_, 1);
  layout->addWidget(logLabel);
  layout->addWidget(logMemo_);
  setCentralWidget(central);

  connect(save, &QPushButton::clicked, this, [this] { ProjektSpeichernClick(); });
  // The name box switches projects when the user picks a name or presses Enter.
  connect(projektname_, &QComboBox::activated, this, [this] { ProjektnameChange(); });
  // Picking an entry and pressing Enter can both reach ProjektnameChange for the same name. The
  // second call then finds no change and only refreshes the name box.
  connect(projektname_->lineEdit(), &QLineEdit::returnPressed, this, [this] { ProjektnameChange(); });

  connect(pageControl_, &QTabWidget::currentChanged, this, [this](int index) {
    // Each time the keywords tab is selected, WarnWhenSiteNotDownloaded runs for the current
    // project.
    if (index == 1) WarnWhenSiteNotDownloaded(session_.Projects().Current(), ui_);
  });

  // Has to come after the pages are built, because it looks the buttons up by object name.
  ConnectCommands();

  // The binder is tied to the settings object of the project that is current now. Edits made
  // through its controls mark that project as modified.
  binder_ = new SettingBinder(*central, session_.Projects().Current().settings,
                              [this] { session_.Projects().Current().modified = true; });
  // The engine announces every setting that changes, whoever changed it.
  session_.Projects().Current().settings.SetChangeListener([this](Setting id) { SettingChanged(id); });
  // Fills every bound control before the derived texts are computed from the same settings.
  binder_->LoadAll();
  ShowDerivedTexts();

  BuildMenus();
  // The part's 537 x 550 is the minimum; the five tab captions need more in
  // the Linux default font.
  // The pages' own layouts may ask for more height as well, with every
  // option panel shown, so revealing one never squeezes the controls.
  const QStringList panels = {QStringLiteral("LokaleSpeicherungPanel"), QStringLiteral("DoorwaySeitenDateinamenPanel"),
                              QStringLiteral("FTPOptionenPanel"), QStringLiteral("FTPButtonsPanel")};
  // The option panels are shown only long enough to measure the window's size hint with all of
  // them visible, then hidden again. Later revealing one of them therefore fits within the minimum
  // size.
  for (const QString& name : panels) findChild<QWidget*>(name)->setVisible(true);
  const int neededHeight = minimumSizeHint().height();
  for (const QString& name : panels) findChild<QWidget*>(name)->setVisible(false);
  // For example, a tab bar whose size hint is 560 wide gives a minimum width of 600. A narrower
  // tab bar leaves the width at 537.
  setMinimumSize(std::max(537, pageControl_->tabBar()->sizeHint().width() + 40), std::max(550, neededHeight));
  // The window opens at its minimum size.
  resize(minimumSize());

  // The frontend gets the window, the log pane and the progress form only once they exist. The
  // destructor detaches all three in the reverse order.
  ui_.AttachMainWindow(this);
  ui_.AttachLogPane(logMemo_, session_.App().Log().WindowLines());
  progressForm_ = new TProgressForm(session_.Progress(), this);
  ui_.AttachProgressForm(progressForm_);
  // The help files come from the help folder in the application's help language code.
  contextHelp_ = new TContextHelp(
      HelpFiles(session_.App().Folders().helpFolder, HelpLanguageCode(session_.App().Language())), this);
  introductionForm_ = new TIntroductionForm(session_.App(), this);
  // Help topics requested by the introduction form open in the context help.
  connect(introductionForm_, &TIntroductionForm::helpTopicRequested, this,
          [this](int topic) { contextHelp_->ShowTopic(topic); });
  mistakesForm_ = new TMistakesForm(session_, ui_, this);
}

TQuarnelForm::~TQuarnelForm() {
  session_.Upload().OnWindowStateChanged(nullptr);
  session_.Upload().OnFinished(nullptr);
  session_.Projects().Current().settings.SetChangeListener(nullptr);
  ui_.AttachProgressForm(nullptr);
  ui_.AttachLogPane(nullptr);
  ui_.AttachMainWindow(nullptr);
}

namespace {

// One item of the main menu. Items without a command open windows that are
// not built yet: they are shown, disabled.
struct MenuItemDef {
  const char* name;
  const char* caption;  // UTF-8, marked TrLater
  QKeySequence shortcut;
  bool separatorBefore;
  std::function<void()> command;
};

}  // namespace

void TQuarnelForm::BuildMenus() {
  // One menu per call. Each entry can add a separator before its action. An entry without a
  // command gets a disabled action.
  auto build = [this](const char* name, const char* caption, const std::vector<MenuItemDef>& items) {
    QMenu* menu = menuBar()->addMenu(TrQt(caption));
    menu->setObjectName(QString::fromLatin1(name));
    for (const MenuItemDef& item : items) {
      if (item.separatorBefore) menu->addSeparator();
      QAction* action = menu->addAction(TrQt(item.caption));
      // The object names are how Item() finds these actions again for the aboutToShow handlers.
      action->setObjectName(QString::fromLatin1(item.name));
      action->setShortcut(item.shortcut);
      if (item.command) {
        connect(action, &QAction::triggered, this, item.command);
      } else {
        action->setEnabled(false);
      }
    }
    return menu;
  };
  const auto key = [](auto combination) { return QKeySequence(combination); };
  // Each step item gets its own closure holding its page index, so F6 to F10 select tabs 0 to 4.
  const auto step = [this](int page) { return [this, page] { pageControl_->setCurrentIndex(page); }; };
  // Each of the program's web pages is opened through the frontend at the address MakerPageUrl
  // gives.
  const auto maker = [this](MakerPage which) { return [this, which] { ui_.OpenUrl(MakerPageUrl(which)); }; };

  // SaveLogAs's result is dropped in both log items, and the two items differ only in which log
  // they save.
  QMenu* program = build("ProgrammMenu", TrLater("&Programm"), {
      {"LogSpeichernItem", TrLater("&Logdatei speichern unter..."), key(Qt::CTRL | Qt::ALT | Qt::Key_S), false,
       [this] { (void)SaveLogAs(session_.App(), LogToSave::WindowLines); }},
      {"LogSpeichernExtItem", TrLater("Ausführliche Tages-Logdatei speichern..."), {}, false,
       [this] { (void)SaveLogAs(session_.App(), LogToSave::TodaysFile); }},
      {"AllgemeineEinstellungenItem", TrLater("Allgemeine &Einstellungen..."), key(Qt::CTRL | Qt::ALT | Qt::Key_E), true,
       [this] { AllgemeineEinstellungenItemClick(); }},
      {"FehlerlisteBearbeitenItem", TrLater("Fehlerliste..."), {}, false, [this] { FehlerlisteBearbeitenItemClick(); }},
      {"BeendenItem", TrLater("B&eenden"), key(Qt::CTRL | Qt::ALT | Qt::Key_X), true, [this] { close(); }},
  });
  // The enabling is worked out each time just before the menu opens, not at build time.
  connect(program, &QMenu::aboutToShow, this, [this] { ProgrammMenuClick(); });

  QMenu* project = build("ProjektMenu", TrLater("Projekt"), {
      {"Schritt1Item", TrLater("Schritt &1: Website-Download"), key(Qt::Key_F6), false, step(0)},
      {"Schritt2Item", TrLater("Schritt &2: Keywords definieren"), key(Qt::Key_F7), false, step(1)},
      {"Schritt3Item", TrLater("Schritt &3: Doorway-Seiten erstellen"), key(Qt::Key_F8), false, step(2)},
      {"Schritt4Item", TrLater("Schritt &4: Doorway-Seiten einbinden"), key(Qt::Key_F9), false, step(3)},
      {"Schritt5Item", TrLater("Schritt &5: Upload per FTP"), key(Qt::Key_F10), false, step(4)},
      {"AuditItem", TrLater("Seiten &prüfen..."), {}, true, [this] { AuditItemClick(); }},
      {"VonWebserverEntfernenItem", TrLater("Von Webserver entfernen..."), {}, true,
       [this] { VonWebserverEntfernenItemClick(); }},
      {"ProjektSpeichernItem", TrLater("Alle Änderungen &speichern"), key(Qt::CTRL | Qt::Key_S), true,
       [this] { ProjektSpeichernClick(); }},
      {"ProjektUmbenennenItem", TrLater("Projekt &umbenennen..."), {}, false,
       [this] {
         // The name box and label are rebuilt after rename or delete whatever the user answered,
         // since the store's name or list may have changed.
         session_.Projects().AskAndRenameProject();
         ShowProjectName();
       }},
      {"ProjektLoeschenItem", TrLater("Projekt &löschen..."), {}, false,
       [this] {
         session_.Projects().AskAndDeleteProject();
         ShowProjectName();
       }},
      {"ProjektExterneLinksItem", TrLater("Externe Lin&ks verwalten..."), key(Qt::CTRL | Qt::Key_L), true,
       [this] {
         // These dialogs are made on the stack for one opening and are destroyed when exec
         // returns.
         TExternLinksForm dialog(session_.Projects().Current(), this);
         dialog.exec();
       }},
      {"ProjektExtraTexteItem", TrLater("Zusätzlich einzufügende &Texte..."), key(Qt::CTRL | Qt::Key_T), false,
       [this] {
         // groupAssignOptions_ outlives the dialog, so the group assignment is kept between
         // openings until another project is opened.
         TExtraTextForm dialog(session_, groupAssignOptions_, this);
         dialog.exec();
       }},
      {"ProjektErweiterteEinstellungenItem", TrLater("&Erweiterte Einstellungen..."), key(Qt::CTRL | Qt::Key_E), false,
       [this] { ProjektErweiterteEinstellungenItemClick(); }},
  });
  // Rename, delete and audit are enabled again each time just before the project menu opens.
  connect(project, &QMenu::aboutToShow, this, [this] { ProjektMenuClick(); });

  // These two captions do not use TrLater, though build still passes them through TrQt.
  build("SpracheMenu", TrLater("Spr&ache"), {
      {"DeutschItem", "&Deutsch", {}, false, [this] { session_.App().SetLanguage(kLanguageGerman); }},
      {"EnglischItem", "&English", {}, false, [this] { session_.App().SetLanguage(kLanguageEnglish); }},
  });

  build("HilfeMenu", TrLater("&Hilfe"), {
      {"DirekthilfeItem", TrLater("&Direkthilfe"), {}, false, [this] { contextHelp_->EnterContextHelpMode(); }},
      {"HilfeItem", TrLater("&Inhalt"), key(Qt::Key_F2), false, [this] { contextHelp_->ShowTopic(kHelpContents); }},
      {"ProgrammhilfeItem", TrLater("Programm&hilfe"), {}, false, [this] { contextHelp_->ShowTopic(kHelpProgramHelp); }},
      {"FaqItem", TrLater("Häufig gestellte Fragen"), {}, false, [this] { contextHelp_->ShowTopic(kHelpFaq); }},
      {"EinfuehrungAnzeigenItem", TrLater("&Einführung anzeigen..."), {}, false, [this] { EinfuehrungAnzeigenItemClick(); }},
      {"WebsiteItem", TrLater("Pelmora im In&ternet"), {}, true, maker(MakerPage::Website)},
      {"NewsletterItem", TrLater("Pelmora: E-&Mail-Newsletter"), {}, false, maker(MakerPage::Newsletter)},
      {"ForumItem", TrLater("Pelmora: Fo&rum"), {}, false, maker(MakerPage::Forum)},
      {"WebsiteVersioncheckItem", TrLater("&Neue Version verfügbar?"), {}, false, maker(MakerPage::VersionCheck)},
      {"InfoItem", TrLater("Inf&o"), {}, true, [this] { InfoItemClick(); }},
  });
}

void TQuarnelForm::ConnectCommands() {
  // Looks a button up by object name. A null command leaves that button disabled.
  auto on = [this](const char* name, std::function<void()> command) {
    auto* button = findChild<QPushButton*>(QString::fromLatin1(name));
    if (command) {
      connect(button, &QPushButton::clicked, this, std::move(command));
    } else {
      button->setEnabled(false);  // its dialog is not built yet
    }
  };
  on("WebsiteDownload", [this] { session_.DownloadWebsite(); });
  // The URL download and filter buttons run functions that get the current project or the dialog.
  on("WebsiteURLdownload", [this] { WebsiteURLdownloadClick(session_.Projects().Current(), ui_); });
  on("WebsiteFilterBtn", [this] { WebsiteFilterBtnClick(); });
  on("WebsiteFromDir", [this] { session_.CopyWebsiteFromFolder(); });
  on("DoorwayErstellen", [this] { session_.GenerateDoorwayPages(); });
  on("DoorwayEinbinden", [this] { session_.InsertHiddenLink(); });
  on("DoorwayEinbindenKopieren", [this] {
    DoorwayEinbindenKopierenClick(ui_, session_.App().Log(),
                                  FromQt(findChild<QPlainTextEdit*>(QStringLiteral("DoorwayEinbindungMemo"))->toPlainText()));
  });
  on("DoorwayUpload", [this] {
    // An upload started by the user clears the retry flag, so a refusal in this run may lead to
    // the trust question again.
    uploadRetry_ = false;
    session_.StartUpload();
  });
  on("DoorwayUploadCopy", [this] { (void)DoorwayUploadCopyClick(session_.Projects()); });
  on("DoorwayFilesDel", [this] { (void)DoorwayFilesDelClick(session_.Projects()); });
  on("DoorwayFilesDelServer", [this] { VonWebserverEntfernenItemClick(); });
  // While the upload runs the pages and its button stay disabled; the menus stay usable.
  session_.Upload().OnWindowStateChanged([this] {
    // The state is read from the session each time it signals, not carried in the call.
    const UploadWindowState& state = session_.Upload().WindowState();
    pageControl_->setEnabled(state.pageControlEnabled);
    findChild<QPushButton*>(QStringLiteral("DoorwayUpload"))->setEnabled(state.doorwayUploadEnabled);
  });
  // The report comes inside the last worker's hand-over; a second run may
  // only start once that worker has ended, so the question waits for the
  // event loop.
  session_.Upload().OnFinished([this] { QTimer::singleShot(0, this, [this] { UploadFinished(); }); });
}

void TQuarnelForm::UploadFinished() {
  const auto& outcome = session_.Upload().LastOutcome();
  // A server refused again right after it was trusted is not asked about a
  // second time in one go; its fingerprint is in the log.
  const bool retried = std::exchange(uploadRetry_, false);
  // The question is asked only when there is an outcome, it names a refused certificate, and this
  // run was not the retry. Reading the flag also clears it.
  if (!outcome || outcome->untrustedCertificate.empty() || retried) return;
  if (!AskToTrustServer(this, session_.Engine().Publishing(), outcome->untrustedCertificate)) return;
  // Holds whether the new run started. If it did not, the next report is treated as coming from a
  // first run.
  uploadRetry_ = session_.StartUpload();
}

void TQuarnelForm::ProgrammMenuClick() {
  // Enabled only as the application's settings allow, checked each time the menu opens.
  Item(QStringLiteral("LogSpeichernExtItem"))->setEnabled(DailyLogCopyEnabled(session_.App().Settings()));
}

void TQuarnelForm::ProjektMenuClick() {
  // Rename and delete need the project's folder to exist.
  const bool exists = session_.Projects().ProjectFolderExists();
  Item(QStringLiteral("ProjektUmbenennenItem"))->setEnabled(exists);
  Item(QStringLiteral("ProjektLoeschenItem"))->setEnabled(exists);
  Item(QStringLiteral("AuditItem"))->setEnabled(AuditItemEnabled(session_.Projects(), session_.App().Flags()));
}

void TQuarnelForm::AuditItemClick() {
  // When no report comes back, no dialog opens.
  std::optional<AuditReport> report = RunProjectAudit(session_.Engine());
  if (!report) return;
  TAuditForm dialog(this, session_.App(), std::move(*report), session_.Projects().ProjectName());
  dialog.exec();
}

void TQuarnelForm::SettingChanged(Setting id) {
  // Every change reloads its own control. Only the settings listed below also rebuild the sitemap
  // link code and the two upload links.
  binder_->Load(id);
  switch (id) {
    case Setting::WebsiteUrl:
    case Setting::WebsiteDownloadUrl:
    case Setting::SitemapFileName:
    case Setting::DoorwayFileExtension:
    case Setting::PixelGraphicFileName:
    case Setting::StylesheetFileName:
    case Setting::SitemapLinkHtml:
    case Setting::SitemapOneLink:
    case Setting::SitemapMaxLinks:
      ShowDerivedTexts();
      break;
    default:
      break;
  }
}

void TQuarnelForm::ShowDerivedTexts() {
  const Project& project = session_.Projects().Current();
  findChild<QPlainTextEdit*>(QStringLiteral("DoorwayEinbindungMemo"))->setPlainText(ToQt(ShowSitemapLinkCode(project)));
  // Both links show their address as their text, and a click opens that same address.
  const UploadPageLinks links = MakeUploadPageLinks(project.settings);
  auto show = [this](const char* name, const std::string& url) {
    auto* link = findChild<TKvHyperlink*>(QString::fromLatin1(name));
    link->setText(ToQt(url));
    link->SetURL(ToQt(url));
  };
  show("urlWebsite", links.urlWebsite);
  show("urlSitemap", links.urlSitemap);
}

void TQuarnelForm::ProjektnameChange() {
  ProjectStore& projects = session_.Projects();
  const std::string before = projects.ProjectName();
  // A name the same as the current one leaves the store untouched.
  if (FromQt(projektname_->currentText()) != before) {
    projects.ChangeProjectName(FromQt(projektname_->currentText()));
    // Another project: the group assignment starts from its defaults again.
    if (projects.ProjectName() != before) groupAssignOptions_ = {};
  }
  // Runs even when nothing was switched, so the box goes back to the store's current name.
  ShowProjectName();
}

void TQuarnelForm::ProjektSpeichernClick() {
  session_.Projects().SaveProject();
  ShowProjectName();
}

void TQuarnelForm::ShowProjectName() {
  const ProjectStore& projects = session_.Projects();
  // Clearing and refilling would otherwise emit the box's signals while the list is half rebuilt.
  const QSignalBlocker blocker(projektname_);
  projektname_->clear();
  for (const std::string& name : projects.ProjectList()) projektname_->addItem(ToQt(name));
  projektname_->setCurrentText(ToQt(projects.ProjectName()));
  projektLabel_->setText(ToQt(ProjectLabelText(projects.Current().label)));
  // The keywords page is told last, once the name box shows the store's current name.
  keywordsPage_->ProjectShown();
}

// Finds a menu action by the object name given in BuildMenus, or null when none has that name.
QAction* TQuarnelForm::Item(const QString& objectName) const { return findChild<QAction*>(objectName); }

void TQuarnelForm::StartTimerTimer() {
  // The introduction opens without blocking only when ShowIntroductionAtStart allows. The one-time
  // notice is offered after it in either case.
  if (ShowIntroductionAtStart(session_.App())) introductionForm_->ShowNonModal();
  session_.App().ShowOneTimeNotice();
}

void TQuarnelForm::EinfuehrungAnzeigenItemClick() {
  introductionForm_->ShowNonModal();
}

void TQuarnelForm::InfoItemClick() {
  TInfoForm info(this, [this](const std::string& url) { ui_.OpenUrl(url); });
  info.exec();
}

// Questions are asked in the order they were added, and one that returns false stops the close.
void TQuarnelForm::AddCloseQuestion(std::function<bool()> question) { closeQuestions_.push_back(std::move(question)); }

void TQuarnelForm::FehlerlisteBearbeitenItemClick() { mistakesForm_->ShowNonModal(); }

void TQuarnelForm::VonWebserverEntfernenItemClick() {
  // The Upload tab is selected first, so it shows even when the removal dialog cannot open.
  pageControl_->setCurrentIndex(4);
  if (!CanOpenRemovalDialog(session_.Engine().Publishing())) return;
  TFTPDeleteForm dialog(session_, this);
  dialog.exec();
}

void TQuarnelForm::closeEvent(QCloseEvent* event) {
  // Closing stops a running operation as its Cancel button would.
  session_.Progress().PressCancel();
  // Read after the cancel, and handed to ConfirmClose together with a callback that saves the
  // project.
  const bool modified = session_.Projects().Current().modified;
  if (!session_.App().ConfirmClose(modified, [this] { return session_.Projects().SaveProject(); })) {
    event->ignore();
    return;
  }
  // The typo list belongs to no project: its question comes after the project's.
  if (!mistakesForm_->ConfirmClose()) {
    event->ignore();
    return;
  }
  // Then the other windows with unsaved work, in the order they asked.
  for (const auto& question : closeQuestions_) {
    if (!question()) {
      event->ignore();
      return;
    }
  }
  // Reached only when every question agreed.
  event->accept();
}

// The settings dialogs and the filter dialog: each made for one opening.

void TQuarnelForm::AllgemeineEinstellungenItemClick() {
  Application& app = session_.App();
  // The dialog starts from the current general settings, and its values are applied only when it
  // is accepted.
  TPreferencesForm dialog(this, GeneralSettingsForm::Load(app.Settings()));
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    dialog.Values().Apply(app, session_.Engine().Http());
  } catch (const std::exception& error) {
    // An exception from Apply is passed to AppException, and the dialog is already closed by then.
    AppException(app.Log(), app.Ui(), app.Flags(), error);
  }
}

void TQuarnelForm::ProjektErweiterteEinstellungenItemClick() {
  Application& app = session_.App();
  Project& project = session_.Projects().Current();
  // The same data folder is used to load the project form and to apply it.
  const std::filesystem::path dataFolder = session_.Engine().DataFolder();
  TProjectPreferencesForm::Services services{
      session_.Projects().Environment().language, dataFolder, app.Ui(), [this] {
        // Acts at once, whatever the dialog's answer will be.
        TDSAQuarnelStorage& flags = session_.App().DialogFlagStore();
        // Only a failed reactivation shows a message, an error naming the file path of the dialog
        // flag store.
        if (!flags.ReactivateDialogs()) {
          MessageRequest failure;
          failure.kind = MessageKind::Error;
          failure.text = Tr("Die Datei \"") + FromQt(QString::fromStdString(flags.FilePath().string())) +
                         Tr("\" konnte nicht gel\xF6scht werden.");
          ui_.ShowMessage(failure);
        }
      }};
  TProjectPreferencesForm dialog(this, ProjectPreferencesForm::Load(project, dataFolder), std::move(services));
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    dialog.Values().Apply(project, dataFolder, app.Log());
  } catch (const std::exception& error) {
    AppException(app.Log(), app.Ui(), app.Flags(), error);
  }
  // Runs after any accepted dialog, even when Apply threw, so the derived texts match whatever
  // settings are now in effect.
  ShowDerivedTexts();
}

void TQuarnelForm::WebsiteFilterBtnClick() {
  // The filter dialog edits the current project's settings directly and marks the project modified
  // through the callback.
  TWebsiteFilterForm dialog(this, session_.Projects().Current().settings,
                            [this] { session_.Projects().Current().modified = true; });
  dialog.exec();
}

}  // namespace pelmora
