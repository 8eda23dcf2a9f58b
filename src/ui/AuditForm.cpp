#include "ui/AuditForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <utility>

#include "session/ProjectAudit.h"
#include "ui/DialogParts.h"
#include "ui/QtText.h"

namespace pelmora {

using namespace dialog_parts;

TAuditForm::TAuditForm(QWidget* mainWindow, Application& app, AuditReport report, std::string projectName)
    : QDialog(mainWindow), app_(app), report_(std::move(report)), projectName_(std::move(projectName)) {
  setObjectName(QStringLiteral("TAuditForm"));
  setWindowTitle(TrQt("Prüfung der Seiten"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("AuditBericht"));
  // Addresses in the report are the site's own; the user opens them in his browser.
  browser_->setOpenExternalLinks(true);
  // The report is UTF-8 already, whatever the program's 8-bit text. The
  // browser field draws no SVG and would show the chart's labels as loose
  // text; the saved file keeps the chart.
  QString html = QString::fromStdString(AuditHtmlReport(report_, projectName_));
  html.replace(QRegularExpression(QStringLiteral("<svg\\b.*?</svg>"), QRegularExpression::DotMatchesEverythingOption),
               QStringLiteral("<p><i>%1</i></p>").arg(TrQt("(Das Diagramm erscheint, wenn Sie den gespeicherten Bericht im Browser öffnen.)")));
  browser_->setHtml(html);
  layout->addWidget(browser_, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QPushButton* save = Button(this, "SpeichernBtn", TrQt("Speichern..."));
  connect(save, &QPushButton::clicked, this, [this] { SpeichernBtnClick(); });
  QPushButton* close = Button(this, "SchliessenBtn", TrQt("Schließen"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(save);
  row->addWidget(close);
  layout->addLayout(row);
  setMinimumSize(640, 480);
  resize(800, 600);
}

void TAuditForm::SpeichernBtnClick() { (void)SaveAuditReport(app_, report_, projectName_); }

}  // namespace pelmora
