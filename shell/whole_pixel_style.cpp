#include "shell/whole_pixel_style.h"

#include <QPainter>
#include <QStyleOption>
#include <cmath>
#include <optional>

namespace veltrano::shell {
namespace {

enum class LineGrid { Logical, Device, SystemTheme };

// How `style` sets its lines (see the header). The Vista style draws through the system's
// visual style, which every Windows since 8 and wine keep on.
LineGrid LineGridOf(const QStyle& style) {
  if (style.inherits("QWindowsVistaStyle")) return LineGrid::SystemTheme;
  if (style.inherits("QWindowsStyle")) return LineGrid::Device;
  return LineGrid::Logical;
}

// The device transform under which the toolkit's device-pixel helpers draw `rect`, placed
// by `toDevice`, onto the device pixels it covers. A helper draws an axis of it from
// round(ratio * start), round(ratio * length) pixels long, one pixel a line, which may be
// one more or less than the pixels from its rounded start to its rounded end: the middle
// of its first and last pixel go onto the middle of those pixels' first and last, and the
// ones between are stretched by a pixel at most. Lines stay off the pixels' edges, where
// they could fall either way.
std::optional<QTransform> OntoCoveredPixels(const QTransform& toDevice, qreal ratio,
                                            const QRect& rect) {
  struct Axis {
    qreal origin, scale;
  };
  // The pixel an edge rounds to. A part's transform is found through inverted ones, whose
  // last bits are off; at 1.5 every other edge lies halfway, and would round either way.
  const auto edge = [](qreal device) { return qRound(std::round(device * 4096) / 4096); };
  const auto onto = [ratio, &edge](qreal origin, qreal scale, int start, int length) {
    const int drawnStart = qRound(ratio * start);
    const int drawn = qRound(ratio * length);
    const int first = edge(origin + scale * start);
    const int covered = edge(origin + scale * (start + length)) - first;
    const qreal stretch = drawn > 1 ? qreal(covered - 1) / (drawn - 1) : 1;
    return Axis{first + 0.5 - (drawnStart + 0.5) * stretch, ratio * stretch};
  };
  if (toDevice.type() > QTransform::TxScale || ratio == std::floor(ratio) ||
      qRound(ratio * rect.width()) <= 0 || qRound(ratio * rect.height()) <= 0)
    return std::nullopt;
  const Axis x = onto(toDevice.dx(), toDevice.m11(), rect.x(), rect.width());
  const Axis y = onto(toDevice.dy(), toDevice.m22(), rect.y(), rect.height());
  return QTransform(x.scale, 0, 0, y.scale, x.origin, y.origin);
}

}  // namespace

template <typename Draw>
void WholePixelStyle::OnWholePixels(QPainter* painter, const QStyleOption* option, Shapes shapes,
                                    Draw draw) const {
  const QTransform toDevice = painter->deviceTransform();
  switch (LineGridOf(*baseStyle())) {
    case LineGrid::SystemTheme:
      draw();
      return;
    case LineGrid::Device: {
      // Each part is placed from where the style put it, before any part around it was
      // moved: `unmapped_` undoes those moves.
      const QTransform placed = toDevice * unmapped_;
      const std::optional<QTransform> onCovered =
          option ? OntoCoveredPixels(placed, painter->device()->devicePixelRatio(), option->rect)
                 : std::nullopt;
      if (!onCovered) {
        draw();
        return;
      }
      const QTransform outer = unmapped_;
      painter->save();
      painter->setWorldTransform(*onCovered * toDevice.inverted(), true);
      unmapped_ = onCovered->inverted() * placed;
      draw();
      unmapped_ = outer;
      painter->restore();
      return;
    }
    case LineGrid::Logical:
      break;
  }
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
  OnWholePixels(painter, option, element == PE_Frame ? Shapes::LinesOnly : Shapes::Any,
                [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void WholePixelStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  OnWholePixels(painter, option, element == CE_ShapedFrame ? Shapes::LinesOnly : Shapes::Any,
                [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void WholePixelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  OnWholePixels(painter, option, Shapes::Any,
                [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}

}  // namespace veltrano::shell
