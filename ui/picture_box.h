#pragma once

// A picture box: shows a picture stretched to fill the whole box (proportions not
// kept) on a background of its own, or the background alone. It plays an animated
// GIF from its own copy of the bytes; of any other picture it keeps the image alone.
// It paints on its screen's own pixels: a picture at the size of the device pixels the
// box covers, one of the program's own drawn for that size.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMovie>
#include <QWidget>
#include <memory>
#include <span>
#include <string_view>

#include "ui/pictures/program_pictures.h"

namespace veltrano::ui {

class PictureBox final : public QWidget {
  Q_OBJECT

 public:
  PictureBox(const QColor& background, QWidget* parent);

  // Drops the current picture and shows the one these bytes hold, if any: fewer than
  // 8 bytes, an unknown format, a picture that fails to decode or one larger than the
  // decoders' caps show nothing.
  void SetPictureBytes(std::string_view bytes);
  // Drops the current picture and shows the one of the program's own pictures drawn for
  // the box's size in device pixels, or the nearest larger shrunk to it.
  void SetDrawnPicture(std::span<const DrawnPicture> sizes);

  bool HasPicture() const;
  // The frame shown now, at the picture's own size or, for a JPEG, at the smallest
  // eighth of it that still covers the box on the sharpest screen; null without a picture.
  QImage CurrentFrame() const;

 signals:
  // The left mouse button went down over the box.
  void pressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Shows a GIF: one of a single frame as a still picture, an animation as a movie.
  bool ShowGif(std::string_view bytes);
  void DropMovie();
  void DropPicture();
  // The picture as shown at `device` pixels, made again only when it or the size change.
  const QImage& ShownAt(QSize device);
  // The box's size in device pixels, rounded up, on the screen of the highest ratio: a
  // picture decoded for it stays sharp when the window moves to that screen.
  QSize SharpestDeviceSize() const;

  QColor background_;
  QImage still_;
  // An animation reads its frames from our own copy of the bytes while it plays.
  QByteArray movieBytes_;
  std::unique_ptr<QBuffer> movieSource_;
  std::unique_ptr<QMovie> movie_;
  std::span<const DrawnPicture> drawn_;
  QImage shown_;
  QSize shownAt_;
  qint64 shownFrom_ = 0;
};

}  // namespace veltrano::ui
