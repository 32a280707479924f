#include "shell/border_picture.h"

#include <qdrawutil.h>

#include <algorithm>

#include "shell/banded_painting.h"

namespace veltrano::shell {
namespace {

bool IsOneColour(const QImage& image, const QRect& part) {
  if (part.isEmpty()) return false;
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb colour = pixels.pixel(part.topLeft());
  for (int y = part.top(); y <= part.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    if (!std::all_of(row + part.left(), row + part.right() + 1,
                     [colour](QRgb pixel) { return pixel == colour; }))
      return false;
  }
  return true;
}

}  // namespace

BorderPicture::BorderPicture(const QImage& picture, QMargins border)
    : picture_(QPixmap::fromImage(picture)), border_(border) {
  const QRect middle = picture.rect().marginsRemoved(border);
  if (IsOneColour(picture, middle)) middle_ = picture_.copy(middle);
}

void BorderPicture::Draw(QPainter* painter, const QRect& target) const {
  const QRect middle = target.marginsRemoved(border_);
  if (middle_.isNull() || middle.isEmpty()) {
    PaintInBands(painter, target, [&] { qDrawBorderPixmap(painter, target, border_, picture_); });
    return;
  }
  // Each side is one piece a row; the middle may be cut by the opaque controls inside.
  const QRegion sides = QRegion(target).subtracted(middle);
  ForEachBand(target, RowsPerBand(1), [&](const QRect& band) {
    painter->save();
    painter->setClipRegion(sides.intersected(band), Qt::IntersectClip);
    qDrawBorderPixmap(painter, target, border_, picture_);
    painter->restore();
  });
  ForEachBand(middle, RowsPerBand(3), [&](const QRect& band) {
    painter->drawTiledPixmap(band, middle_,
                             QPoint(0, (band.top() - middle.top()) % middle_.height()));
  });
}

}  // namespace veltrano::shell
