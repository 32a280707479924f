#include "ui/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <new>

#include "decoders/complete_picture.h"
#include "decoders/picture_format.h"
#include "ui/picture_decoding.h"

namespace veltrano::ui {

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
  } else if (std::optional<QImage> image = DecodeStillPicture(bytes, size())) {
    still_ = std::move(*image);
  }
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
  scaled_ = QImage();
}

bool PictureBox::HasPicture() const {
  return !CurrentFrame().isNull();
}

QImage PictureBox::CurrentFrame() const {
  return movie_ ? movie_->currentImage() : still_;
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  const QImage frame = CurrentFrame();
  if (frame.isNull()) return;
  if (scaled_.size() != size() || scaledFrom_ != frame.cacheKey()) {
    scaled_ = frame.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledFrom_ = frame.cacheKey();
  }
  painter.drawImage(0, 0, scaled_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed();
}

}  // namespace veltrano::ui
