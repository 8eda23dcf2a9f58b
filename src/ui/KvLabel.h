#pragma once
// A label that reports the mouse entering and leaving it.

#include <QLabel>

namespace pelmora {

class TKvLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TKvLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {}

 signals:
  void mouseEntered();
  void mouseLeft();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace pelmora
