/*
 * Builds a modal two-tab dialog for the folders and files left out of the download and the
 * parameters dropped from addresses. It loads both fields from ProjectSettings, then writes each
 * field back as the user types and calls markModified after each write. done passes the folder
 * list through TidyExcludedFolders and stores the result only when it differs.
 */
#include "ui/WebsiteFilterForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "acquisition/FilterSettings.h"
#include "project/ProjectSettings.h"
#include "ui/DialogParts.h"
#include "ui/QtText.h"

namespace pelmora {

using namespace dialog_parts;

TWebsiteFilterForm::TWebsiteFilterForm(QWidget* mainWindow, ProjectSettings& settings,
                                       std::function<void()> markModified)
    : QDialog(mainWindow), settings_(settings), markModified_(std::move(markModified)) {
  setObjectName(QStringLiteral("TWebsiteFilterForm"));
  setWindowTitle(TrQt("Erweiterte Filtereinstellungen"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Text(this, TrQt("Bei umfangreichen und dynamischen Websites ist es nützlich, den "
                                "Download der Website einzuschränken.")));
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));

  auto* dirsPage = new QWidget(pages_);
  dirsPage->setObjectName(QStringLiteral("TabSheet_Verzeichnisse"));
  auto* dirsLayout = new QVBoxLayout(dirsPage);
  dirsLayout->addWidget(Text(
      dirsPage, TrQt(
                    "Um Dateien aus bestimmten Verzeichnissen nicht herunterzuladen, können Sie diese "
                    "Verzeichnisse in der "
                    "Liste zeilenweise eintragen. Die Eingabe eines genauen Dateinamens ist auch möglich.")));
  auto* dirsRow = new QHBoxLayout;
  dirs_ = new QPlainTextEdit(dirsPage);
  dirs_->setObjectName(QStringLiteral("Dirs"));
  // No wrapping, so each visible line is one entry of the line-per-entry list.
  dirs_->setLineWrapMode(QPlainTextEdit::NoWrap);
  dirsRow->addWidget(dirs_, 1);
  auto* examples = new QVBoxLayout;
  examples->addWidget(Text(dirsPage, TrQt("Beispiele:"), false));
  examples->addWidget(Text(dirsPage, TrQt("sonstige"), false));
  examples->addWidget(Text(dirsPage, TrQt("sonstige/bilder"), false));
  examples->addStretch(1);
  dirsRow->addLayout(examples);
  dirsLayout->addLayout(dirsRow, 1);
  pages_->addTab(dirsPage, TrQt("Verzeichnisse/Dateien ausschließen"));

  auto* paramsPage = new QWidget(pages_);
  paramsPage->setObjectName(QStringLiteral("TabSheet_Parameter"));
  auto* paramsLayout = new QVBoxLayout(paramsPage);
  paramsLayout->addWidget(
      Text(paramsPage, TrQt("Bei dynamisch erstellten Seiten werden fast immer Parameter übergeben "
                                      "- oftmals für den gleichen Inhalt "
                                      "auch verschiedene Parameter.")));
  paramsLayout->addWidget(
      Text(paramsPage, TrQt("In der folgenden Liste können Sie durch Semikolon getrennt die Namen "
                                      "der Parameter angeben, die entfernt "
                                      "werden sollen.")));
  params_ = Edit(paramsPage, "Params");
  paramsLayout->addWidget(params_);
  paramsLayout->addWidget(Text(paramsPage, TrQt("Beispiel: startpos;highlight;mode=xyz"), false));
  paramsLayout->addStretch(1);
  pages_->addTab(paramsPage, TrQt("Parameter nicht beachten"));
  layout->addWidget(pages_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* close = new QPushButton(TrQt("Schließen"), this);
  close->setObjectName(QStringLiteral("SchliessenBtn"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // The values are loaded before the connections below exist, so filling the fields neither writes
  // the settings nor marks the project modified.
  SetMultiLine(dirs_, settings_.Text(Setting::FilterDirectories));
  params_->setText(ToQt(settings_.Text(Setting::FilterParameters)));
  // The fields write through as the user types: the dialog has no Cancel.
  connect(dirs_, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged fires on every change to the document, paste and undo included; the whole text
    // is stored each time.
    settings_.SetText(Setting::FilterDirectories, MultiLineText(dirs_));
    if (markModified_) markModified_();
  });
  // textEdited, unlike textChanged, fires only for user edits.
  connect(params_, &QLineEdit::textEdited, this, [this] {
    settings_.SetText(Setting::FilterParameters, FromQt(params_->text()));
    if (markModified_) markModified_();
  });
  pages_->setCurrentIndex(0);
  // The minimum is the layout's preferred size, but never less than 460 by 320.
  setMinimumSize(std::max(460, sizeHint().width()), std::max(320, sizeHint().height()));
}

void TWebsiteFilterForm::done(int result) {
  // accept and reject both end in done, and Escape and the title bar's close reach reject, so the
  // tidy runs however the dialog is left.
  const std::string tidy = TidyExcludedFolders(settings_.Text(Setting::FilterDirectories));
  // Comparing first keeps an unchanged list from marking the project modified on every close.
  if (tidy != settings_.Text(Setting::FilterDirectories)) {
    settings_.SetText(Setting::FilterDirectories, tidy);
    if (markModified_) markModified_();
  }
  // The base class still sets the result and hides the dialog.
  QDialog::done(result);
}

}  // namespace pelmora
