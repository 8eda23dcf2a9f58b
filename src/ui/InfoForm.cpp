/*
 * Builds the modal about dialog. It shows the program icon and name with the version line, a grid
 * of three clickable addresses, a credits line naming the Qt version in use, and OK and
 * version-check buttons. The version-check button hands the maker's version-check address to the
 * open function passed in. After layout the dialog sizes itself to its contents and centres on the
 * main window when one is given.
 */
#include "ui/InfoForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "app/ProgramInfo.h"
#include "ui/KvHyperlink.h"
#include "ui/ProgramIcon.h"
#include "ui/QtText.h"

namespace pelmora {

TInfoForm::TInfoForm(QWidget* mainWindow, std::function<void(const std::string&)> open)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TInfoForm"));
  setWindowTitle(TrQt("Info über Pelmora"));
  setModal(true);
  const ProgramInfo& info = BuildProgramInfo();

  auto* icon = ProgramIconLabel(this);
  auto* name = ProgramNameLabel(18, this);
  version_ = new QLabel(ToQt(VersionLine(info)), this);
  version_->setObjectName(QStringLiteral("Version"));
  auto* titles = new QVBoxLayout;
  titles->addWidget(name);
  titles->addWidget(version_);
  auto* head = new QHBoxLayout;
  head->addWidget(icon, 0, Qt::AlignTop);
  head->addSpacing(10);
  head->addLayout(titles, 1);

  auto* addresses = new QGridLayout;
  // Each row pairs a caption label with a hyperlink and names both after name, the label with the
  // suffix Label. It returns the link so the constructor can keep it in a member for the
  // accessors.
  auto addRow = [&](int row, const QString& caption, const QString& name, const std::string& address,
                    TKvURLType type) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name + QStringLiteral("Label"));
    auto* link = new TKvHyperlink(ToQt(address), this);
    link->setObjectName(name);
    link->SetURLType(type);
    addresses->addWidget(label, row, 0);
    addresses->addWidget(link, row, 1);
    return link;
  };
  website_ = addRow(0, TrQt("Internet:"), QStringLiteral("WebsiteLink"), MakerPageUrl(MakerPage::Website),
                    TKvURLType::urlHTTP);
  forum_ = addRow(1, TrQt("Forum:"), QStringLiteral("ForumLink"), MakerPageUrl(MakerPage::Forum),
                  TKvURLType::urlHTTP);
  email_ = addRow(2, TrQt("E-Mail:"), QStringLiteral("EmailLink"), info.contactEmail, TKvURLType::urlEMail);
  addresses->setColumnStretch(1, 1);

  auto* credits = new QLabel(
      TrQt("Pelmora verwendet Qt %1 (LGPL 3), libcurl (curl-Lizenz), PCRE2 (BSD-Lizenz) "
                     "und libsecret (LGPL 2.1). Vielen Dank an die Autoren.")
          .arg(QString::fromLatin1(qVersion())),
      this);
  credits->setObjectName(QStringLiteral("CreditsLabel"));
  credits->setWordWrap(true);

  okBtn_ = new QPushButton(TrQt("OK"), this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
  versioncheckBtn_ = new QPushButton(TrQt("Neue Version?"), this);
  versioncheckBtn_->setObjectName(QStringLiteral("VersioncheckBtn"));
  // With auto-default off, Enter goes to OK, the default button, even while the version-check
  // button has focus.
  versioncheckBtn_->setAutoDefault(false);
  connect(versioncheckBtn_, &QPushButton::clicked, this,
          [open = std::move(open)] { open(MakerPageUrl(MakerPage::VersionCheck)); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(versioncheckBtn_);
  buttons->addStretch();
  buttons->addWidget(okBtn_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addSpacing(8);
  layout->addLayout(addresses);
  layout->addSpacing(8);
  layout->addWidget(credits);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setMinimumWidth(400);
  adjustSize();
  // After adjustSize, rect() holds the final size, so this places the dialog's centre on the main
  // window's frame centre; with no main window the placement is left to the window system.
  if (mainWindow) move(mainWindow->frameGeometry().center() - rect().center());
}

}  // namespace pelmora
