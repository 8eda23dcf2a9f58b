#pragma once
// The page "Schlagwörter definieren" of the main window: the keyword list
// with its pop-up menu, the tree of downloaded pages beside it, the splitter
// between them and the buttons that add and remove keywords. The list and the
// tree show the engine's keyword list and page index; every command is an
// engine call.

#include <QPointer>
#include <QWidget>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;

namespace pelmora {

class DesktopSession;
class Frontend;
class KeywordList;
class KeywordListMirror;
class TAddKeywordsForm;
class TKeywordVariationsForm;
class TKvListViewEx;
class TPageTreeWidget;

class TKeywordsPage : public QWidget {
  Q_OBJECT
 public:
  TKeywordsPage(DesktopSession& session, Frontend& ui, QWidget* parent = nullptr);
  ~TKeywordsPage() override;

  TKvListViewEx* List() const { return list_; }
  TPageTreeWidget* Tree() const { return tree_; }
  QMenu* PopupMenu() const { return popup_; }
  QSplitter* Splitter() const { return splitter_; }
  // The two windows, once opened.
  TAddKeywordsForm* AddKeywordsForm() const;
  TKeywordVariationsForm* VariationsForm() const;

  // Another project was opened, or the pages were downloaded anew: the list
  // and the tree are read again.
  void ProjectOpened();
  // The project name is shown: reads the list again when the project changed.
  void ProjectShown();
  void ReloadTree();

  // The commands, as buttons, keys and menu items start them.
  void KeywordNewClick();
  void KeywordNew2Click();
  void KeywordVariationenClick();
  void KeywordLoeschenClick();
  // The pop-up menu's enabling, run each time it opens.
  void KeywordListPopupMenuPopup();
  // Ctrl+Alt+G from the first keyword, Ctrl+Alt+Shift+G from the selected one.
  void BrowseAllKeywords(bool fromSelected);

  // The resize rule: the tree side takes its share of the page's width.
  void ApplyResizeRule();
  // The splitter moved: the columns follow and the tree's label moves with it.
  void SplitterMoved();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPopupMenu();
  // Ctrl+Alt+G and Ctrl+Alt+Shift+G anywhere in the window; true when consumed.
  bool BrowseAllKey(QObject* watched, QEvent* event);
  // KeywordListChange: the tree follows the selection.
  void KeywordListChange();
  void TreeViewChange(int node);
  void UpdateCount();
  void OpenPlaceholderEditor();
  void OpenPlaceholderCheck();

  DesktopSession& session_;
  Frontend& ui_;
  KeywordList& keywords_;
  QLabel* countLabel_;
  QLabel* treeLabel_;
  TKvListViewEx* list_;
  TPageTreeWidget* tree_;
  QSplitter* splitter_;
  QPushButton* loeschen_;
  QMenu* popup_;
  KeywordListMirror* mirror_;
  QPointer<TAddKeywordsForm> addForm_;
  QPointer<TKeywordVariationsForm> variationsForm_;
  std::string shownProject_;
  int acceptedTreeWidth_ = 0;
};

}  // namespace pelmora
