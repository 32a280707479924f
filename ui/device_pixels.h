#pragma once

// Painting on a screen's own pixels. At a device pixel ratio other than 1 a widget's
// painter scales what it draws; a picture drawn for the screen is set onto the device
// pixels the widget covers instead, pixel for pixel, so that it stays as sharp as at 1.

#include <QImage>
#include <QPainter>
#include <QRect>

namespace veltrano::ui {

// The device pixels that `logical`, in the painter's coordinates, covers: those the
// toolkit clips and fills it to, from its edges rounded to whole pixels. In device
// coordinates.
QRect DevicePixels(const QPainter& painter, const QRect& logical);

// Draws `image` unscaled with its top-left corner on device pixel `at`.
void DrawOnDevicePixels(QPainter& painter, QPoint at, const QImage& image);

}  // namespace veltrano::ui
