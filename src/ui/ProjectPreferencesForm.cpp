/*
 * Edits a project's ProjectPreferencesForm in a modal dialog of eight tabs, built by BuildPages
 * from the dialog_parts helpers and small local ones. Show and Values reach each control only by
 * its object name through Control<T>, so the names given in BuildPages must match theirs. form_
 * holds the values passed in; Values copies it and overwrites the fields the dialog edits, and the
 * two templates only when they were edited. accept checks the result with Refusal before closing,
 * and "Standards wiederherstellen" resets form_ itself and shows it again. services_ supplies
 * message output, language, data folder and the reactivation callback.
 */
#include "ui/ProjectPreferencesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Frontend.h"
#include "ui/DialogParts.h"
#include "ui/QtText.h"

namespace pelmora {

using namespace dialog_parts;

namespace {

// Makes a named tab page and returns its vertical layout through the reference. The caller fills
// the page through that layout and then adds the tab.
QWidget* Page(QWidget* parent, const char* name, QVBoxLayout*& layout) {
  auto* page = new QWidget(parent);
  page->setObjectName(QString::fromLatin1(name));
  layout = new QVBoxLayout(page);
  return page;
}

// A form appended to the page's layout, whose fields grow to the form's width.
QFormLayout* Form(QVBoxLayout* layout) {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  layout->addLayout(form);
  return form;
}

// The placeholders a page's fields may use, each with what it stands for.
using PlaceholderRows = std::vector<std::pair<const char*, const char*>>;

// One grid row per placeholder: the placeholder itself, untranslated, in the first column, and its
// translated meaning in the second column, which takes the spare width.
void Placeholders(QVBoxLayout* layout, QWidget* page, const PlaceholderRows& rows) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(2);
  int row = 0;
  for (const auto& [name, meaning] : rows) {
    grid->addWidget(Text(page, QString::fromUtf8(name), false), row, 0);
    grid->addWidget(Text(page, TrQt(meaning), false), row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
}

// A multi-line field with its caption above it.
QPlainTextEdit* FieldBelow(QVBoxLayout* layout, QWidget* page, const char* name, const QString& caption) {
  // Stretch 1 lets multi-line fields share the page's spare height, so the two on the text page
  // split it evenly.
  QPlainTextEdit* field = MultiLine(page, name);
  layout->addWidget(LabelFor(field, caption));
  layout->addWidget(field, 1);
  return field;
}

// Six placeholders for the title. The text page lists these and three more.
const PlaceholderRows kTitlePlaceholders = {
    {"%keyword%", TrLater("Schlagwort der Doorway-Seite")},
    {"%project_url%", TrLater("URL der Website")},
    {"%doorway_url%", TrLater("URL der Doorway-Seite")},
    {"%template_url%", TrLater("URL der Vorlage der Doorway-Seite")},
    {"%project_name%", TrLater("Projektname")},
    {"%template_title%", TrLater("Titel der Vorlageseite")},
};

}  // namespace

// values arrive by value and are moved into form_, so the dialog owns its copy. The minimum width
// below is the largest of 620, the size hint and the tab bar's width plus 40. With a hint of 600
// and a tab bar of 700, it is 740.
TProjectPreferencesForm::TProjectPreferencesForm(QWidget* mainWindow, ProjectPreferencesForm values,
                                                 Services services)
    : QDialog(mainWindow), form_(std::move(values)), services_(std::move(services)) {
  setObjectName(QStringLiteral("TProjectPreferencesForm"));
  setWindowTitle(TrQt("Erweiterte Einstellungen des Projekts"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(pages_, 1);
  // The pages must exist before Show, which finds the controls by name.
  BuildPages();
  QPushButton* standard = Button(this, "StandardBtn", TrQt("Standards wiederherstellen"));
  // The standard button is wired here and handed to OkCancelRow to share the OK and Cancel row.
  connect(standard, &QPushButton::clicked, this, [this] { StandardBtnClick(); });
  layout->addLayout(OkCancelRow(this, standard));
  Show(form_);
  pages_->setCurrentIndex(0);
  // Every page caption stays in view, without the tab bar's scroll arrows.
  setMinimumSize(std::max({620, sizeHint().width(), pages_->tabBar()->sizeHint().width() + 40}),
                 std::max(480, sizeHint().height()));
}

void TProjectPreferencesForm::BuildPages() {
  // One layout pointer serves every page. Each Page call points it at the new page, so the
  // statements up to the next Page call fill that page.
  QVBoxLayout* layout;

  QWidget* title = Page(pages_, "TabSheet_Titel", layout);
  Row(Form(layout), TrQt("Einzufügender Titel:"), Edit(title, "dw_title"));
  layout->addWidget(Text(title, TrQt("(Platzhalter können hier verwendet werden.)")));
  layout->addSpacing(8);
  Placeholders(layout, title, kTitlePlaceholders);
  layout->addStretch(1);
  pages_->addTab(title, TrQt("Titel"));

  QWidget* meta = Page(pages_, "TabSheet_Meta", layout);
  QFormLayout* metaForm = Form(layout);
  Row(metaForm, TrQt("Stichwörter (keywords):"), Edit(meta, "meta_keyword"));
  Row(metaForm, TrQt("Beschreibung (description):"), Edit(meta, "meta_description"));
  metaForm->addRow(QString(), Text(meta, TrQt("Platzhalter für die Beschreibung der Vorlage: %d")));
  QLineEdit* descriptionDef = Edit(meta, "meta_description_def");
  // The long explanation gets a row of its own and the field another, so both can use the full
  // width.
  metaForm->addRow(LabelFor(descriptionDef,
                            TrQt("Hier können Sie einen alternativen Text definieren, "
                                           "falls in der Vorlage keine Beschreibung existiert."),
                            true));
  metaForm->addRow(descriptionDef);
  layout->addSpacing(8);
  layout->addWidget(Check(meta, "meta_dublincore", TrQt("Dublin-Core-Angaben:")));
  QFormLayout* dc = Form(layout);
  // The two Dublin Core fields are indented under their check box.
  dc->setContentsMargins(24, 0, 0, 0);
  Row(dc, TrQt("\"DC.Subject\"-Angabe:"), Edit(meta, "meta_dc_subject"));
  Row(dc, TrQt("\"DC.Relation\"-Angabe:"), Edit(meta, "meta_dc_relation"));
  layout->addStretch(1);
  pages_->addTab(meta, TrQt("Meta-Angaben "));

  QWidget* text = Page(pages_, "TabSheet_Text", layout);
  FieldBelow(layout, text, "text_bodystart",
             TrQt("Direkt nach dem <body>-Tag einzufügender Text:"));
  FieldBelow(layout, text, "text_bodyend", TrQt("Direkt vor dem Ende des <body>-Tag einfügen:"));
  layout->addWidget(
      Check(text, "no_insert_text", TrQt("Generell keinen zusätzlichen Text einfügen.")));
  // The text page's list is a copy of the title list plus three entries, nine rows in all.
  PlaceholderRows textPlaceholders = kTitlePlaceholders;
  textPlaceholders.insert(textPlaceholders.end(),
                          {{"%mistakes%", TrLater("Automatisch generierte Rechtschreibfehler/Buchstabendreher")},
                           {"%link_extern%", TrLater("Benutzerdefinierten externen Link einfügen")},
                           {"%link_intern%", TrLater("Interner Link zu einer anderen Doorway-Seite")}});
  Placeholders(layout, text, textPlaceholders);
  pages_->addTab(text, TrQt("Einzufügender Text "));

  QWidget* img = Page(pages_, "TabSheet_Grafik", layout);
  QFormLayout* imgForm = Form(layout);
  Row(imgForm, TrQt("Grafik-Alternativtext:"), Edit(img, "img_alt"));
  imgForm->addRow(QString(), Text(img, TrQt("Platzhalter für den Original-Alternativtext: %d")));
  QLineEdit* imgAltDef = Edit(img, "img_alt_def");
  imgForm->addRow(LabelFor(imgAltDef,
                           TrQt("Hier können Sie den Alternativtext definieren, der bei "
                                          "Grafiken ohne Alternativtextangabe verwendet wird. "
                                          "(Durchlaufende Zahl: %n)"),
                           true));
  imgForm->addRow(imgAltDef);
  layout->addWidget(
      Check(img, "no_img_alt", TrQt("Grafiken nicht mit zusätzlichem Text versehen.")));
  layout->addWidget(Check(img, "no_add_img_alt",
                          TrQt("Zusätzliche Grafiken mit optimiertem Text nicht einfügen.")));
  layout->addSpacing(8);
  // The three encodings are suggestions; the editable box keeps any other name that is typed.
  Row(Form(layout), TrQt("Zeichensatz:"),
      EditableList(img, "char_encoding",
                   {QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8"), QStringLiteral("Windows-1252")}));
  layout->addStretch(1);
  pages_->addTab(img, TrQt("Grafik-Alternativtext"));

  QWidget* sitemap = Page(pages_, "TabSheet_Sitemap", layout);
  auto* maxLinks = new QSpinBox(sitemap);
  maxLinks->setObjectName(QStringLiteral("sitemap_max_links"));
  // Range and step come from the constants, and setValue in Show clamps a stored count to the
  // range.
  maxLinks->setRange(kSitemapMaxLinksMin, kSitemapMaxLinksMax);
  maxLinks->setSingleStep(kSitemapMaxLinksStep);
  auto* maxRow = new QHBoxLayout;
  maxRow->addWidget(LabelFor(maxLinks, TrQt("Max. Linkanzahl:")));
  maxRow->addWidget(maxLinks);
  maxRow->addStretch(1);
  layout->addLayout(maxRow);
  FieldBelow(layout, sitemap, "sitemap_link_html", TrQt("HTML-Link:"));
  auto* linkRow = new QHBoxLayout;
  linkRow->addWidget(Text(sitemap, TrQt("Verlinkung:"), false));
  linkRow->addWidget(Check(sitemap, "sitemap_link_one", TrQt("Sitemaps nicht einzeln verlinken.")));
  linkRow->addStretch(1);
  layout->addLayout(linkRow);
  layout->addSpacing(8);
  QCheckBox* xmlUse = Check(sitemap, "XmlSitemapUse", TrQt("XML-Sitemap erzeugen"));
  layout->addWidget(xmlUse);
  // The file name field follows the check box's state, both through the connection below and in
  // Show.
  QLineEdit* xmlName = Edit(sitemap, "XmlSitemapFileName");
  auto* xmlRow = new QHBoxLayout;
  xmlRow->setContentsMargins(24, 0, 0, 0);
  xmlRow->addWidget(LabelFor(xmlName, TrQt("Dateiname der XML-Sitemap:")));
  xmlRow->addWidget(xmlName, 1);
  layout->addLayout(xmlRow);
  // The name is only used while the sitemap is written.
  connect(xmlUse, &QCheckBox::toggled, xmlName, &QWidget::setEnabled);
  pages_->addTab(sitemap, TrQt("Sitemap"));

  QWidget* sitemapPage = Page(pages_, "TabSheet_SitemapVorlage", layout);
  FieldBelow(layout, sitemapPage, "sitemap_page", TrQt("Vorlage für die Sitemap"));
  layout->addWidget(
      Text(sitemapPage, TrQt("%doorway_url% (URL zur Seite), %keywords% (Schlagwörter)")));
  layout->addWidget(
      Text(sitemapPage, TrQt("%link_begin% - %link_end% (Zu kopierender Text für einen Link)")));
  layout->addWidget(
      Text(sitemapPage, TrQt("%title% (Sitemap-Titel), %project_url% (Website-URL)")));
  pages_->addTab(sitemapPage, TrQt("Sitemap-Vorlage"));

  QWidget* defPage = Page(pages_, "TabSheet_StandardVorlage", layout);
  FieldBelow(layout, defPage, "def_dw_page", TrQt("Standard-Vorlage für Doorway-Seiten"));
  auto* defRow = new QHBoxLayout;
  defRow->addWidget(Check(defPage, "DoorwayUseDefaultPage",
                          TrQt("Doorway-Seiten mit Standard-Vorlage erstellen:")));
  defRow->addStretch(1);
  QPushButton* tips = Button(defPage, "def_dw_page_platzhalter", TrQt("Tipps..."));
  // The tips are shown through services_.ui.
  connect(tips, &QPushButton::clicked, this, [this] { def_dw_page_platzhalterClick(); });
  defRow->addWidget(tips);
  layout->addLayout(defRow);
  pages_->addTab(defPage, TrQt("Standard-Vorlage"));

  QWidget* misc = Page(pages_, "TabSheet_Sonstiges", layout);
  QFormLayout* codes = Form(layout);
  // The code boxes keep their size hint instead of widening to the form.
  codes->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // One row per code, each given as caption, object name and suggested entries.
  for (const auto& [caption, name, entries] :
       {std::tuple{TrLater("Ländercode:"), "laendercode",
                   QStringList{"ch", "de", "es", "fi", "fr", "gb", "it", "nl", "us"}},
        std::tuple{TrLater("Sprachcode:"), "sprachcode", QStringList{"de", "en", "es", "fi", "fr", "it", "nl"}}}) {
    QComboBox* code = EditableList(misc, name, entries, 2);
    // With a minimum contents length of 3 and this policy, each box is sized for three characters
    // whatever its entries are.
    code->setMinimumContentsLength(3);
    code->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Row(codes, TrQt(caption), code);
  }
  layout->addSpacing(8);
  layout->addWidget(Heading(misc, TrQt("Trennzeichen zwischen Wörtern in Dateinamen")));
  // The separators are typed as one string, and the hint beside it says their order is their
  // priority.
  QLineEdit* separators = Edit(misc, "fn_sep_char", 10);
  auto* sepRow = new QHBoxLayout;
  sepRow->addWidget(LabelFor(separators, TrQt("Trennzeichen:")));
  sepRow->addWidget(separators);
  sepRow->addWidget(Text(misc, TrQt("(Reihenfolge der Priorität)"), false));
  sepRow->addStretch(1);
  layout->addLayout(sepRow);
  layout->addSpacing(8);
  layout->addWidget(Heading(misc, TrQt("HTML-Code")));
  layout->addWidget(Check(misc, "no_xhtml", TrQt("Code nach HTML statt XHTML erstellen.")));
  layout->addSpacing(8);
  layout->addWidget(Heading(misc, TrQt("Erkennung hochgeladener Dateien")));
  layout->addWidget(
      Check(misc, "no_dw_identifier",
            TrQt("Hochgeladene Dateien nicht durch einen Kommentar <!--dwp--> am Anfang "
                           "kennzeichnen.")));
  layout->addSpacing(8);
  layout->addWidget(Heading(misc, TrQt("\"Nicht mehr anzeigen\"-Dialoge")));
  QPushButton* reactivate =
      Button(misc, "ReactivateDSADialogs", TrQt("Dialogfenster reaktivieren"));
  connect(reactivate, &QPushButton::clicked, this, [this] { ReactivateDSADialogsClick(); });
  // Left-aligned, so the button keeps its hint width instead of spanning the page.
  layout->addWidget(reactivate, 0, Qt::AlignLeft);
  layout->addStretch(1);
  pages_->addTab(misc, TrQt("Sonstiges"));
}

// Writes each edited field of v into its control under the same names that Values reads back.
void TProjectPreferencesForm::Show(const ProjectPreferencesForm& v) {
  Control<QLineEdit>("dw_title")->setText(ToQt(v.dwTitle));
  Control<QLineEdit>("meta_keyword")->setText(ToQt(v.metaKeyword));
  Control<QLineEdit>("meta_description")->setText(ToQt(v.metaDescription));
  Control<QLineEdit>("meta_description_def")->setText(ToQt(v.metaDescriptionDef));
  Control<QCheckBox>("meta_dublincore")->setChecked(v.metaDublincore);
  Control<QLineEdit>("meta_dc_subject")->setText(ToQt(v.metaDcSubject));
  Control<QLineEdit>("meta_dc_relation")->setText(ToQt(v.metaDcRelation));
  SetMultiLine(Control<QPlainTextEdit>("text_bodystart"), v.textBodystart);
  SetMultiLine(Control<QPlainTextEdit>("text_bodyend"), v.textBodyend);
  Control<QCheckBox>("no_insert_text")->setChecked(v.noInsertText);
  Control<QLineEdit>("img_alt")->setText(ToQt(v.imgAlt));
  Control<QLineEdit>("img_alt_def")->setText(ToQt(v.imgAltDef));
  Control<QCheckBox>("no_img_alt")->setChecked(v.noImgAlt);
  Control<QCheckBox>("no_add_img_alt")->setChecked(v.noAddImgAlt);
  SetListText(Control<QComboBox>("char_encoding"), ToQt(v.charEncoding));
  Control<QSpinBox>("sitemap_max_links")->setValue(v.sitemapMaxLinks);
  SetMultiLine(Control<QPlainTextEdit>("sitemap_link_html"), v.sitemapLinkHtml);
  Control<QCheckBox>("sitemap_link_one")->setChecked(v.sitemapLinkOne);
  Control<QCheckBox>("XmlSitemapUse")->setChecked(v.xmlSitemapUse);
  Control<QLineEdit>("XmlSitemapFileName")->setText(ToQt(v.xmlSitemapFileName));
  // setChecked emits toggled only when the state changes, so the file name's enabled state is set
  // here explicitly.
  Control<QLineEdit>("XmlSitemapFileName")->setEnabled(v.xmlSitemapUse);
  SetMultiLine(Control<QPlainTextEdit>("sitemap_page"), v.sitemapPage);
  SetMultiLine(Control<QPlainTextEdit>("def_dw_page"), v.defDwPage);
  Control<QCheckBox>("DoorwayUseDefaultPage")->setChecked(v.doorwayUseDefaultPage);
  SetListText(Control<QComboBox>("laendercode"), ToQt(v.laendercode));
  SetListText(Control<QComboBox>("sprachcode"), ToQt(v.sprachcode));
  Control<QLineEdit>("fn_sep_char")->setText(ToQt(v.fnSepChar));
  Control<QCheckBox>("no_xhtml")->setChecked(v.noXhtml);
  Control<QCheckBox>("no_dw_identifier")->setChecked(v.noDwIdentifier);
}

ProjectPreferencesForm TProjectPreferencesForm::Values() const {
  // Starting from form_ keeps every member the dialog does not show as it came in, or as
  // RestoreDefaults set it.
  ProjectPreferencesForm v = form_;
  v.dwTitle = FromQt(Control<QLineEdit>("dw_title")->text());
  v.metaKeyword = FromQt(Control<QLineEdit>("meta_keyword")->text());
  v.metaDescription = FromQt(Control<QLineEdit>("meta_description")->text());
  v.metaDescriptionDef = FromQt(Control<QLineEdit>("meta_description_def")->text());
  v.metaDublincore = Control<QCheckBox>("meta_dublincore")->isChecked();
  v.metaDcSubject = FromQt(Control<QLineEdit>("meta_dc_subject")->text());
  v.metaDcRelation = FromQt(Control<QLineEdit>("meta_dc_relation")->text());
  v.textBodystart = MultiLineText(Control<QPlainTextEdit>("text_bodystart"));
  v.textBodyend = MultiLineText(Control<QPlainTextEdit>("text_bodyend"));
  v.noInsertText = Control<QCheckBox>("no_insert_text")->isChecked();
  v.imgAlt = FromQt(Control<QLineEdit>("img_alt")->text());
  v.imgAltDef = FromQt(Control<QLineEdit>("img_alt_def")->text());
  v.noImgAlt = Control<QCheckBox>("no_img_alt")->isChecked();
  v.noAddImgAlt = Control<QCheckBox>("no_add_img_alt")->isChecked();
  // currentText keeps a typed encoding that is not in the list.
  v.charEncoding = FromQt(Control<QComboBox>("char_encoding")->currentText());
  v.sitemapMaxLinks = Control<QSpinBox>("sitemap_max_links")->value();
  v.sitemapLinkHtml = MultiLineText(Control<QPlainTextEdit>("sitemap_link_html"));
  v.sitemapLinkOne = Control<QCheckBox>("sitemap_link_one")->isChecked();
  v.xmlSitemapUse = Control<QCheckBox>("XmlSitemapUse")->isChecked();
  // The name is read even while the field is disabled, so it keeps whatever was typed.
  v.xmlSitemapFileName = FromQt(Control<QLineEdit>("XmlSitemapFileName")->text());
  // A template the user did not touch keeps its text byte for byte, so line
  // ends the field would change do not count as an edit.
  const std::string sitemapPage = MultiLineText(Control<QPlainTextEdit>("sitemap_page"));
  // An unedited template keeps form_'s text, which after StandardBtnClick is the restored default.
  if (Control<QPlainTextEdit>("sitemap_page")->document()->isModified()) v.sitemapPage = sitemapPage;
  const std::string defDwPage = MultiLineText(Control<QPlainTextEdit>("def_dw_page"));
  if (Control<QPlainTextEdit>("def_dw_page")->document()->isModified()) v.defDwPage = defDwPage;
  v.doorwayUseDefaultPage = Control<QCheckBox>("DoorwayUseDefaultPage")->isChecked();
  v.laendercode = FromQt(Control<QComboBox>("laendercode")->currentText());
  v.sprachcode = FromQt(Control<QComboBox>("sprachcode")->currentText());
  v.fnSepChar = FromQt(Control<QLineEdit>("fn_sep_char")->text());
  v.noXhtml = Control<QCheckBox>("no_xhtml")->isChecked();
  v.noDwIdentifier = Control<QCheckBox>("no_dw_identifier")->isChecked();
  return v;
}

void TProjectPreferencesForm::accept() {
  // Values() is built and checked before closing. With a refusal, its text is shown as an error
  // and the dialog stays open, with the XML sitemap file name's tab current and the name focused
  // and selected.
  if (const std::optional<std::string> refusal = Values().Refusal()) {
    MessageRequest message;
    message.kind = MessageKind::Error;
    message.text = *refusal;
    // The message goes out through services_.ui.
    services_.ui.ShowMessage(message);
    QLineEdit* name = Control<QLineEdit>("XmlSitemapFileName");
    // The name field's parent widget is the sitemap tab page, which setCurrentWidget makes
    // current.
    pages_->setCurrentWidget(name->parentWidget());
    name->setFocus();
    name->selectAll();
    return;
  }
  // Only a result without a refusal closes the dialog as accepted.
  QDialog::accept();
}

void TProjectPreferencesForm::StandardBtnClick() {
  // The defaults replace form_ itself, so Values afterwards starts from them too, including
  // members the dialog does not show.
  form_.RestoreDefaults(services_.language, services_.dataFolder);
  Show(form_);
}

void TProjectPreferencesForm::def_dw_page_platzhalterClick() { ShowDefaultPageTips(services_.ui); }

void TProjectPreferencesForm::ReactivateDSADialogsClick() {
  // The callback is optional; without one, the button does nothing.
  if (services_.reactivateDialogs) services_.reactivateDialogs();
}

}  // namespace pelmora
