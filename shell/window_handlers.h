#pragma once

// Both windows are freed when they are closed, but never under a handler of their own.
// A handler lets waiting events run while it lists the product folders or loads an item
// page, and Esc or the close button may close its window right then: the window hides at
// once, its handler runs to its end on the live window, and the window is freed after
// its last running handler is done.

#include <QEventLoopLocker>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace veltrano::shell {

class WindowLife;

// Frees `window` once it is closed and none of its handlers runs; it takes the place of
// Qt::WA_DeleteOnClose, which frees a window closed inside a handler under that handler.
void FreeWhenClosed(QWidget* window);

// Whether `window` was closed: it may still be finishing a handler before it is freed.
bool IsClosed(const QWidget* window);

// When `window` is there and not closed: restores it or brings it to the front as it is
// (one that is not shown yet is still being made and shows when done), and true.
bool ShowAgain(QWidget* window);

// While it lives, a handler of the window that `part` belongs to is running: the window
// is not freed, and the program does not end when its last window closes meanwhile (a
// window the handler opens may still come), but once the handler is done.
class RunningHandler final {
 public:
  explicit RunningHandler(const QObject* part);
  ~RunningHandler();
  RunningHandler(const RunningHandler&) = delete;
  RunningHandler& operator=(const RunningHandler&) = delete;

 private:
  QPointer<WindowLife> life_;
  QEventLoopLocker programGoesOn_;
};

// Every handler of a window is connected this way: `handler` runs as a handler of the
// window that `receiver` belongs to.
template <typename Sender, typename Signal, typename Receiver>
void ConnectHandler(Sender* sender, Signal signal, Receiver* receiver,
                    void (Receiver::*handler)()) {
  QObject::connect(sender, signal, receiver, [receiver, handler] {
    const RunningHandler running(receiver);
    (receiver->*handler)();
  });
}

}  // namespace veltrano::shell
