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

}  // namespace veltrano::shell
