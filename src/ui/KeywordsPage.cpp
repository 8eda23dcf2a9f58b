#include "ui/KeywordsPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pelmora {

TKeywordsPage::TKeywordsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheet_Keywords"));
  auto* layout = new QVBoxLayout(this);
  auto* placeholder = new QLabel(QStringLiteral("Die Schlagwortliste folgt in einer späteren Version."), this);
  placeholder->setObjectName(QStringLiteral("KeywordsPlaceholder"));
  placeholder->setAlignment(Qt::AlignCenter);
  placeholder->setWordWrap(true);
  layout->addWidget(placeholder);
}

}  // namespace pelmora
