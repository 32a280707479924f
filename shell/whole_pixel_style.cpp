#include "shell/whole_pixel_style.h"

#include <QPainter>
#include <cmath>

namespace veltrano::shell {

template <typename Draw>
void WholePixelStyle::OnWholePixels(QPainter* painter, Shapes shapes, Draw draw) const {
  const QTransform toDevice = painter->deviceTransform();
  if (moved_ || toDevice.type() > QTransform::TxScale ||
      toDevice.m11() == std::floor(toDevice.m11())) {
    draw();
    return;
  }
  // Lines: a line at logical x is set into device pixel floor(x * ratio + origin + 0.5),
  // the pixel the toolkit's rounding gives the logical pixel. Other shapes: the origin on
  // the whole pixel the clip begins with.
  const QPointF shift =
      shapes == Shapes::LinesOnly
          ? QPointF(0.5, 0.5)
          : QPointF(qRound(toDevice.dx()) - toDevice.dx(), qRound(toDevice.dy()) - toDevice.dy());
  painter->save();
  painter->translate(shift.x() / toDevice.m11(), shift.y() / toDevice.m22());
  moved_ = true;
  draw();
  moved_ = false;
  painter->restore();
}

// Frames of plain one-pixel lines: those of edit boxes, lists and other scroll areas.
void WholePixelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
  OnWholePixels(painter, element == PE_Frame ? Shapes::LinesOnly : Shapes::Any,
                [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void WholePixelStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  OnWholePixels(painter, element == CE_ShapedFrame ? Shapes::LinesOnly : Shapes::Any,
                [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void WholePixelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  OnWholePixels(painter, Shapes::Any,
                [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}

}  // namespace veltrano::shell
