#include "shell/program_style.h"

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

bool IsFusion(const QStyle* style) {
  return style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

QImage DecodedFusionFrame() {
  QFile file(QString::fromLatin1(kFusionFramePicture));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return ui::DecodeStillPicture(std::string_view(bytes.constData(), std::size_t(bytes.size())))
      .value_or(QImage());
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

ProgramStyle::ProgramStyle() {
  if (!IsFusion(baseStyle())) return;
  const QImage frame = DecodedFusionFrame();
  if (!frame.isNull()) fusionFrame_ = BorderPicture(frame, kFusionFrameBorder);
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
    return QIcon(new DeferredStandardIcon(baseStyle(), icon));
  return QProxyStyle::standardIcon(icon, option, widget);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameGroupBox || fusionFrame_.isNull()) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Fusion leaves out the title's height only where there is a title or a check box.
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  const int titleHeight = box && !box->isCheckable() && box->title().isEmpty()
                              ? 0
                              : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                         option->fontMetrics.height());
  fusionFrame_.Draw(painter, option->rect.adjusted(0, titleHeight + kFusionFrameDrop, 0, 0));
}

void UseProgramStyle() {
  QApplication::setStyle(new ProgramStyle);
}

}  // namespace veltrano::shell
