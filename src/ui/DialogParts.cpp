/*
 * Factory helpers for the settings dialogs. Each one creates a Qt control under the given parent,
 * sets its object name and common defaults, and hands back the raw pointer, which Qt's parent
 * ownership manages. The multi-line helpers turn the engine's CR LF line ends into plain LF for
 * display and back again. SetMultiLine followed by MultiLineText gives back the same text when it
 * had only CR LF line ends.
 */
#include "ui/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "ui/QtText.h"

namespace pelmora::dialog_parts {

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // A maxLength of 0 or less keeps Qt's default limit.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QComboBox* EditableList(QWidget* parent, const char* name, const QStringList& entries, int maxLength) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  // NoInsert keeps typed text out of the entries, so Enter does not add a new entry.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(entries);
  if (maxLength > 0) box->lineEdit()->setMaxLength(maxLength);
  return box;
}

void SetListText(QComboBox* box, const QString& text) {
  const int entry = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (entry >= 0) box->setCurrentIndex(entry);
  // When an entry matches exactly, with case, it is selected first. Otherwise only the edit text
  // changes, and the current index stays where it was.
  box->setCurrentText(text);
}

QPlainTextEdit* MultiLine(QWidget* parent, const char* name) {
  auto* field = new QPlainTextEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  // Lines are never wrapped.
  field->setLineWrapMode(QPlainTextEdit::NoWrap);
  // HTML is easier to read in a fixed-width font.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  field->setFont(font);
  return field;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Without this, a focused button would become the default for Enter in a QDialog and take it
  // from OK.
  button->setAutoDefault(false);
  return button;
}

QLabel* Text(QWidget* parent, const QString& text, bool wrap) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(wrap);
  // Plain text, so a caption containing "<" or "&" is shown as written rather than read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* Heading(QWidget* parent, const QString& text) {
  QLabel* label = Text(parent, text, false);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* LabelFor(QWidget* control, const QString& caption, bool wrap) {
  // The label shares the control's parent, so the control must already have one for the label to
  // be owned.
  auto* label = new QLabel(caption, control->parentWidget());
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  label->setBuddy(control);
  return label;
}

void Row(QFormLayout* form, const QString& caption, QWidget* control) {
  form->addRow(LabelFor(control, caption), control);
}

void SetMultiLine(QPlainTextEdit* field, std::string_view cp1252) {
  QString text = ToQt(cp1252);
  // Only CR LF pairs are folded; a lone CR stays in the text.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  field->setPlainText(text);
  // What the program put there is no edit of the user's.
  field->document()->setModified(false);
}

std::string MultiLineText(const QPlainTextEdit* field) {
  QString text = field->toPlainText();
  // Every LF becomes CR LF. For example, "a\nb" comes back to the engine as "a\r\nb".
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQt(text);
}

QBoxLayout* OkCancelRow(QDialog* dialog, QWidget* left) {
  // The row has no parent; the caller must add it to a layout for it to be owned.
  auto* row = new QHBoxLayout;
  if (left) row->addWidget(left);
  row->addStretch(1);
  auto* ok = new QPushButton(TrQt("OK"), dialog);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(TrQt("Abbrechen"), dialog);
  cancel->setObjectName(QStringLiteral("AbbrechenBtn"));
  cancel->setAutoDefault(false);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  // QDialog maps Escape to reject(), the same as this button.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace pelmora::dialog_parts
