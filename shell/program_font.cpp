#include "shell/program_font.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

#include "platform/interface_font.h"

namespace veltrano::shell {

// The windows are laid out by hand, to the pixel, for the user-interface font of a
// Chinese Windows desktop: 9 points at 96 dots per inch, 12 pixels. A Linux desktop's
// own font is often larger, or a CJK face that sets its full-width colon further right,
// and then cuts captions off ("已创建商品：" has 65 pixels). At 12 pixels the faces below
// fit every caption.
constexpr int kPixelSize = 12;

void UseProgramFont() {
  QStringList faces;
  for (const std::string_view face : platform::ProgramFontFaces()) {
    faces << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  }
  QFont font;
  font.setFamilies(faces);
  font.setPixelSize(kPixelSize);
  QApplication::setFont(font);
}

}  // namespace veltrano::shell
