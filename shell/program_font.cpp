#include "shell/program_font.h"

#include <QApplication>
#include <QFont>

#include "platform/interface_font.h"

namespace veltrano::shell {

// The windows are laid out by hand, to the pixel, for the user-interface font of a
// Chinese Windows desktop: 9 points at 96 dots per inch, 12 pixels. A Linux desktop's
// own font is often larger, or a CJK face that sets its full-width colon further right,
// and then cuts captions off ("已创建商品：" has 65 pixels). At 12 pixels the face the
// program brings there fits every caption.
constexpr int kPixelSize = 12;

void UseProgramFont() {
  QFont font = QApplication::font();  // on Windows, the system's interface font
  if (const auto face = platform::ProgramFontFace()) {
    font = QFont(QString::fromUtf8(face->data(), static_cast<qsizetype>(face->size())));
  }
  font.setPixelSize(kPixelSize);
  QApplication::setFont(font);
}

}  // namespace veltrano::shell
