#include "ui/device_pixels.h"

namespace veltrano::ui {

QRect DevicePixels(const QPainter& painter, const QRect& logical) {
  const QTransform toDevice = painter.deviceTransform();
  const QPointF topLeft = toDevice.map(QPointF(logical.topLeft()));
  const QPointF end =
      toDevice.map(QPointF(logical.topLeft() + QPoint(logical.width(), logical.height())));
  return QRect(QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
               QPoint(qRound(end.x()) - 1, qRound(end.y()) - 1));
}

void DrawOnDevicePixels(QPainter& painter, QPoint at, const QImage& image) {
  painter.save();
  painter.resetTransform();
  const QTransform toDevice = painter.deviceTransform();
  // Undoes the scale, keeps the widget's place: one unit is one device pixel.
  painter.setWorldTransform(QTransform::fromScale(1 / toDevice.m11(), 1 / toDevice.m22()));
  painter.drawImage(QPointF(at.x() - toDevice.dx(), at.y() - toDevice.dy()), image);
  painter.restore();
}

}  // namespace veltrano::ui
