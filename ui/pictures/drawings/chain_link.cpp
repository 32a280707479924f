#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include "ui/pictures/drawings/drawings.h"

namespace veltrano::pictures {
namespace {

// Drawn on a grid of 1024 x 1024 stretched over the picture, along the x axis around the
// centre, then turned to lie from lower left to upper right.
constexpr double kGrid = 1024;
constexpr double kLinkLength = 470;  // of a link's middle line
constexpr double kLinkWidth = 230;
constexpr double kMetal = 88;    // thickness of the wire
constexpr double kOffset = 150;  // of each link's centre from the middle

QPainterPath Link(double centreX) {
  QPainterPath middleLine;
  middleLine.addRoundedRect(
      QRectF(centreX - kLinkLength / 2, -kLinkWidth / 2, kLinkLength, kLinkWidth), kLinkWidth / 2,
      kLinkWidth / 2);
  QPainterPathStroker stroker;
  stroker.setWidth(kMetal);
  return stroker.createStroke(middleLine).simplified();
}

void DrawLink(QPainter& painter, const QPainterPath& link) {
  QLinearGradient blue(0, -kLinkWidth, 0, kLinkWidth);
  blue.setColorAt(0, QColor(178, 222, 250));
  blue.setColorAt(1, QColor(104, 180, 236));
  painter.fillPath(link, blue);
  // The outline is a shape of its own: a pen this thin after shrinking to a few pixels
  // is drawn as a hairline of the wrong weight and hue.
  QPainterPathStroker outline;
  outline.setWidth(14);
  outline.setCapStyle(Qt::RoundCap);
  outline.setJoinStyle(Qt::RoundJoin);
  painter.fillPath(outline.createStroke(link), QColor(44, 124, 200));
}

}  // namespace

QImage DrawChainLink(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size.width() / kGrid, size.height() / kGrid);
  painter.translate(kGrid / 2, kGrid / 2);
  painter.rotate(-45);

  const QPainterPath left = Link(-kOffset);
  const QPainterPath right = Link(kOffset);
  DrawLink(painter, left);
  DrawLink(painter, right);
  // The left link passes over the right one at the upper crossing, under it at the lower.
  painter.setClipRect(QRectF(-kGrid / 2, -kGrid / 2, kGrid, kGrid / 2));
  DrawLink(painter, left);
  return image;
}

}  // namespace veltrano::pictures
