// The baseline: the smallest Qt window program, built the same way.

#include <QApplication>
#include <QWidget>

#include "bench/first_paint.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  auto* window = new QWidget;
  window->resize(1050, 679);
  new QuitAfterFirstPaint(window);
  window->show();
  return QApplication::exec();
}
