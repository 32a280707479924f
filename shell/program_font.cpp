#include "shell/program_font.h"

#include <QApplication>
#include <QFont>

namespace veltrano::shell {

// The windows are laid out by hand, to the pixel, for the user-interface font of a
// Chinese Windows desktop: 9 points at 96 dots per inch, 12 pixels. A desktop's own
// font is often larger, or a CJK face that sets its full-width colon further right, and
// then cuts captions off ("已创建商品：" has 65 pixels). At 12 pixels the face below,
// one of the program's own packages, fits every caption.
constexpr int kPixelSize = 12;

void UseProgramFont() {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(kPixelSize);
  QApplication::setFont(font);
}

}  // namespace veltrano::shell
