#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "ui/pictures/drawings/drawings.h"

namespace veltrano::pictures {
namespace {

// Drawn on a grid of 800 x 573 stretched over the picture.
constexpr QSizeF kGrid(800, 573);
const QPointF kCentre(400, 286.5);
constexpr double kRadius = 200;      // of the arrows' middle line
constexpr double kHalfBand = 34;     // half the thickness of an arrow's shaft
constexpr double kHalfHead = 74;     // half the width of an arrow's head
constexpr double kHeadDegrees = 22;  // length of the head along the circle

// Angles run clockwise on screen from three o'clock.
QPointF OnCircle(double radius, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return kCentre + QPointF(radius * std::cos(radians), radius * std::sin(radians));
}

void AddArc(QPolygonF& outline, double radius, double fromDegrees, double toDegrees) {
  const int steps = int(std::abs(toDegrees - fromDegrees)) * 2;
  for (int step = 0; step <= steps; ++step) {
    outline << OnCircle(radius, fromDegrees + (toDegrees - fromDegrees) * step / steps);
  }
}

// A curved arrow along the circle from its tail to the tip of its head, clockwise.
QPolygonF CurvedArrow(double tailDegrees, double tipDegrees) {
  const double headBase = tipDegrees - kHeadDegrees;
  QPolygonF outline;
  AddArc(outline, kRadius + kHalfBand, tailDegrees, headBase);
  outline << OnCircle(kRadius + kHalfHead, headBase) << OnCircle(kRadius, tipDegrees)
          << OnCircle(kRadius - kHalfHead, headBase);
  AddArc(outline, kRadius - kHalfBand, headBase, tailDegrees);
  return outline;
}

}  // namespace

QImage DrawRefreshArrows(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size.width() / kGrid.width(), size.height() / kGrid.height());

  QLinearGradient green(0, 40, 0, 533);
  green.setColorAt(0, QColor(118, 214, 96));
  green.setColorAt(1, QColor(28, 150, 58));
  painter.setBrush(green);
  painter.setPen(QPen(QColor(16, 98, 40), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolygon(CurvedArrow(195, 345));
  painter.drawPolygon(CurvedArrow(15, 165));
  return image;
}

}  // namespace veltrano::pictures
