#pragma once
// The two windows of the template placeholders: the editor of one keyword's
// name/value pairs (not modal, freed when closed) and the grid of missing
// values the check found (modal).

#include <QDialog>
#include <vector>

#include "keywords/TemplatePlaceholders.h"

class QTableWidget;

namespace pelmora {

class Frontend;
class KeywordList;

class TTplPlaceholderForm : public QDialog {
  Q_OBJECT
 public:
  TTplPlaceholderForm(KeywordList& list, PlaceholderEditor editor, Frontend& ui, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return grid_; }
  // "OK": the pairs go to the keyword, found again by its text; the window
  // stays open with the error when the keyword is gone or a name is doubled.
  bool OKClick();
  void AddRow();
  void RemoveRow();

 private:
  void ReadGrid();
  void ShowError(const std::string& text);

  KeywordList& list_;
  PlaceholderEditor editor_;
  Frontend& ui_;
  QTableWidget* grid_;
};

class TTplPlaceholderCheckForm : public QDialog {
  Q_OBJECT
 public:
  TTplPlaceholderCheckForm(KeywordList& list, std::vector<MissingPlaceholder> rows, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return grid_; }
  // "OK": every row's value goes to the keywords with the row's text.
  void OKClick();

 private:
  KeywordList& list_;
  std::vector<MissingPlaceholder> rows_;
  QTableWidget* grid_;
};

}  // namespace pelmora
