#pragma once
// The help window: the HTML pages of the program help with the buttons
// contents, back and forward. One window for the whole program, shown again
// at each help command.

#include <QWidget>
#include <filesystem>

class QTextBrowser;
class QToolButton;

namespace pelmora {

class THelpForm : public QWidget {
  Q_OBJECT
 public:
  // startPage is the contents page the "Inhalt" button returns to.
  explicit THelpForm(std::filesystem::path startPage, QWidget* parent = nullptr);

  // Shows the window with page on top.
  void ShowPage(const std::filesystem::path& page);

  QTextBrowser* Browser() const { return browser_; }

 private:
  std::filesystem::path startPage_;
  QTextBrowser* browser_;
  QToolButton* back_;
  QToolButton* forward_;
};

}  // namespace pelmora
