#pragma once

// Ends the program once a window has painted itself for the first time: what the
// start-up benchmark measures is the time to the first shown window.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

class QuitAfterFirstPaint final : public QObject {
 public:
  explicit QuitAfterFirstPaint(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QCoreApplication::exit(0);
    return false;
  }
};
