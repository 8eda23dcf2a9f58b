/*
 * Builds the four step pages other than the keyword page from small helpers that create controls
 * with fixed object names and place them in form rows. Each page is a vertical layout:
 * explanations, a form of labelled fields, optional controls kept in a hidden panel behind a "Mehr
 * Optionen anzeigen" link, and, on most pages, a stretch that pushes the action button or the
 * result links to the bottom. The only connections made here are the links that reveal their
 * panels. Every control is parented to the page or to one of its panels, so Qt's parent ownership
 * frees them all with the page.
 */
#include "ui/MainWindowPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/DialogParts.h"
#include "ui/KvHyperlink.h"
#include "ui/QtText.h"

namespace pelmora {
namespace {

// Object names are plain ASCII literals that are never translated, so a Latin-1 conversion
// reproduces them exactly.
QString Latin(const char* name) { return QString::fromLatin1(name); }

// Creates the named page and hands its vertical layout back through the reference parameter, so
// every builder starts with the same 16-pixel side margins and 12-pixel top and bottom margins.
QWidget* Page(QWidget* parent, const char* name, QVBoxLayout*& layout) {
  auto* page = new QWidget(parent);
  page->setObjectName(Latin(name));
  layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 12, 16, 12);
  return page;
}

using dialog_parts::Heading;
using dialog_parts::Text;

// The object name is what the main window and the tests look the control up by, so renaming one
// here breaks that lookup.
QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(Latin(name));
  return edit;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(Latin(name));
  return box;
}

// The tooltip is set only when a hint is given; the hint is optional and defaults to empty.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(Latin(name));
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

// A row "Caption: [control] remark", with the label's buddy set so the tests
// and the keyboard find the control by its caption.
void Row(QFormLayout* form, const QString& caption, QWidget* control, const QString& remark = {},
         QWidget* extra = nullptr) {
  // The label takes the control's parent, so it lives and dies with the control's page or panel.
  auto* label = new QLabel(caption, control->parentWidget());
  label->setBuddy(control);
  // A plain row puts the control straight into the form. A remark or an extra widget needs a
  // horizontal sub-layout, where the control takes all spare width (stretch 1) and the extra
  // widget and then the remark keep their own size to its right.
  if (remark.isEmpty() && !extra) {
    form->addRow(label, control);
    return;
  }
  auto* row = new QHBoxLayout;
  row->addWidget(control, 1);
  if (extra) row->addWidget(extra);
  if (!remark.isEmpty()) row->addWidget(Text(control->parentWidget(), remark, false));
  form->addRow(label, row);
}

QFormLayout* Form() {
  auto* form = new QFormLayout;
  // Lets edit fields widen with the window instead of keeping their size hint.
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  return form;
}

// The hyperlink that reveals an option panel; the panel starts hidden and the
// link goes away once it was clicked.
void OptionPanel(QVBoxLayout* layout, QWidget* parent, const char* linkName, QWidget* panel) {
  auto* link = new TKvHyperlink(TrQt("Mehr Optionen anzeigen"), parent);
  link->setObjectName(Latin(linkName));
  link->SetURLopen(false);
  // The panel stays in the layout while hidden, so revealing it pushes the controls below it down
  // instead of overlapping them.
  panel->setVisible(false);
  // The panel is the connection's context object, so the lambda goes away with the panel. Because
  // the link hides itself, the panel can be revealed only once, and nothing here hides it again.
  QObject::connect(link, &TKvHyperlink::clicked, panel, [link, panel] {
    panel->setVisible(true);
    link->setVisible(false);
    // The window's minimum was fixed without the panel; grow it so the
    // revealed controls never overlap.
  });
  // The link is added just above the panel, so it holds the panel's place on the page until it is
  // clicked.
  layout->addWidget(link, 0, Qt::AlignLeft);
  layout->addWidget(panel);
}

QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(Latin(name));
  return panel;
}

QPushButton* NarrowButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  QPushButton* button = Button(parent, name, caption, hint);
  // Caps the width at the width of four dots plus 24 pixels for the button frame, which leaves
  // room for the "..." caption. With a 6-pixel dot, for example, that is 4 × 6 + 24 = 48 pixels.
  button->setMaximumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 24);
  return button;
}

}  // namespace

QWidget* BuildWebsiteDownloadPage(QWidget* parent) {
  QVBoxLayout* layout;
  QWidget* page = Page(parent, "TabSheet_WebsiteDownload", layout);
  layout->addWidget(Text(page, TrQt(
      "Geben Sie die Adresse Ihrer Website an. Pelmora lädt alle Seiten herunter, die über Links "
      "von der Startseite aus erreichbar sind.")));
  QFormLayout* form = Form();
  // The "..." button sits to the right of the URL field in the same row, passed as Row's extra
  // widget.
  Row(form, TrQt("URL:"), Edit(page, "WebsiteURL"), {},
      NarrowButton(page, "WebsiteURLdownload", QStringLiteral("..."),
                   TrQt("Für den Download der Website eine andere URL angeben...")));
  Row(form, TrQt("Dateiendungen:"), Edit(page, "WebsiteFilter"), {},
      NarrowButton(page, "WebsiteFilterBtn", QStringLiteral("..."), TrQt("Mehr Filtereinstellungen...")));
  // A row with an empty caption puts the remark under the field, aligned with the field column.
  form->addRow(QString(), Text(page, TrQt("(immer ohne Dateinamen angeben)"), false));
  Row(form, TrQt("Indexdatei:"), Edit(page, "WebsiteIndexdatei"));
  layout->addLayout(form);
  layout->addWidget(Check(page, "WebsiteMitParameter",
                          TrQt("Seiten mit Parametern erlauben (z. B. \"datei.php?id=5\")")));

  QWidget* panel = Panel(page, "LokaleSpeicherungPanel");
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(Heading(panel, TrQt("Lokale Speicherung:")));
  QFormLayout* local = Form();
  Row(local, TrQt("Indexdatei:"), Edit(panel, "LokaleIndexdatei"));
  Row(local, TrQt("Dateiendung:"), Edit(panel, "LokaleDateiendung"));
  panelLayout->addLayout(local);
  panelLayout->addWidget(Button(panel, "WebsiteFromDir", TrQt("Aus Verzeichnis...")), 0, Qt::AlignLeft);
  // The local storage fields and the import-from-folder button stay hidden behind the link until
  // they are asked for.
  OptionPanel(layout, page, "LokaleSpeicherungBtn", panel);

  // The stretch keeps the Download button at the bottom right, however tall the window is.
  layout->addStretch(1);
  layout->addWidget(Button(page, "WebsiteDownload", TrQt("&Download")), 0, Qt::AlignRight);
  return page;
}

QWidget* BuildDoorwayPage(QWidget* parent) {
  QVBoxLayout* layout;
  QWidget* page = Page(parent, "TabSheet_Doorway", layout);
  layout->addWidget(Heading(page, TrQt("Doorway-Sitemap:")));
  QFormLayout* sitemap = Form();
  Row(sitemap, TrQt("Titel der Seite:"), Edit(page, "SitemapTitel"));
  sitemap->addRow(QString(), Text(page, TrQt("(auf keinen Fall Schlagwörter verwenden)"), false));
  layout->addLayout(sitemap);
  layout->addWidget(Heading(page, TrQt("Doorway-Seiten:")));
  QFormLayout* pages = Form();
  Row(pages, TrQt("Dateiendung:"), Edit(page, "DoorwayDateiendung"));
  layout->addLayout(pages);
  layout->addWidget(Check(page, "DoorwayUseDefaultPage",
                          TrQt("Doorway-Seiten mit Standard-Vorlage erstellen.")));

  QWidget* panel = Panel(page, "DoorwaySeitenDateinamenPanel");
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  QFormLayout* names = Form();
  Row(names, TrQt("Dateiname:"), Edit(panel, "SitemapDateiname"));
  names->addRow(QString(), Text(panel, TrQt("(ohne Pfadangabe, immer im Stammverzeichnis)"), false));
  // A heading added as a full-width row splits the one form into sections, so all file-name fields
  // share a single label column.
  names->addRow(Heading(panel, TrQt("Transparente GIF-Grafik:")));
  Row(names, TrQt("Dateiname:"), Edit(panel, "PixelgrafikDateiname"));
  names->addRow(Heading(panel, TrQt("CSS-Datei zur Einbindung in den Seiten:")));
  Row(names, TrQt("Dateiname:"), Edit(panel, "StylesheetDateiname"));
  panelLayout->addLayout(names);
  OptionPanel(layout, page, "DoorwaySeitenDateinamenBtn", panel);

  // The stretch sits above the closing explanations, so they stay together with the Erstellen
  // button at the bottom.
  layout->addStretch(1);
  layout->addWidget(Text(page, TrQt(
      "Für jedes Schlagwort wird eine Doorway-Seite erstellt und in der Doorway-Sitemap verlinkt.")));
  layout->addWidget(Text(page, TrQt(
      "Die Dateien der letzten Erstellung, die noch nicht hochgeladen wurden, werden dabei ersetzt.")));
  layout->addWidget(Button(page, "DoorwayErstellen", TrQt("&Erstellen")), 0, Qt::AlignRight);
  return page;
}

// This page has no form: only the option, the read-only HTML box and its two buttons.
QWidget* BuildEinbindungPage(QWidget* parent) {
  QVBoxLayout* layout;
  QWidget* page = Page(parent, "TabSheet_Einbindung", layout);
  layout->addWidget(Text(page, TrQt(
      "Damit Suchmaschinen die Doorway-Sitemap finden, wird in die statischen Seiten Ihrer Website ein "
      "versteckter Link auf sie eingefügt.")));
  layout->addWidget(Check(page, "EinbindenNurIndexdatei",
                          TrQt("Nur auf der Startseite versteckten Link zur Doorway-Sitemap einfügen.")));
  layout->addWidget(Text(page, TrQt(
      "In dynamische Seiten fügen Sie den folgenden HTML-Code selbst ein:")));
  auto* memo = new QPlainTextEdit(page);
  memo->setObjectName(QStringLiteral("DoorwayEinbindungMemo"));
  // The box shows code meant to be copied into dynamic pages, not edited.
  memo->setReadOnly(true);
  // Stretch 1 lets the code box take the page's spare height, so this page needs no trailing
  // stretch.
  layout->addWidget(memo, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button(page, "DoorwayEinbindenKopieren", TrQt("Kopieren")));
  // The stretch pushes Kopieren to the left edge and Einbinden to the right edge.
  buttons->addStretch(1);
  buttons->addWidget(Button(page, "DoorwayEinbinden", TrQt("&Einbinden")));
  layout->addLayout(buttons);
  return page;
}

QWidget* BuildUploadPage(QWidget* parent) {
  QVBoxLayout* layout;
  QWidget* page = Page(parent, "TabSheet_Upload", layout);
  QFormLayout* form = Form();
  Row(form, TrQt("FTP-Server:"), Edit(page, "FTPHost"));
  Row(form, TrQt("Verzeichnis:"), Edit(page, "FTPPath"));
  Row(form, TrQt("Benutzername:"), Edit(page, "FTPUser"));
  QLineEdit* password = Edit(page, "FTPPassword");
  // Password echo mode shows the typed password as mask characters.
  password->setEchoMode(QLineEdit::Password);
  // The save-password check box sits to the right of the password field, passed as Row's extra
  // widget.
  Row(form, TrQt("Kennwort:"), password, {}, Check(page, "FTPPasswordSave", TrQt("Kennwort speichern")));
  layout->addLayout(form);

  QWidget* options = Panel(page, "FTPOptionenPanel");
  auto* panelLayout = new QVBoxLayout(options);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  // The entries in the order of SettingChoices(Setting::FtpProtocol).
  auto* protocol = new QComboBox(options);
  protocol->setObjectName(QStringLiteral("FTPProtocol"));
  protocol->addItems({TrQt("FTP"), TrQt("FTPS (FTP über TLS)"), TrQt("SFTP (SSH)")});
  auto* protocolLabel = new QLabel(TrQt("Protokoll:"), options);
  // The protocol row is built by hand rather than through Row, because the panel has no form. The
  // trailing stretch keeps the combo box at its natural width.
  protocolLabel->setBuddy(protocol);
  auto* protocolRow = new QHBoxLayout;
  protocolRow->addWidget(protocolLabel);
  protocolRow->addWidget(protocol);
  protocolRow->addStretch(1);
  panelLayout->addLayout(protocolRow);
  auto* optionsLayout = new QHBoxLayout;
  panelLayout->addLayout(optionsLayout);
  optionsLayout->addWidget(Check(options, "FTPPassive", TrQt("Passiver Modus")));
  optionsLayout->addSpacing(16);
  auto* connections = new QSpinBox(options);
  connections->setObjectName(QStringLiteral("FTPConnections"));
  // Allows 1 to 10 simultaneous connections; the spin box clamps any value outside that range.
  connections->setRange(1, 10);
  auto* connectionsLabel = new QLabel(TrQt("Verbindungen:"), options);
  connectionsLabel->setBuddy(connections);
  optionsLayout->addWidget(connectionsLabel);
  optionsLayout->addWidget(connections);
  optionsLayout->addWidget(Text(options, TrQt("(gleichzeitig)"), false));
  optionsLayout->addStretch(1);
  OptionPanel(layout, page, "FTPOptionenBtn", options);

  auto* upload = new QHBoxLayout;
  upload->addStretch(1);
  upload->addWidget(Button(page, "DoorwayUpload", TrQt("&Upload starten")));
  layout->addLayout(upload);

  // The copy, local delete and server delete buttons sit in a second panel with its own reveal
  // link, separate from the protocol options.
  QWidget* buttons = Panel(page, "FTPButtonsPanel");
  auto* buttonsLayout = new QHBoxLayout(buttons);
  buttonsLayout->setContentsMargins(0, 0, 0, 0);
  buttonsLayout->addWidget(Button(buttons, "DoorwayUploadCopy", TrQt("&Kopieren...")));
  buttonsLayout->addWidget(Button(buttons, "DoorwayFilesDel", TrQt("Lokal löschen...")));
  buttonsLayout->addWidget(Button(buttons, "DoorwayFilesDelServer", TrQt("Auf Server entf...")));
  buttonsLayout->addStretch(1);
  OptionPanel(layout, page, "FTPButtonsBtn", buttons);

  layout->addStretch(1);
  layout->addWidget(Heading(page, TrQt("Ergebnis kontrollieren:")));
  auto* results = new QGridLayout;
  // Each result takes two grid rows: the caption and link go in row*2, and the remark goes below
  // the link in row*2+1 of the link column. Result 1, for example, uses grid rows 2 and 3.
  auto addResult = [&](int row, const QString& caption, const char* name, const QString& remark) {
    results->addWidget(Text(page, caption, false), row * 2, 0);
    // The link starts empty; the main window fills it from the settings.
    auto* link = new TKvHyperlink(QString(), page);
    link->setObjectName(Latin(name));
    results->addWidget(link, row * 2, 1);
    QLabel* note = Text(page, remark);
    results->addWidget(note, row * 2 + 1, 1);
  };
  addResult(0, TrQt("Website:"), "urlWebsite",
            TrQt("(Alle Seiten sollten noch genau gleich aussehen wie zuvor.)"));
  addResult(1, TrQt("Doorway-Sitemap:"), "urlSitemap",
            TrQt("(Die hier verlinkten Seiten sollten bis auf den zusätzlichen Text so aussehen wie die "
                           "Originale.)"));
  // Column 1 takes all spare width, so long links and remarks are not squeezed by the caption
  // column.
  results->setColumnStretch(1, 1);
  layout->addLayout(results);
  return page;
}

}  // namespace pelmora
