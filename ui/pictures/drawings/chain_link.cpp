#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include "ui/pictures/drawings/drawings.h"

namespace veltrano::pictures {
namespace {

// Drawn along the x axis around the origin, then turned to lie from lower left to upper right.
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
  painter.setBrush(blue);
  painter.setPen(QPen(QColor(44, 124, 200), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(link);
}

}  // namespace

QImage DrawChainLink() {
  QImage image(1024, 1024, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(512, 512);
  painter.rotate(-45);

  const QPainterPath left = Link(-kOffset);
  const QPainterPath right = Link(kOffset);
  DrawLink(painter, left);
  DrawLink(painter, right);
  // The left link passes over the right one at the upper crossing, under it at the lower.
  painter.setClipRect(QRectF(-512, -512, 1024, 512));
  DrawLink(painter, left);
  return image;
}

}  // namespace veltrano::pictures
