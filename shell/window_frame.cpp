#include "shell/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include "shell/program_icon.h"
#include "shell/window_handlers.h"

namespace veltrano::shell {
namespace {

// The platform tells the size of its frame only once the window is on screen; the
// client area follows whenever that size changes, so the outer size stays as asked.
class OuterSizeKeeper final : public QObject {
 public:
  OuterSizeKeeper(QWidget* window, QSize outerSize)
      : QObject(window), window_(window), outerSize_(outerSize) {
    window->installEventFilter(this);
    Apply();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) Apply();
    return false;
  }

 private:
  void Apply() {
    const QMargins frame =
        window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
    if (applied_ && frame == frame_) return;
    applied_ = true;
    frame_ = frame;
    window_->setFixedSize(outerSize_.shrunkBy(frame));
  }

  QWidget* window_;
  QSize outerSize_;
  QMargins frame_;
  bool applied_ = false;
};

// The window's icon, decoded at every size that X11 hands its window managers at once,
// costs a good part of a first paint that does not need it: the window gets it as soon
// as it has painted itself.
class IconAfterFirstPaint final : public QObject {
 public:
  explicit IconAfterFirstPaint(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    window_->removeEventFilter(this);
    QTimer::singleShot(0, window_, [window = window_] { window->setWindowIcon(ProgramIcon()); });
    deleteLater();
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void SetUpFixedWindow(QWidget* window, const QString& title, QSize outerSize,
                      std::function<void()> escape) {
  FreeWhenClosed(window);
  window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint);
  window->setWindowTitle(title);
  new IconAfterFirstPaint(window);
  QPalette colours = window->palette();
  colours.setColor(QPalette::Window, Qt::white);
  window->setPalette(colours);
  window->setAutoFillBackground(true);

  new OuterSizeKeeper(window, outerSize);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window->move(screen.x() + (screen.width() - outerSize.width()) / 2,
               screen.y() + (screen.height() - outerSize.height()) / 2);

  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  if (escape) {
    QObject::connect(esc, &QShortcut::activated, window, std::move(escape));
  } else {
    QObject::connect(esc, &QShortcut::activated, window, &QWidget::close);
  }
}

}  // namespace veltrano::shell
