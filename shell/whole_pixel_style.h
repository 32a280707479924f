#pragma once

#include <QProxyStyle>
#include <QTransform>

namespace veltrano::shell {

// The platform's own style, drawing every control whole at a fractional device pixel
// ratio (1.25, 1.5). There a control's edge falls inside a device pixel; the toolkit
// clips and fills the control from the pixel its edge rounds to, while the style sets
// its lines by rules of its own, so that a line is lost past the clip, or hidden under a
// child such as an edit box's viewport. Styles set lines in one of three ways:
// - in logical pixels (Fusion): one-pixel lines go into the pixel that holds them. The
//   style draws a control from the whole pixel its clip begins with, and a frame of lines
//   half a pixel on, where each line meets the pixel its logical pixel begins with.
// - on device pixels, with the toolkit's helpers for shaded frames and bevels (the
//   Windows style): each rounds a part's position and size apart, from the painter's
//   origin, so that the part may reach one pixel past the pixels it covers. The style
//   draws each part onto exactly the pixels it covers.
// - through the system's visual style (the Windows Vista style): the part's pixels are
//   rounded from its place on the screen already; the style leaves it as it is.
// Whole ratios draw as they always did.
class WholePixelStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

 private:
  enum class Shapes { Any, LinesOnly };
  // Runs `draw`, which draws `option`'s rectangle, moved as above. In logical pixels, what
  // it draws of its parts is moved with it once; on device pixels, each part anew.
  template <typename Draw>
  void OnWholePixels(QPainter* painter, const QStyleOption* option, Shapes shapes, Draw draw) const;

  mutable bool moved_ = false;
  // On device pixels: from the painter's device transform to the one the style set, before
  // the parts around the one being drawn were moved.
  mutable QTransform unmapped_;
};

}  // namespace veltrano::shell
