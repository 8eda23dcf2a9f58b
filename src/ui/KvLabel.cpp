/*
 * Passes enter and leave to the QLabel base first, then emits mouseEntered or mouseLeft.
 */
#include "ui/KvLabel.h"

namespace pelmora {

void TKvLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  emit mouseEntered();
}

void TKvLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  emit mouseLeft();
}

}  // namespace pelmora
