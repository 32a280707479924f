#include "shell/program_style.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <algorithm>

#include "ui/picture_decoding.h"

namespace veltrano::shell {
namespace {

// Fusion's group box frame: this picture's border of six pixels, stretched round the box
// below its title, three pixels lower than the title's height.
constexpr auto kFusionFramePicture =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr QMargins kFusionFrameBorder(6, 6, 6, 6);
constexpr int kFusionFrameDrop = 3;

// The raster engine hands a fill of 96 spans or more, a span being one row's piece of the
// painted area, to its thread pool and waits for it: on a busy machine that wait is
// longer than the fill. Tall controls are painted in bands of rows instead, each band a
// separate fill on the painting thread; a control cut by the opaque controls inside it
// into up to three pieces a row stays below 96 spans in a band of 31 rows.
constexpr int kBandRows = 31;

template <typename Draw>
void PaintInBands(QPainter* painter, const QRect& area, Draw draw) {
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    painter->save();
    painter->setClipRect(QRect(area.left(), top, area.width(), kBandRows), Qt::IntersectClip);
    draw();
    painter->restore();
  }
}

// Clipping cannot cut what sets a clip of its own, as Fusion's scroll bar does; it paints
// every pixel of the bar opaque, though, so a band painted into an image of its own and
// copied in is the same as the band painted in place. Only where the copy is plain: no
// transparency, no other composition, nothing but a shift.
bool CopiesPlainly(const QPainter* painter) {
  return painter->opacity() == 1.0 &&
         painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter->deviceTransform().type() <= QTransform::TxTranslate;
}

template <typename Draw>
void PaintInBandImages(QPainter* painter, const QRect& area, Draw draw) {
  QImage band(area.width(), kBandRows, QImage::Format_ARGB32_Premultiplied);
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    band.fill(Qt::transparent);
    QPainter bandPainter(&band);
    bandPainter.setRenderHints(painter->renderHints());
    bandPainter.translate(-area.left(), -top);
    draw(&bandPainter);
    bandPainter.end();
    const int rows = std::min(kBandRows, area.bottom() + 1 - top);
    painter->drawImage(QPoint(area.left(), top), band, QRect(0, 0, area.width(), rows));
  }
}

bool IsFusion(const QStyle* style) {
  return style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

QPixmap DecodedFusionFrame() {
  QFile file(QString::fromLatin1(kFusionFramePicture));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const std::optional<QImage> image =
      ui::DecodeStillPicture(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  return image ? QPixmap::fromImage(*image) : QPixmap();
}

// An icon the style makes the first time anything asks about it.
class DeferredStandardIcon final : public QIconEngine {
 public:
  DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which)
      : style_(style), which_(which) {}

  QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }
  QString key() const override { return QStringLiteral("DeferredStandardIcon"); }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }

 private:
  const QIcon& Icon() {
    if (!made_ && style_) icon_ = style_->standardIcon(which_);
    made_ = true;
    return icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  bool made_ = false;
  QIcon icon_;
};

}  // namespace

ProgramStyle::ProgramStyle() : fusion_(IsFusion(baseStyle())) {
  if (fusion_) fusionGroupBoxFrame_ = DecodedFusionFrame();
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
    return QIcon(new DeferredStandardIcon(baseStyle(), icon));
  return QProxyStyle::standardIcon(icon, option, widget);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameGroupBox || fusionGroupBoxFrame_.isNull()) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Fusion leaves out the title's height only where there is a title or a check box.
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  const int titleHeight = box && !box->isCheckable() && box->title().isEmpty()
                              ? 0
                              : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                         option->fontMetrics.height());
  const QRect frame = option->rect.adjusted(0, titleHeight + kFusionFrameDrop, 0, 0);
  PaintInBands(painter, frame, [&] {
    qDrawBorderPixmap(painter, frame, kFusionFrameBorder, fusionGroupBoxFrame_);
  });
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (control != CC_ScrollBar || !fusion_ || !CopiesPlainly(painter) ||
      styleHint(SH_ScrollBar_Transient, option, widget)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  PaintInBandImages(painter, option->rect, [&](QPainter* band) {
    QProxyStyle::drawComplexControl(control, option, band, widget);
  });
}

void UseProgramStyle() {
  QApplication::setStyle(new ProgramStyle);
}

}  // namespace veltrano::shell
