// Writes the program's own pictures, each at the size of the box that shows it, into the
// folder given as the only argument; the build embeds the files it writes.

#include <QDir>
#include <QImageWriter>
#include <cstdio>

#include "ui/pictures/drawings/drawings.h"

namespace {

bool Save(const QImage& image, const QDir& folder, const char* name) {
  QImageWriter writer(folder.filePath(name), "png");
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
  // The main window's 图片框1 and 图片框2, the plan window's 图片框1.
  const bool saved = Save(DrawMoneyBagIcon(72), folder, "program_icon.png") &&
                     Save(DrawRefreshArrows({40, 32}), folder, "refresh_40x32.png") &&
                     Save(DrawChainLink({25, 25}), folder, "link_25x25.png") &&
                     Save(DrawChainLink({32, 24}), folder, "link_32x24.png");
  return saved ? 0 : 1;
}
