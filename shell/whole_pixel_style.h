#pragma once

#include <QProxyStyle>

namespace veltrano::shell {

// The platform's own style, drawing every control whole at a fractional device pixel
// ratio (1.25, 1.5). There a control's edge falls inside a device pixel; the toolkit
// clips and fills the control from the pixel its edge rounds to, while the style sets a
// one-pixel line into the pixel that holds it, so that the line is lost, or hidden under
// a child such as an edit box's viewport, where the edge lies past the pixel's middle.
// The style therefore draws a control from the whole pixel its clip begins with, and a
// frame of lines half a pixel on, where each line meets the pixel its logical pixel
// begins with. Whole ratios draw as they always did.
class WholePixelStyle final : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

 private:
  enum class Shapes { Any, LinesOnly };
  // Runs `draw` moved as above; what it draws of its parts is moved with it once.
  template <typename Draw>
  void OnWholePixels(QPainter* painter, Shapes shapes, Draw draw) const;

  mutable bool moved_ = false;
};

}  // namespace veltrano::shell
