/*
 * Edits a GeneralSettingsForm in a modal dialog with the tabs "Allgemeines" and "Proxy-Server".
 * The Build functions give every control an object name, and Show and Values reach controls only
 * through Control<T>, a findChild by that name. A name must therefore be spelled the same in all
 * three places, or the lookup returns null. Show fills the controls once in the constructor after
 * both pages exist. Values reads them back into a new GeneralSettingsForm and makes no checks of
 * its own.
 */
#include "ui/PreferencesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Translation.h"
#include "ui/DialogParts.h"
#include "ui/QtText.h"

namespace pelmora {

using namespace dialog_parts;

// The pages are added before Show, because Show finds its controls by name among the dialog's
// children.
TPreferencesForm::TPreferencesForm(QWidget* mainWindow, const GeneralSettingsForm& values)
    : QDialog(mainWindow) {
  setObjectName(QStringLiteral("TPreferencesForm"));
  setWindowTitle(TrQt("Allgemeine Einstellungen"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  pages_->addTab(BuildGeneralPage(), TrQt("Allgemeines"));
  pages_->addTab(BuildProxyPage(), TrQt("Proxy-Server"));
  layout->addWidget(pages_, 1);
  layout->addLayout(OkCancelRow(this));
  Show(values);
  // The minimum size is the size hint, but at least 480 by 400. A hint of 520 by 360 gives 520 by
  // 400.
  setMinimumSize(std::max(480, sizeHint().width()), std::max(400, sizeHint().height()));
}

QWidget* TPreferencesForm::BuildGeneralPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("TabSheet_Allgemeines"));
  auto* layout = new QVBoxLayout(page);
  // The second argument of each helper is the object name that Show and Values use to look up the
  // control.
  layout->addWidget(
      Check(page, "no_treeview_titles",
            TrQt("Unter \"Schlagwörter definieren\" Titel der Vorlageseiten nicht anzeigen.")));
  layout->addWidget(
      Check(page, "SplashScreen", TrQt("Fenster \"Pelmora wird geladen\" beim Start anzeigen.")));
  QLabel* remark =
      Text(page, TrQt("(Automatische Aktivierung wenn ein Start länger als 750 ms dauert.)"));
  // Indented by 24 pixels, so the remark sits under the splash screen option it belongs to.
  remark->setContentsMargins(24, 0, 0, 0);
  layout->addWidget(remark);

  layout->addSpacing(8);
  layout->addWidget(Heading(page, TrQt("HTTP-Download")));
  QStringList agents;
  // The agent strings are only suggestions in an editable list, so a typed agent is possible too.
  for (const char* agent : kUserAgentChoices) agents << ToQt(agent);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  Row(form, TrQt("User-Agent:"), EditableList(page, "httpUserAgent", agents));
  layout->addLayout(form);

  layout->addSpacing(8);
  layout->addWidget(Heading(page, TrQt("Logdatei")));
  layout->addWidget(Check(page, "logWriteFileBox",
                          TrQt("Allgemeine Logdatei im Unterverzeichnis \"logs\" anlegen.")));
  layout->addWidget(
      Check(page, "logFileContentBox",
            TrQt("Einfügen des Quelltexts der heruntergeladenen und erstellten Dateien.")));
  auto* days = new QSpinBox(page);
  days->setObjectName(QStringLiteral("logPreserveDaysEdit"));
  // The constants bound the number of days, and setValue in Show clamps a stored value outside
  // them.
  days->setRange(kLogPreserveDaysMin, kLogPreserveDaysMax);
  auto* daysRow = new QHBoxLayout;
  daysRow->addWidget(LabelFor(days, TrQt("Logdateien löschen nach:")));
  daysRow->addWidget(days);
  daysRow->addWidget(Text(page, TrQt("Tagen"), false));
  daysRow->addStretch(1);
  layout->addLayout(daysRow);
  // The stretch keeps the groups at the top of the page when the dialog is taller.
  layout->addStretch(1);
  return page;
}

QWidget* TPreferencesForm::BuildProxyPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("TabSheet_Proxy"));
  auto* layout = new QVBoxLayout(page);

  layout->addWidget(Heading(page, TrQt("Proxy-Server (HTTP)")));
  auto* http = new QFormLayout;
  http->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // A row holding only the check box spans both columns of the form.
  http->addRow(Check(page, "use_http_proxy", TrQt("HTTP-Proxy verwenden:")));
  Row(http, TrQt("Host / IP:"), Edit(page, "http_proxy_host"));
  // The port is a text field and is kept as text in the settings.
  Row(http, TrQt("Port:"), Edit(page, "http_proxy_port"));
  layout->addLayout(http);

  layout->addSpacing(8);
  layout->addWidget(Heading(page, TrQt("Proxy-Server (FTP)")));
  QLabel* ftpOnly = Text(page, TrQt("Der FTP-Proxy gilt nur für FTP und FTPS; SFTP-Verbindungen gehen immer "
                                    "direkt zum Server."));
  ftpOnly->setObjectName(QStringLiteral("FtpProxyProtocolsHint"));
  layout->addWidget(ftpOnly);
  auto* ftp = new QFormLayout;
  ftp->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  ftp->addRow(Check(page, "use_ftp_proxy", TrQt("FTP-Proxy verwenden:")));
  Row(ftp, TrQt("Host / IP:"), Edit(page, "ftp_proxy_host"));
  Row(ftp, TrQt("Port:"), Edit(page, "ftp_proxy_port"));
  auto* kind = new QComboBox(page);
  kind->setObjectName(QStringLiteral("ftp_proxy_type"));
  // Entries are translated when the page is built. Their order matters, because the choice is
  // stored as an index.
  for (const char* entry : kFtpProxyKindEntries) kind->addItem(ToQt(Tr(entry)));
  // The proxy kind gets a row with an empty label, under the port.
  ftp->addRow(QString(), kind);
  Row(ftp, TrQt("Benutzer:"), Edit(page, "ftp_proxy_user"));
  QLineEdit* password = Edit(page, "ftp_proxy_pwd");
  // A password is never shown as typed, as in the FTP password field.
  password->setEchoMode(QLineEdit::Password);
  Row(ftp, TrQt("Kennwort:"), password);
  layout->addLayout(ftp);
  layout->addStretch(1);
  return page;
}

void TPreferencesForm::Show(const GeneralSettingsForm& v) {
  Control<QCheckBox>("no_treeview_titles")->setChecked(v.noTreeviewTitles);
  Control<QCheckBox>("SplashScreen")->setChecked(v.splashScreen);
  SetListText(Control<QComboBox>("httpUserAgent"), ToQt(v.httpUserAgent));
  Control<QCheckBox>("logWriteFileBox")->setChecked(v.logWriteFile);
  Control<QCheckBox>("logFileContentBox")->setChecked(v.logFileContents);
  Control<QSpinBox>("logPreserveDaysEdit")->setValue(v.logPreserveDays);
  Control<QCheckBox>("use_http_proxy")->setChecked(v.useHttpProxy);
  Control<QLineEdit>("http_proxy_host")->setText(ToQt(v.httpProxyHost));
  Control<QLineEdit>("http_proxy_port")->setText(ToQt(v.httpProxyPort));
  Control<QCheckBox>("use_ftp_proxy")->setChecked(v.useFtpProxy);
  Control<QLineEdit>("ftp_proxy_host")->setText(ToQt(v.ftpProxyHost));
  Control<QLineEdit>("ftp_proxy_port")->setText(ToQt(v.ftpProxyPort));
  Control<QComboBox>("ftp_proxy_type")->setCurrentIndex(v.ftpProxyType);
  Control<QLineEdit>("ftp_proxy_user")->setText(ToQt(v.ftpProxyUser));
  Control<QLineEdit>("ftp_proxy_pwd")->setText(ToQt(v.ftpProxyPwd));
}

// Values starts from a default-constructed GeneralSettingsForm, not from the values passed in, so
// every member the caller needs must be read here.
GeneralSettingsForm TPreferencesForm::Values() const {
  GeneralSettingsForm v;
  v.noTreeviewTitles = Control<QCheckBox>("no_treeview_titles")->isChecked();
  v.splashScreen = Control<QCheckBox>("SplashScreen")->isChecked();
  // currentText also returns a typed agent that is not in the list.
  v.httpUserAgent = FromQt(Control<QComboBox>("httpUserAgent")->currentText());
  v.logWriteFile = Control<QCheckBox>("logWriteFileBox")->isChecked();
  v.logFileContents = Control<QCheckBox>("logFileContentBox")->isChecked();
  v.logPreserveDays = Control<QSpinBox>("logPreserveDaysEdit")->value();
  v.useHttpProxy = Control<QCheckBox>("use_http_proxy")->isChecked();
  v.httpProxyHost = FromQt(Control<QLineEdit>("http_proxy_host")->text());
  v.httpProxyPort = FromQt(Control<QLineEdit>("http_proxy_port")->text());
  v.useFtpProxy = Control<QCheckBox>("use_ftp_proxy")->isChecked();
  v.ftpProxyHost = FromQt(Control<QLineEdit>("ftp_proxy_host")->text());
  v.ftpProxyPort = FromQt(Control<QLineEdit>("ftp_proxy_port")->text());
  // The FTP proxy kind is kept as the index of its entry.
  v.ftpProxyType = Control<QComboBox>("ftp_proxy_type")->currentIndex();
  v.ftpProxyUser = FromQt(Control<QLineEdit>("ftp_proxy_user")->text());
  v.ftpProxyPwd = FromQt(Control<QLineEdit>("ftp_proxy_pwd")->text());
  return v;
}

}  // namespace pelmora
