#include "shell/program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include "ui/picture_decoding.h"
#include "ui/pictures/program_pictures.h"

namespace veltrano::shell {
namespace {

// Gives the platform the money bag drawn for each size it asks for: the title bar's and
// the task bar's at the display's scale, a task switcher's large one. It names the sizes
// drawn, which X11 hands its window managers all at once, each times the display's ratio:
// a size between two drawings is shrunk from the larger, one past the largest gets the
// largest as it is, never enlarged.
class DrawnIconEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), drawn);
  }

  // `size` in device pixels: QIcon passes it so, the ratio multiplied in.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const ui::DrawnPicture& drawn =
        ui::SmallestCovering(ui::ProgramIcons(), size.width(), size.height());
    const std::optional<QImage> image = ui::DecodeStillPicture(drawn.png);
    if (!image) return {};
    const bool larger = image->width() > size.width() || image->height() > size.height();
    return QPixmap::fromImage(
        larger ? image->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : *image);
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const ui::DrawnPicture& drawn : ui::ProgramIcons())
      sizes << QSize(drawn.width, drawn.height);
    return sizes;
  }

  QIconEngine* clone() const override { return new DrawnIconEngine; }
  bool isNull() override { return false; }
};

}  // namespace

QIcon ProgramIcon() {
  return QIcon(new DrawnIconEngine);
}

}  // namespace veltrano::shell
