// Shrinks the drawn pictures into the boxes of the windows that show them, as those boxes
// would at run time: a picture box of the box's size paints the drawn picture, and what
// it painted is written as a PNG file. The program embeds these, so that its first
// window shows the same pixels with nothing large to decode and scale.
//   shrink_program_pictures FOLDER    (reads the drawn pictures there, writes beside them)

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "ui/picture_box.h"

namespace {

struct Shrinking {
  const char* drawn;
  const char* shown;
  QSize box;
  QColor background;  // shows through only where the picture is transparent
};

// The main window's 图片框1 (white) and 图片框2, the plan window's 图片框1; the chain link
// is opaque, so their button-face background never shows.
const Shrinking kShrinkings[] = {
    {"refresh.png", "refresh_40x32.png", {40, 32}, Qt::white},
    {"link.jpg", "link_25x25.png", {25, 25}, Qt::white},
    {"link.jpg", "link_32x24.png", {32, 24}, Qt::white},
};

bool Shrink(const Shrinking& shrinking, const QDir& folder) {
  QFile drawn(folder.filePath(shrinking.drawn));
  if (!drawn.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "%s: %s\n", shrinking.drawn, qPrintable(drawn.errorString()));
    return false;
  }
  const QByteArray bytes = drawn.readAll();
  veltrano::ui::PictureBox box(shrinking.background, nullptr);
  box.resize(shrinking.box);  // before the bytes: a JPEG is decoded for the box's size
  box.SetPictureBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  QImage shown(shrinking.box, QImage::Format_ARGB32_Premultiplied);
  box.render(&shown);
  QImageWriter writer(folder.filePath(shrinking.shown), "png");
  if (writer.write(shown)) return true;
  std::fprintf(stderr, "%s: %s\n", shrinking.shown, qPrintable(writer.errorString()));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int toolkitArgumentCount = 1;
  QApplication application(toolkitArgumentCount, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (const Shrinking& shrinking : kShrinkings) {
    if (!Shrink(shrinking, folder)) return 1;
  }
  return 0;
}
