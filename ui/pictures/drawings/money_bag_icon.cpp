#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "ui/pictures/drawings/drawings.h"

namespace veltrano::pictures {
namespace {

const QColor kOutline(0, 0, 0);
const QColor kClothLight(246, 214, 136);
const QColor kClothDark(196, 139, 48);
const QColor kTie(128, 78, 30);
const QColor kDollar(24, 102, 44);
constexpr double kOutlineWidth = 2.6;

QPainterPath BagBody() {
  QPainterPath body;
  body.moveTo(29, 26);
  body.cubicTo(15, 33, 6, 46, 7, 56);
  body.cubicTo(8, 65, 19, 69, 36, 69);
  body.cubicTo(53, 69, 64, 65, 65, 56);
  body.cubicTo(66, 46, 57, 33, 43, 26);
  body.closeSubpath();
  return body;
}

// The cloth gathered above the tie, in three lobes.
QPainterPath BagTop() {
  QPainterPath top;
  top.moveTo(30, 24);
  top.cubicTo(26, 19, 21, 13, 18, 6);
  top.cubicTo(23, 9, 27, 9, 30, 8);
  top.cubicTo(32, 4, 40, 4, 42, 8);
  top.cubicTo(45, 9, 49, 9, 54, 6);
  top.cubicTo(51, 13, 46, 19, 42, 24);
  top.closeSubpath();
  return top;
}

QPainterPath DollarS() {
  QPainterPath s;
  s.moveTo(43.5, 43);
  s.cubicTo(42, 39.5, 39.5, 38.5, 36, 38.5);
  s.cubicTo(31, 38.5, 29, 41, 29, 43.5);
  s.cubicTo(29, 47, 32.5, 48, 36, 49);
  s.cubicTo(39.5, 50, 43.5, 51.5, 43.5, 55);
  s.cubicTo(43.5, 58, 40.5, 60.5, 36, 60.5);
  s.cubicTo(32, 60.5, 29.5, 58.5, 28.5, 56);
  return s;
}

void FillAndOutline(QPainter& painter, const QPainterPath& shape, const QBrush& fill) {
  painter.setPen(QPen(kOutline, kOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(fill);
  painter.drawPath(shape);
}

}  // namespace

QImage DrawMoneyBagIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The bag is drawn on a 72-pixel grid; other sizes scale the strokes, not the picture.
  painter.scale(size / 72.0, size / 72.0);

  QRadialGradient cloth(QPointF(27, 42), 34, QPointF(24, 38));
  cloth.setColorAt(0, kClothLight);
  cloth.setColorAt(1, kClothDark);
  FillAndOutline(painter, BagBody(), cloth);
  FillAndOutline(painter, BagTop(), cloth);
  QPainterPath tie;
  tie.addRoundedRect(QRectF(25.5, 21, 21, 7), 3, 3);
  FillAndOutline(painter, tie, kTie);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kDollar, 3, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(36, 34.5), QPointF(36, 64.5));
  painter.setPen(QPen(kDollar, 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(DollarS());
  return image;
}

}  // namespace veltrano::pictures
