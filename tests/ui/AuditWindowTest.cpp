#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Language.h"
#include "audit/Audit.h"
#include "formats/Registry.h"
#include "log/ActivityLog.h"
#include "platform/SecretStore.h"
#include "project/ProjectSettingsTable.h"
#include "ui/AuditForm.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "ui/MainWindow.h"
#include "ui/ProgressForm.h"
#include "ui/QtFrontend.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

using testing::TestOptions;
using testing::UiTempFolder;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main window over a project "Laden" generated from the default template
// with two keywords; the generation's message boxes are answered.
class AuditWindowTest : public ::testing::Test {
 protected:
  AuditWindowTest() {
    auto options = TestOptions(temp, secrets);
    const std::filesystem::path data = temp / "program" / "data";
    std::filesystem::create_directories(data / "Laden");
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
    std::ofstream(data / "options.ini", std::ios::binary) << "[introduction]\r\nshow=0\r\n";
    std::ofstream(data / "sitemap.tpl", std::ios::binary)
        << "<html><body>%link_begin%<a href=\"%doorway_url%\">%keywords%</a>%link_end%</body></html>\r\n";
    // Every page links to a file that does not exist: a finding the audit must report.
    std::ofstream(data / "default_doorwaypage.tpl", std::ios::binary)
        << "<html><head><title>%keyword%</title></head><body><p>%keyword%</p>"
           "<a href=\"fehlt_hier.html\">weiter</a></body></html>\r\n";
    program = std::make_unique<DesktopProgram>(ui, options);
    program->Start();
  }
  TQuarnelForm& Main() { return program->MainWindow(); }
  Project& CurrentProject() { return program->Session().Projects().Current(); }

  void Generate() {
    Project& project = CurrentProject();
    project.settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
    project.settings.SetBool(Setting::DoorwayUseDefaultPage, true);
    project.keywords = {KeywordEntry{"brot", "", "", {}}, KeywordEntry{"kuchen", "", "", {}}};
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    answer.start();
    Main().findChild<QPushButton*>(QStringLiteral("DoorwayErstellen"))->click();
    ASSERT_TRUE(std::filesystem::exists(project.DoorwayFolder() / "brot.html"));
  }

  // Triggers the menu item and runs action on the report window.
  bool WithAuditWindow(const std::function<void(TAuditForm&)>& action) {
    bool reached = false;
    testing::WhenModal([&](QWidget* modal) {
      auto* form = qobject_cast<TAuditForm*>(modal);
      ASSERT_NE(form, nullptr) << modal->objectName().toStdString();
      reached = true;
      action(*form);
      if (form->isVisible()) form->findChild<QPushButton*>(QStringLiteral("SchliessenBtn"))->click();
    });
    Main().Item(QStringLiteral("AuditItem"))->trigger();
    return reached;
  }

  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  std::unique_ptr<DesktopProgram> program;
};

std::string Findings(const AuditReport& report) { return AuditTextReport(report); }

// The pages that link to the missing file.
std::vector<std::string> PagesLinkingTheMissingFile(const AuditReport& report) {
  std::vector<std::string> pages;
  for (const AuditFinding& f : report.findings) {
    if (f.kind == finding::kBrokenLink && !f.details.empty() && f.details.front() == "fehlt_hier.html")
      pages.push_back(f.page);
  }
  return pages;
}

TEST_F(AuditWindowTest, TheItemAuditsTheGeneratedPagesAndShowsTheReport) {
  Generate();
  ASSERT_TRUE(WithAuditWindow([](TAuditForm& form) {
    EXPECT_EQ(form.objectName(), QStringLiteral("TAuditForm"));
    const AuditReport& report = form.Report();
    EXPECT_EQ(PagesLinkingTheMissingFile(report), (std::vector<std::string>{"brot.html", "kuchen.html"}))
        << Findings(report);
    EXPECT_TRUE(report.Failed());
    const QString shown = form.Browser()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Defekte Links"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("fehlt_hier.html"))) << shown.toStdString();
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("SpeichernBtn"))->text(), QStringLiteral("Speichern..."));
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("SchliessenBtn"))->text(), QStringLiteral("Schließen"));
  }));
  bool logged = false;
  for (const std::string& line : program->Session().App().Log().WindowLines())
    logged = logged || line.find("Pr\xFC" "fung der Seiten:") != std::string::npos;
  EXPECT_TRUE(logged);
  // The flags are down again: another long operation may start.
  EXPECT_FALSE(program->Session().App().Flags().OperationRunning);
  EXPECT_FALSE(Main().ProgressForm()->isVisible());
}

TEST_F(AuditWindowTest, SaveWritesTheHtmlReportToTheChosenFile) {
  Generate();
  const std::filesystem::path target = temp / "bericht.html";
  ASSERT_TRUE(WithAuditWindow([&](TAuditForm& form) {
    testing::WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // The name proposed is the project's.
      EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("Laden Seitenprüfung.html")))
          << dialog->selectedFiles().join('|').toStdString();
      // The whole path typed into the name field and accepted at once: the
      // dialog puts its proposed name into that field again once its folder
      // model has loaded, which under load came after a selectFile() here
      // and saved the report under the proposed name.
      auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(nameEdit, nullptr);
      nameEdit->setText(QString::fromStdString(target.string()));
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it; its override still runs
    });
    form.findChild<QPushButton*>(QStringLiteral("SpeichernBtn"))->click();
    EXPECT_TRUE(form.isVisible());  // saving leaves the report open
  }));
  const std::string saved = ReadText(target);
  EXPECT_EQ(saved.rfind("<!DOCTYPE html>", 0), 0u) << saved.substr(0, 200);
  EXPECT_NE(saved.find("Defekte Links"), std::string::npos);
  EXPECT_NE(saved.find("fehlt_hier.html"), std::string::npos);
}

// Enabled for a project on disk while nothing else runs; a trigger while an
// operation runs does nothing.
TEST_F(AuditWindowTest, TheItemIsEnabledOnlyForAProjectOnDiskWhileNothingRuns) {
  QAction* item = Main().Item(QStringLiteral("AuditItem"));
  QMenu* projekt = Main().findChild<QMenu*>(QStringLiteral("ProjektMenu"));
  emit projekt->aboutToShow();
  EXPECT_TRUE(item->isEnabled());

  ProgramFlags& flags = program->Session().App().Flags();
  flags.OperationRunning = true;
  emit projekt->aboutToShow();
  EXPECT_FALSE(item->isEnabled());
  bool shown = false;
  testing::WhenModal([&](QWidget* modal) {
    shown = true;
    modal->close();
  }, 20);
  item->trigger();
  QTest::qWait(300);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(flags.OperationRunning);  // the running operation keeps its flag
  flags.OperationRunning = false;

  std::filesystem::remove_all(CurrentProject().folder);
  emit projekt->aboutToShow();
  EXPECT_FALSE(item->isEnabled());
}

}  // namespace
}  // namespace pelmora
