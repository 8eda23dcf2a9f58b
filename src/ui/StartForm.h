#pragma once
// The splash window shown during start-up.

#include <QFrame>

namespace pelmora {

class TStartForm : public QFrame {
  Q_OBJECT
 public:
  TStartForm();
};

}  // namespace pelmora
