#include "shell/window_handlers.h"

#include <QEvent>

namespace veltrano::shell {

// Lives as a child of its window, where it is found by its type: counts the window's
// running handlers and frees the window when it has been closed and the count is back
// at zero.
class WindowLife final : public QObject {
  Q_OBJECT

 public:
  explicit WindowLife(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  static WindowLife* Of(const QObject* part) {
    while (part != nullptr && !part->isWidgetType()) part = part->parent();
    if (part == nullptr) return nullptr;
    return static_cast<const QWidget*>(part)->window()->findChild<WindowLife*>(
        QString(), Qt::FindDirectChildrenOnly);
  }

  // Neither window refuses to close, so the close event means the window goes.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      closed_ = true;
      FreeWhenIdle();
    }
    return false;
  }

  bool closed() const { return closed_; }
  void HandlerStarted() { ++running_; }
  void HandlerEnded() {
    --running_;
    FreeWhenIdle();
  }

 private:
  // Later, not now: the toolkit still finishes the event that closed the window or ran
  // the handler.
  void FreeWhenIdle() {
    if (!closed_ || running_ > 0 || freeing_) return;
    freeing_ = true;
    window_->deleteLater();
  }

  QWidget* window_;
  int running_ = 0;
  bool closed_ = false;
  bool freeing_ = false;
};

void FreeWhenClosed(QWidget* window) {
  new WindowLife(window);
}

bool IsClosed(const QWidget* window) {
  const WindowLife* life = WindowLife::Of(window);
  return life != nullptr && life->closed();
}

bool ShowAgain(QWidget* window) {
  if (window == nullptr || IsClosed(window)) return false;
  if (window->isMinimized()) window->showNormal();
  if (window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
  return true;
}

RunningHandler::RunningHandler(const QObject* part) : life_(WindowLife::Of(part)) {
  if (life_) life_->HandlerStarted();
}

RunningHandler::~RunningHandler() {
  if (life_) life_->HandlerEnded();
}

}  // namespace veltrano::shell

#include "window_handlers.moc"
