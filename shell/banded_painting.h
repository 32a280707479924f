#pragma once

// The raster engine hands a fill of 96 spans or more, a span being one row's piece of the
// painted area, to its thread pool and waits for it: on a busy machine the wait is longer
// than the fill. What is painted here is painted in bands of fewer rows instead, each
// band a separate fill on the painting thread.

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace veltrano::shell {

constexpr int kSpansPerThreadedFill = 96;

// The rows a band may have where what is painted is cut into `pieces` a row, by the
// opaque controls inside a control or by a clip: up to three in the windows' group box.
constexpr int RowsPerBand(int pieces) {
  return (kSpansPerThreadedFill - 1) / pieces;
}

// `area` cut into bands of at most `rows` rows, top to bottom.
template <typename Visit>
void ForEachBand(const QRect& area, int rows, Visit visit) {
  for (int top = area.top(); top <= area.bottom(); top += rows)
    visit(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)));
}

// Paints with `draw` once for each band of `area`, clipped to it.
template <typename Draw>
void PaintInBands(QPainter* painter, const QRect& area, Draw draw) {
  ForEachBand(area, RowsPerBand(3), [&](const QRect& band) {
    painter->save();
    painter->setClipRect(band, Qt::IntersectClip);
    draw();
    painter->restore();
  });
}

// Whether an image painted apart and copied in through `painter` lands as painted: no
// transparency, no other composition, nothing but a shift.
bool CopiesPlainly(const QPainter* painter);

// Paints with `draw`, given a painter shifted to each band of `area` in turn, into an
// image of the band, and copies each band in. That is the same as painting in place where clipping cannot cut
// what `draw` paints, as when it sets clips of its own, only if `draw` paints every pixel
// of `area` opaque and CopiesPlainly(painter).
template <typename Draw>
void PaintInBandImages(QPainter* painter, const QRect& area, Draw draw) {
  QImage image(area.width(), RowsPerBand(1), QImage::Format_ARGB32_Premultiplied);
  ForEachBand(area, RowsPerBand(1), [&](const QRect& band) {
    image.fill(Qt::transparent);
    QPainter bandPainter(&image);
    bandPainter.setRenderHints(painter->renderHints());
    bandPainter.translate(-band.topLeft());
    draw(&bandPainter);
    bandPainter.end();
    painter->drawImage(band.topLeft(), image, QRect(QPoint(0, 0), band.size()));
  });
}

}  // namespace veltrano::shell
