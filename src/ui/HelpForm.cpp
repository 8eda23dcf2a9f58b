/*
 * Implements a top-level help window that shows local HTML files in a QTextBrowser. A contents
 * button reloads the start page, and the back and forward buttons drive the browser's history.
 * Their enabled state follows the backwardAvailable and forwardAvailable signals, and the window
 * title follows each loaded page's document title. ShowPage loads a page and brings the same
 * window to the front each time.
 */
#include "ui/HelpForm.h"

#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/QtText.h"

namespace pelmora {
namespace {

// Passing a file URL rather than a plain string lets relative links inside a page resolve against
// that page's folder.
QUrl FileUrl(const std::filesystem::path& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

// Qt::Window makes this a separate top-level window even though it has a parent.
THelpForm::THelpForm(std::filesystem::path startPage, QWidget* parent)
    : QWidget(parent, Qt::Window), startPage_(std::move(startPage)) {
  setObjectName(QStringLiteral("THelpForm"));
  setWindowTitle(TrQt("Pelmora - Hilfe"));

  auto* contents = ToolButton(this, "InhaltBtn", TrQt("&Inhalt"));
  back_ = ToolButton(this, "ZurueckBtn", TrQt("< &Zurück"));
  forward_ = ToolButton(this, "VorwaertsBtn", TrQt("&Vorwärts >"));
  // Both start disabled because there is no history before the first page; the connections below
  // then keep them in step.
  back_->setEnabled(false);
  forward_->setEnabled(false);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  // Links to web addresses go to the user's browser; the help's own pages stay here.
  browser_->setOpenExternalLinks(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);

  connect(contents, &QToolButton::clicked, this, [this] { browser_->setSource(FileUrl(startPage_)); });
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    // Pages without a title fall back to the program's help title.
    setWindowTitle(title.isEmpty() ? TrQt("Pelmora - Hilfe") : title);
  });

  setMinimumSize(520, 400);
  resize(760, 600);
}

void THelpForm::ShowPage(const std::filesystem::path& page) {
  browser_->setSource(FileUrl(page));
  show();
  raise();
  activateWindow();
}

}  // namespace pelmora
