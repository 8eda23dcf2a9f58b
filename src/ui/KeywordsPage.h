#pragma once
// The page "Schlagwörter definieren" of the main window. For now it only
// holds its place; the keyword list and the page tree come later.

#include <QWidget>

namespace pelmora {

class TKeywordsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TKeywordsPage(QWidget* parent = nullptr);
};

}  // namespace pelmora
