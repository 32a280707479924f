#pragma once

#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPixmap>

namespace veltrano::shell {

// A picture with a border, drawn round a rectangle as qDrawBorderPixmap draws it: the
// corners as they are, the sides stretched along their length, the middle both ways.
// Where the middle is one colour throughout, any stretch of it is that colour, so it is
// repeated instead: the same pixels for a small part of the work. Everything is painted
// a few rows at a time (banded_painting.h).
class BorderPicture final {
 public:
  BorderPicture() = default;
  BorderPicture(const QImage& picture, QMargins border);

  bool isNull() const { return picture_.isNull(); }
  void Draw(QPainter* painter, const QRect& target) const;

 private:
  QPixmap picture_;
  QMargins border_;
  // The middle of the picture where it is one colour, null where it is not.
  QPixmap middle_;
};

}  // namespace veltrano::shell
