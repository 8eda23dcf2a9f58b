#include "ui/WindowFocus.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace pelmora {
namespace {

// The native window exists only from the first show on (and is made anew
// after a change of parent), so it is looked up on every show.
class FocusFollower : public QObject {
 public:
  FocusFollower(QWidget* window, std::function<void()> changed)
      : window_(window), changed_(std::move(changed)) {
    window_->installEventFilter(this);
    Attach();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      Attach();
      changed_();
    }
    return false;
  }

 private:
  void Attach() {
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || handle == attached_) return;
    attached_ = handle;
    connect(handle, &QWindow::focusObjectChanged, this, [this] { changed_(); });
  }

  QWidget* window_;
  std::function<void()> changed_;
  QPointer<QWindow> attached_;
};

}  // namespace

std::unique_ptr<QObject> FollowFocusInWindow(QWidget* window, std::function<void()> changed) {
  return std::make_unique<FocusFollower>(window, std::move(changed));
}

}  // namespace pelmora
