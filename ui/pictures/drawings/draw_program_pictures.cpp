// Writes the program's own pictures into the folder given as the only argument; the build
// embeds the files it writes.

#include <QDir>
#include <QImageWriter>
#include <cstdio>

#include "ui/pictures/drawings/drawings.h"

namespace {

bool Save(const QImage& image, const QDir& folder, const char* name, const char* format,
          int quality = -1) {
  QImageWriter writer(folder.filePath(name), format);
  writer.setQuality(quality);
  if (writer.write(image)) return true;
  std::fprintf(stderr, "%s: %s\n", name, qPrintable(writer.errorString()));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  using namespace veltrano::pictures;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const bool saved = Save(DrawMoneyBagIcon(72), folder, "program_icon.png", "png") &&
                     Save(DrawRefreshArrows(), folder, "refresh.png", "png") &&
                     Save(DrawChainLink(), folder, "link.jpg", "jpg", 90);
  return saved ? 0 : 1;
}
