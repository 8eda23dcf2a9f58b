// Renders every window built so far to one PNG each, for looking at them
// without a desktop: pelmora-screenshots OUTPUT_FOLDER DATA_FOLDER
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>
#include <filesystem>

#include "app/Language.h"
#include "app/ProgressWindow.h"
#include "formats/Registry.h"
#include "platform/SecretStore.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "generation/TextGroupList.h"
#include "generation/TypoList.h"
#include "ui/ExternLinksForm.h"
#include "ui/ExtraTextForm.h"
#include "ui/FTPDeleteForm.h"
#include "ui/InfoForm.h"
#include "ui/MistakesForm.h"
#include "ui/IntroductionForm.h"
#include "ui/KvHyperlink.h"
#include "ui/MainWindow.h"
#include "ui/ProgressForm.h"
#include "ui/QtFrontend.h"
#include "ui/StartForm.h"

namespace {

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
  if (argc < 3) {
    std::fprintf(stderr, "usage: pelmora-screenshots OUTPUT_FOLDER DATA_FOLDER\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(output);
  const std::filesystem::path data = argv[2];
  std::filesystem::create_directories(data / "data");

  pelmora::QtFrontend ui;
  pelmora::MemorySecretStore secrets;  // the screenshots need no keyring
  pelmora::ApplicationOptions options;
  options.programFolder = data;
  options.appDataFolder = data / "appdata";
  options.registryFile = data / "registry.ini";
  options.secretStore = &secrets;
  // The one-time notice would wait for an answer nobody gives here.
  pelmora::WriteRegistryInteger(pelmora::RegistryBranch::CurrentUser, pelmora::kRegistryKey, "warning", 1,
                                *options.registryFile);
  pelmora::DesktopProgram program(ui, options);
  program.Start();
  pelmora::TQuarnelForm& main = program.MainWindow();
  bool ok = Save(main, output, QStringLiteral("TQuarnelForm"));
  main.show();

  // Every page at the minimum size and larger, first plain, then with its
  // option panels revealed.
  const QStringList links = {QStringLiteral("LokaleSpeicherungBtn"), QStringLiteral("DoorwaySeitenDateinamenBtn"),
                             QStringLiteral("FTPOptionenBtn"), QStringLiteral("FTPButtonsBtn")};
  for (const bool panels : {false, true}) {
    if (panels) {
      for (const QString& name : links) main.findChild<pelmora::TKvHyperlink*>(name)->Click();
    }
    for (const QSize size : {main.minimumSize(), QSize(900, 700)}) {
      main.resize(size);
      for (int page = 0; page < main.PageControl()->count(); ++page) {
        if (page == 1) continue;  // its warning box would wait for an answer
        main.PageControl()->setCurrentIndex(page);
        ok &= Save(main, output,
                   QStringLiteral("TQuarnelForm_%1_%2%3")
                       .arg(main.PageControl()->widget(page)->objectName())
                       .arg(size.width() == main.minimumWidth() ? QStringLiteral("min") : QStringLiteral("gross"))
                       .arg(panels ? QStringLiteral("_optionen") : QString()));
      }
    }
  }
  main.resize(main.minimumSize());
  main.show();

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
  pelmora::TInfoForm info(&main, [](const std::string&) {});
  ok &= Save(info, output, QStringLiteral("TInfoForm"));

  // The windows behind the menu items, filled with a little sample content.
  pelmora::Project& project = program.Session().Projects().Current();
  for (const char* keyword : {"Roggenbrot", "Dinkelbrot", "K\xE4" "sekuchen", "Sahnetorte"})
    project.keywords.push_back(pelmora::KeywordEntry{keyword, "", "", {}});
  pelmora::AddTextGroup(project, "<p>Frisches Brot aus dem Steinofen, jeden Morgen f\xFCr %keyword%.</p>");
  pelmora::AddTextGroup(project, "<p>Unsere B\xE4" "ckerei liegt mitten in der Altstadt.</p>");
  project.keywords[0].groups = "1";
  project.keywords[2].groups = "1 2";
  pelmora::GroupAssignOptions assign;
  pelmora::TExtraTextForm extra(program.Session(), assign, &main);
  for (int page = 0; page < extra.Pages()->count(); ++page) {
    extra.Pages()->setCurrentIndex(page);
    if (page == 0) extra.GruppenList()->setCurrentItem(extra.GruppenList()->topLevelItem(0));
    ok &= Save(extra, output, QStringLiteral("TExtraTextForm_%1").arg(extra.Pages()->widget(page)->objectName()));
  }

  program.Session().Typos().Set("ie", "ei");
  program.Session().Typos().Set("\xDF", "ss");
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
  project.modified = false;
  main.hide();
  return ok ? 0 : 1;
}
