#pragma once
// The pieces the settings dialogs are built from: named controls, labels
// that name their control, multi-line fields that keep CR LF, and the
// OK/"Abbrechen" row.

#include <QString>
#include <string>
#include <string_view>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace pelmora::dialog_parts {

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0);
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption);
// An editable list: the entries are offered, any text may be typed.
QComboBox* EditableList(QWidget* parent, const char* name, const QStringList& entries, int maxLength = 0);
// Shows a text in an editable list: its entry when it has one, else typed in.
void SetListText(QComboBox* box, const QString& text);
QPlainTextEdit* MultiLine(QWidget* parent, const char* name);
QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
QLabel* Text(QWidget* parent, const QString& text, bool wrap = true);
QLabel* Heading(QWidget* parent, const QString& text);
// A label over or beside its control, with the buddy set so the keyboard and
// the tests find the control by its caption.
QLabel* LabelFor(QWidget* control, const QString& caption, bool wrap = false);
void Row(QFormLayout* form, const QString& caption, QWidget* control);

// Multi-line texts are CR LF separated in the engine; the fields show plain
// line breaks.
void SetMultiLine(QPlainTextEdit* field, std::string_view cp1252);
std::string MultiLineText(const QPlainTextEdit* field);

// OK (default button) and "Abbrechen" (Escape presses it) at the bottom
// right; "left" may hold further buttons at the left edge.
QBoxLayout* OkCancelRow(QDialog* dialog, QWidget* left = nullptr);

}  // namespace pelmora::dialog_parts
