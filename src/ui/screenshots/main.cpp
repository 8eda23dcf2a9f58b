// Renders every window built so far to one PNG each, for looking at them
// without a desktop: pelmora-screenshots OUTPUT_FOLDER DATA_FOLDER [LANGUAGE_MODULE]
// With a language module the windows are rendered in its language (English).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <fstream>
#include <utility>

#include "app/Language.h"
#include "app/ProgramFolders.h"
#include "app/ProgressWindow.h"
#include "formats/Registry.h"
#include "platform/SecretStore.h"
#include "platform/Translation.h"
#include "project/ProjectSettingsTable.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "keywords/KeywordList.h"
#include "keywords/ResearchResultList.h"
#include "keywords/TemplatePlaceholders.h"
#include "project/Project.h"
#include "audit/Audit.h"
#include "ui/AddKeywordsForm.h"
#include "ui/AuditForm.h"
#include "ui/InfoForm.h"
#include "ui/KeywordVariationsForm.h"
#include "ui/KeywordsPage.h"
#include "ui/PageChooser.h"
#include "ui/TplPlaceholderForms.h"
#include "generation/TextGroupList.h"
#include "generation/TypoList.h"
#include "ui/ExternLinksForm.h"
#include "ui/ExtraTextForm.h"
#include "ui/FTPDeleteForm.h"
#include "ui/MistakesForm.h"
#include "ui/ContextHelp.h"
#include "ui/HelpForm.h"
#include "ui/IntroductionForm.h"
#include "ui/KvHyperlink.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesForm.h"
#include "ui/ProgressForm.h"
#include "ui/ProjectPreferencesForm.h"
#include "ui/ServerTrustQuestion.h"
#include "ui/QtFrontend.h"
#include "ui/StartForm.h"
#include "ui/WebsiteFilterForm.h"

namespace {

// Shows the window and lets the event loop lay it out and paint it once. It then grabs it to
// OUTPUT/<name>.png, prints "wrote" or "FAILED" with the path, and hides it again. The return
// value feeds the overall result.
bool Save(QWidget& window, const QString& folder, const QString& name) {
  window.show();
  QApplication::processEvents();
  const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
  const bool saved = window.grab().save(file);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", file.toLocal8Bit().constData());
  window.hide();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Without both folders the tool prints its usage and exits with 2, which keeps it apart from the
  // 1 used for failed pictures.
  if (argc < 3) {
    std::fprintf(stderr, "usage: pelmora-screenshots OUTPUT_FOLDER DATA_FOLDER [LANGUAGE_MODULE]\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(output);
  const std::filesystem::path data = argv[2];
  std::filesystem::create_directories(data / "data");

  pelmora::QtFrontend ui;
  pelmora::MemorySecretStore secrets;  // the screenshots need no keyring
  pelmora::ApplicationOptions options;
  // The program folder, app-data folder and registry file all point into DATA_FOLDER.
  options.programFolder = data;
  options.appDataFolder = data / "appdata";
  options.registryFile = data / "registry.ini";
  options.secretStore = &secrets;
  // The one-time notice would wait for an answer nobody gives here.
  pelmora::WriteRegistryInteger(pelmora::RegistryBranch::CurrentUser, pelmora::kRegistryKey, "warning", 1,
                                *options.registryFile);
  // The optional third argument is copied in as the language module, and the registry's language
  // entry is set to English so the program uses it at start.
  if (argc > 3) {
    std::filesystem::copy_file(argv[3], data / "pelmora.ENG", std::filesystem::copy_options::overwrite_existing);
    pelmora::WriteRegistryInteger(pelmora::RegistryBranch::CurrentUser, pelmora::kRegistryKey, "language",
                                  pelmora::kLanguageEnglish, *options.registryFile);
  }
  // The shipped help, so that the start does not stop at the missing-help message.
  const auto help = pelmora::FindHelpFolder(pelmora::ExecutableFolder());
  // Without the shipped help the run goes on, but the English help picture further down is skipped
  // as well.
  if (help) {
    std::filesystem::copy(*help, data / "help",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  pelmora::DesktopProgram program(ui, options);
  program.Start();
  pelmora::TQuarnelForm& main = program.MainWindow();
  // A downloaded site and a few keywords for the keyword page and its windows.
  pelmora::Project& project = program.Session().Projects().Current();
  std::filesystem::create_directories(project.folder);  // the tree is active only for an existing folder
  const char* pages[][2] = {{"index.html", "B\xE4" "ckerei am Markt"},
                            {"brot/roggenbrot.html", "Roggenbrot aus Sauerteig"},
                            {"brot/dinkelbrot.html", "Dinkelbrot"},
                            {"kuchen/apfelkuchen.html", "Apfelkuchen nach Omas Rezept"},
                            {"kontakt.html", "Kontakt und \xD6" "ffnungszeiten"}};
  // Each sample page is appended to the downloaded pages with a title attribute. The page index is
  // then rebuilt in the interface language.
  for (const auto& [url, title] : pages) project.DownloadedPages().Append(url).Attrs().Set("title", title);
  pelmora::RebuildPageIndex(project, pelmora::UiLanguageFromId(program.Session().App().Language()));
  pelmora::KeywordList& keywords = program.Session().Engine().Keywords();
  keywords.AddOrUpdateKeyword("Roggenbrot kaufen", "brot/roggenbrot.html");
  keywords.AddOrUpdateKeyword("B\xE4" "ckerei M\xFC" "nchen");
  keywords.AddOrUpdateKeyword("Apfelkuchen Rezept", "kuchen/apfelkuchen.html", true);
  keywords.AddOrUpdateKeyword("Dinkelbrot", "brot/dinkelbrot.html");
  // Tells the keyword page that a project is open, so it takes up the keywords just added.
  main.KeywordsPage()->ProjectOpened();
  keywords.SelectOnly(2);
  // ok starts with the first picture's result, and each later Save is folded in with &=. One
  // failure turns the exit code to 1 while the remaining pictures are still written.
  bool ok = Save(main, output, QStringLiteral("TQuarnelForm"));
  // Save hid the window, so it is shown again before the page pictures.
  main.show();

  // Every page at the minimum size and larger, first plain, then with its
  // option panels revealed.
  const QStringList links = {QStringLiteral("LokaleSpeicherungBtn"), QStringLiteral("DoorwaySeitenDateinamenBtn"),
                             QStringLiteral("FTPOptionenBtn"), QStringLiteral("FTPButtonsBtn")};
  // Only the second pass clicks the four links that reveal the option panels.
  for (const bool panels : {false, true}) {
    if (panels) {
      for (const QString& name : links) main.findChild<pelmora::TKvHyperlink*>(name)->Click();
    }
    // Names run window_page_size plus an optional suffix. A page named X on the second pass gives
    // TQuarnelForm_X_min_optionen at the minimum width, and "gross" in place of "min" for any
    // other width.
    for (const QSize size : {main.minimumSize(), QSize(900, 700)}) {
      main.resize(size);
      for (int page = 0; page < main.PageControl()->count(); ++page) {
        main.PageControl()->setCurrentIndex(page);
        ok &= Save(main, output,
                   QStringLiteral("TQuarnelForm_%1_%2%3")
                       .arg(main.PageControl()->widget(page)->objectName())
                       .arg(size.width() == main.minimumWidth() ? QStringLiteral("min") : QStringLiteral("gross"))
                       .arg(panels ? QStringLiteral("_optionen") : QString()));
      }
    }
  }
  // Back to the minimum size and page 1 for the keyword windows that follow.
  main.resize(main.minimumSize());
  main.show();
  main.PageControl()->setCurrentIndex(1);

  // The keyword windows.
  pelmora::TKeywordsPage& keywordPage = *main.KeywordsPage();
  // Opens the add-keywords window; its text field is filled and confirmed before the first
  // picture.
  keywordPage.KeywordNew2Click();
  pelmora::TAddKeywordsForm& add = *keywordPage.AddKeywordsForm();
  add.findChild<QLineEdit*>(QStringLiteral("NewKeyword"))->setText(QStringLiteral("Brezeln, Laugengeb\u00E4ck"));
  add.NewKeywOKClick();
  ok &= Save(add, output, QStringLiteral("TAddKeywordsForm"));
  // Save hid the window. Showing it again lets the chooser switch to its tree for the second
  // picture, then back, before the window is closed.
  add.show();
  add.Chooser()->ManuellClick();
  ok &= Save(add, output, QStringLiteral("TAddKeywordsForm_Baum"));
  add.Chooser()->ZurueckClick();
  add.close();

  keywordPage.KeywordVariationenClick();
  pelmora::TKeywordVariationsForm& research = *keywordPage.VariationsForm();
  std::vector<pelmora::ResearchRow> rows;
  // The ratings as the research shows them, in the language in use.
  const char* found[][4] = {{"apfelkuchen rezept", pelmora::Tr("sehr gut"), "12,400", "880"},
                            {"apfelkuchen backen", pelmora::Tr("gut"), "31,000", "420"},
                            {"apfelkuchen mit streuseln", pelmora::Tr("(unbekannt)"), pelmora::Tr("(bitte warten)"), "95"}};
  // Each sample line becomes a ResearchRow; only the first is checked, and the list is filled
  // directly through Assign.
  for (const auto& [variation, rating, results, searches] : found) {
    pelmora::ResearchRow row;
    row.variation = variation;
    row.rating = rating;
    row.results = results;
    row.searches = searches;
    rows.push_back(row);
  }
  rows[0].checked = true;
  research.Research().List().Assign(rows);
  ok &= Save(research, output, QStringLiteral("TKeywordVariationsForm"));
  research.show();
  research.Chooser()->ManuellClick();
  ok &= Save(research, output, QStringLiteral("TKeywordVariationsForm_Baum"));
  research.Chooser()->ZurueckClick();
  research.close();

  keywords.SelectOnly(2);
  // Two placeholder pairs on keyword 2 give the editor something to list.
  keywords.PlaceholdersOf(2) = {{"ort", "M\xFC" "nchen"}, {"preis", "3,50 \x80"}};
  pelmora::TTplPlaceholderForm placeholders(keywords, *pelmora::PlaceholderEditor::Open(keywords), ui, &main);
  // The form lives on the stack here, but its constructor turns on delete-on-close, so that
  // attribute is cleared before anything can close it.
  placeholders.setAttribute(Qt::WA_DeleteOnClose, false);
  ok &= Save(placeholders, output, QStringLiteral("TTplPlaceholderForm"));
  // Three rows with empty values fill the check grid.
  pelmora::TTplPlaceholderCheckForm check(keywords,
                                          {{"Roggenbrot kaufen", "ort", ""}, {"Roggenbrot kaufen", "preis", ""},
                                           {"Dinkelbrot", "ort", ""}},
                                          &main);
  ok &= Save(check, output, QStringLiteral("TTplPlaceholderCheckForm"));
  main.PageControl()->setCurrentIndex(0);

  // The progress window is captured twice, with the bar at 17 of 40 and then without the bar, and
  // is hidden afterwards.
  pelmora::ProgressWindow& progress = program.Session().Progress();
  progress.SetText("Seite wird geladen: http://www.b\xE4" "ckerei.example/brot/roggenbrot.html");
  progress.SetMaximum(40);
  progress.SetPosition(17);
  progress.ShowBar(true);
  progress.Show();
  ok &= Save(*main.ProgressForm(), output, QStringLiteral("TProgressForm"));
  progress.ShowBar(false);
  progress.Show();
  ok &= Save(*main.ProgressForm(), output, QStringLiteral("TProgressForm_ohne_Balken"));
  progress.Hide();

  pelmora::TStartForm start;
  ok &= Save(start, output, QStringLiteral("TStartForm"));
  ok &= Save(*main.IntroductionForm(), output, QStringLiteral("TIntroductionForm"));

  // The help window in both languages, and a control's popup.
  pelmora::TContextHelp& contextHelp = *main.ContextHelp();
  // The same help form is reused; each ShowTopic changes its page before the next picture.
  contextHelp.ShowTopic(pelmora::kHelpContents);
  ok &= Save(*contextHelp.HelpForm(), output, QStringLiteral("THelpForm"));
  contextHelp.ShowTopic(pelmora::kHelpInstructions);
  ok &= Save(*contextHelp.HelpForm(), output, QStringLiteral("THelpForm_Anleitung"));
  // The English help is read from the copied help folder, so it is only rendered when that folder
  // was found.
  if (help) {
    const pelmora::HelpFiles english(data / "help", "en");
    pelmora::THelpForm helpEnglish(english.StartPage());
    helpEnglish.ShowPage(*english.TopicPage(pelmora::kHelpFaq));
    ok &= Save(helpEnglish, output, QStringLiteral("THelpForm_en"));
  }
  main.show();
  QWidget* url = main.findChild<QWidget*>(QStringLiteral("WebsiteURL"));
  // The popup is anchored 10 pixels right of and below the URL field's top-left corner, in screen
  // coordinates.
  contextHelp.ShowPopup(url, url->mapToGlobal(QPoint(10, 10)));
  // The popup is grabbed as it stands, not through Save. A missing popup counts as a failure, and
  // the grab is then not attempted.
  ok &= contextHelp.Popup() && contextHelp.Popup()->grab().save(QDir(output).filePath(QStringLiteral("HelpPopup.png")));
  pelmora::TInfoForm info(&main, [](const std::string&) {});
  ok &= Save(info, output, QStringLiteral("TInfoForm"));

  // The settings dialogs and the filter dialog, every page.
  const auto everyPage = [&](QDialog& dialog, QTabWidget* pages) {
    for (int page = 0; page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      ok &=
          Save(dialog, output, dialog.objectName() + QStringLiteral("_") + pages->widget(page)->objectName());
    }
  };
  pelmora::DesktopSession& session = program.Session();
  pelmora::TPreferencesForm general(&main, pelmora::GeneralSettingsForm::Load(session.App().Settings()));
  everyPage(general, general.Pages());
  // Templates for the two template pages, when the data folder has none.
  for (const auto& [name, text] :
       {std::pair{"sitemap.tpl",
                  "<html>\r\n<head><title>%title%</title></head>\r\n<body>\r\n<h1>%title%</h1>\r\n"
                  "%link_begin%<a href=\"%doorway_url%\">%keywords%</a><br />\r\n%link_end%\r\n"
                  "<a href=\"%project_url%\">Startseite</a>\r\n</body>\r\n</html>\r\n"},
        std::pair{"default_doorwaypage.tpl",
                  "<html>\r\n<head><title>%keyword%</title></head>\r\n<body>\r\n"
                  "<img src=\"img/seologo.jpg\" alt=\"%keyword%\" />\r\n</body>\r\n</html>\r\n"}}) {
    // Existing files are kept and only missing ones are written. Binary mode keeps the CRLF line
    // ends unchanged.
    const std::filesystem::path file = session.Engine().DataFolder() / name;
    if (!std::filesystem::exists(file)) std::ofstream(file, std::ios::binary) << text;
  }
  pelmora::TProjectPreferencesForm advanced(
      &main, pelmora::ProjectPreferencesForm::Load(project, session.Engine().DataFolder()),
      {session.Projects().Environment().language, session.Engine().DataFolder(), ui, {}});
  everyPage(advanced, advanced.Pages());
  // Sample values for the filter dialog, one folder per CRLF-separated line.
  project.settings.SetText(pelmora::Setting::FilterDirectories, "sonstige\r\nshop/archiv");
  project.settings.SetText(pelmora::Setting::FilterParameters, "startpos;highlight");
  pelmora::TWebsiteFilterForm filter(&main, project.settings, {});
  everyPage(filter, filter.Pages());

  // The windows behind the menu items, filled with a little sample content.
  for (const char* keyword : {"K\xE4" "sekuchen", "Sahnetorte"})
    project.keywords.push_back(pelmora::KeywordEntry{keyword, "", "", {}});
  pelmora::AddTextGroup(project, "<p>Frisches Brot aus dem Steinofen, jeden Morgen f\xFCr %keyword%.</p>");
  pelmora::AddTextGroup(project, "<p>Unsere B\xE4" "ckerei liegt mitten in der Altstadt.</p>");
  // Keyword 0 goes into group 1 and keyword 2 into groups 1 and 2, so the text-group pages have
  // assignments to show.
  project.keywords[0].groups = "1";
  project.keywords[2].groups = "1 2";
  pelmora::GroupAssignOptions assign;
  pelmora::TExtraTextForm extra(program.Session(), assign, &main);
  for (int page = 0; page < extra.Pages()->count(); ++page) {
    extra.Pages()->setCurrentIndex(page);
    // On the first page the first group item is made current before the picture.
    if (page == 0) extra.GruppenList()->setCurrentItem(extra.GruppenList()->topLevelItem(0));
    ok &= Save(extra, output, QStringLiteral("TExtraTextForm_%1").arg(extra.Pages()->widget(page)->objectName()));
  }

  program.Session().Typos().Set("ie", "ei");
  program.Session().Typos().Set("\xDF", "ss");
  // The two sample typo pairs are marked unchanged after being set.
  program.Session().Typos().SetChanged(false);
  main.MistakesForm()->ShowNonModal();
  ok &= Save(*main.MistakesForm(), output, QStringLiteral("TMistakesForm"));

  project.links.push_back({"http://www.mehl.example/", "Mehl & mehr", "20"});
  project.links.push_back({"http://www.muehle.example/", "Die M\xFC" "hle", "5"});
  pelmora::TExternLinksForm linksForm(project, &main);
  ok &= Save(linksForm, output, QStringLiteral("TExternLinksForm"));

  project.DoorwayFiles().FindOrAdd("brot/roggenbrot.html").Attrs().Set("upload", "2007-09-18 15:30:05");
  pelmora::TFTPDeleteForm removal(program.Session(), &main);
  ok &= Save(removal, output, QStringLiteral("TFTPDeleteForm"));

  // The audit report over two sample pages waiting for upload: a shared title and a broken link.
  std::filesystem::create_directories(project.DoorwayFolder());
  // Both files share one title and link to torten.html, which is never written.
  for (const char* name : {"kaesekuchen.html", "sahnetorte.html"}) {
    std::ofstream(project.DoorwayFolder() / name, std::ios::binary)
        << "<!--dwp-->\r\n<html><head><title>Kuchen vom B\xE4" "cker</title></head><body><p>" << name
        << " aus der Backstube am Markt</p><a href=\"torten.html\">Torten</a></body></html>\r\n";
    // rel_fn records each file's name in the doorway file list.
    project.DoorwayFiles().FindOrAdd(name).Attrs().Set("rel_fn", name);
  }
  pelmora::TAuditForm audit(&main, session.App(), pelmora::RunAudit(project, {}), project.name);
  ok &= Save(audit, output, QStringLiteral("TAuditForm"));

  // The question after a refused server certificate; hiding it answers No, so nothing is trusted.
  project.settings.SetText(pelmora::Setting::FtpHost, "ftp.baeckerei-am-markt.example");
  // The timer fires about 100 ms into the modal loop that AskToTrustServer runs and saves
  // whichever modal window is active; Save's hide then closes the question.
  QTimer::singleShot(100, [&] {
    if (QWidget* question = QApplication::activeModalWidget()) ok &= Save(*question, output, QStringLiteral("ServerTrustQuestion"));
  });
  (void)pelmora::AskToTrustServer(&main, session.Engine().Publishing(),
                                  "SHA256:3A:7F:0C:91:5E:22:D4:08:B6:1F:E3:7A:C5:90:4D:12:"
                                  "AB:66:0E:F1:38:9C:D2:47:B0:5A:E8:13:7C:F4:29:6D");
  // Clears the project's modified flag before the window is hidden and main returns.
  project.modified = false;
  main.hide();
  // Exit code 0 only when every picture was saved, otherwise 1.
  return ok ? 0 : 1;
}
