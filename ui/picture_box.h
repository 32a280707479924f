#pragma once

// A picture box: shows a picture stretched to fill the whole box (proportions not
// kept) on a background of its own, or the background alone. It plays an animated
// GIF from its own copy of the bytes; of any other picture it keeps the image alone.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMovie>
#include <QWidget>
#include <memory>
#include <string_view>

namespace veltrano::ui {

class PictureBox final : public QWidget {
  Q_OBJECT

 public:
  PictureBox(const QColor& background, QWidget* parent);

  // Drops the current picture and shows the one these bytes hold, if any: fewer than
  // 8 bytes, an unknown format, a picture that fails to decode or one larger than the
  // decoders' caps show nothing.
  void SetPictureBytes(std::string_view bytes);

  bool HasPicture() const;
  // The frame shown now, at the picture's own size or, for a JPEG, at the smallest
  // eighth of it that still covers the box; null without a picture.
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

  QColor background_;
  QImage still_;
  // An animation reads its frames from our own copy of the bytes while it plays.
  QByteArray movieBytes_;
  std::unique_ptr<QBuffer> movieSource_;
  std::unique_ptr<QMovie> movie_;
  // The frame shrunk or stretched to the box, made again only when frame or size change.
  mutable QImage scaled_;
  mutable qint64 scaledFrom_ = 0;
};

}  // namespace veltrano::ui
