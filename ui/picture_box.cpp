#include "ui/picture_box.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <new>

#include "decoders/complete_picture.h"
#include "decoders/picture_format.h"
#include "ui/device_pixels.h"
#include "ui/picture_decoding.h"

namespace veltrano::ui {
namespace {

QImage DrawnAt(std::span<const DrawnPicture> sizes, QSize device) {
  const DrawnPicture& drawn = SmallestCovering(sizes, device.width(), device.height());
  std::optional<QImage> image = DecodeStillPicture(drawn.png);
  if (!image) return {};
  // A box that lies across device pixels at a fractional ratio covers one pixel less
  // than drawn where its edges round inwards: it shows the drawing without the last one.
  const QSize over = image->size() - device;
  if (over.width() >= 0 && over.width() <= 1 && over.height() >= 0 && over.height() <= 1)
    return std::move(*image);
  return image->scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

PictureBox::PictureBox(const QColor& background, QWidget* parent)
    : QWidget(parent), background_(background) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void PictureBox::SetPictureBytes(std::string_view bytes) {
  DropPicture();
  if (decoders::SniffPictureFormat(bytes) == decoders::PictureFormat::Gif) {
    try {
      if (!decoders::IsCompleteGif(bytes) || !ShowGif(bytes)) DropPicture();
    } catch (const std::bad_alloc&) {
      DropPicture();  // an animation the memory does not suffice for shows nothing
    }
  } else if (std::optional<QImage> image = DecodeStillPicture(bytes, SharpestDeviceSize())) {
    still_ = std::move(*image);
  }
  update();
}

void PictureBox::SetDrawnPicture(std::span<const DrawnPicture> sizes) {
  DropPicture();
  drawn_ = sizes;
  update();
}

bool PictureBox::ShowGif(std::string_view bytes) {
  // Every frame is read at the size of the whole animation.
  BoundToolkitReaders();
  movieBytes_ = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  movieSource_ = std::make_unique<QBuffer>(&movieBytes_);
  movieSource_->open(QIODevice::ReadOnly);
  movie_ = std::make_unique<QMovie>(movieSource_.get(), "gif");
  movie_->setCacheMode(QMovie::CacheNone);
  if (!movie_->isValid()) return false;
  if (movie_->frameCount() == 1) {
    movie_->jumpToFrame(0);
    still_ = movie_->currentImage();
    DropMovie();
    return !still_.isNull();
  }
  // Starting reads the first frame, so the animation begins with it.
  movie_->start();
  if (movie_->currentImage().isNull()) return false;
  connect(movie_.get(), &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
  return true;
}

void PictureBox::DropMovie() {
  movie_.reset();
  movieSource_.reset();
  movieBytes_ = QByteArray();
}

void PictureBox::DropPicture() {
  DropMovie();
  still_ = QImage();
  drawn_ = {};
  shown_ = QImage();
  shownAt_ = QSize();
}

bool PictureBox::HasPicture() const {
  return !drawn_.empty() || !CurrentFrame().isNull();
}

QImage PictureBox::CurrentFrame() const {
  return movie_ ? movie_->currentImage() : still_;
}

QSize PictureBox::SharpestDeviceSize() const {
  const qreal ratio = qGuiApp->devicePixelRatio();  // the highest of any screen
  return QSize(static_cast<int>(std::ceil(width() * ratio)),
               static_cast<int>(std::ceil(height() * ratio)));
}

const QImage& PictureBox::ShownAt(QSize device) {
  if (!drawn_.empty()) {
    if (shownAt_ != device) shown_ = DrawnAt(drawn_, device);
  } else {
    const QImage frame = CurrentFrame();
    if (frame.isNull()) {
      shown_ = QImage();
    } else if (shownAt_ != device || shownFrom_ != frame.cacheKey()) {
      shown_ = frame.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      shownFrom_ = frame.cacheKey();
    }
  }
  shownAt_ = device;
  return shown_;
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  const QRect device = DevicePixels(painter, rect());
  const QImage& shown = ShownAt(device.size());
  if (!shown.isNull()) DrawOnDevicePixels(painter, device.topLeft(), shown);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed();
}

}  // namespace veltrano::ui
