#pragma once
// The page for keywords a window inserts, shared by the add-keywords window
// and the research window: the chosen page with "V&orschlagen (F5)",
// "S&tartseite" and "&Manuell auswählen...", and the page tree panel that the
// manual choice shows in the lower part of the window.

#include <QWidget>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace pelmora {

class AddKeywordsModel;
class DesktopSession;
class Frontend;
class TPageTreeWidget;

class TPageChooser : public QWidget {
  Q_OBJECT
 public:
  // terms gives the text the suggestion's input box starts with.
  TPageChooser(AddKeywordsModel& model, DesktopSession& session, Frontend& ui, std::function<std::string()> terms,
               QWidget* parent);

  // The tree panel, for the window to place below everything else; hidden
  // until the manual choice.
  QWidget* TreePanel() const { return treePanel_; }
  TPageTreeWidget* Tree() const { return tree_; }
  QLineEdit* PageField() const { return page_; }

  void StartseiteClick();
  void VorschlagenClick();
  void ManuellClick();
  void ZurueckClick();
  // Shows the model's page.
  void ShowPage();

 signals:
  // The tree panel was shown or hidden: the window changes its height.
  void TreePanelToggled(bool shown);

 private:
  void NodeChosen(int node);

  AddKeywordsModel& model_;
  DesktopSession& session_;
  Frontend& ui_;
  std::function<std::string()> terms_;
  QLineEdit* page_;
  QWidget* treePanel_;
  TPageTreeWidget* tree_;
};

}  // namespace pelmora
