// Writes the program's icon into an icon theme folder at each size given:
// draw_theme_icons THEME_FOLDER SIZE... gives THEME_FOLDER/SIZExSIZE/apps/veltrano.png.
// Each size is drawn anew rather than scaled from the window icon, so that the large
// ones stay sharp.

#include <QDir>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>

#include "ui/pictures/drawings/drawings.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s THEME_FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QDir theme(QString::fromLocal8Bit(argv[1]));
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    QImageWriter writer(theme.filePath(folder + QStringLiteral("/veltrano.png")), "png");
    if (size <= 0 || !theme.mkpath(folder) ||
        !writer.write(veltrano::pictures::DrawMoneyBagIcon(size))) {
      std::fprintf(stderr, "%s: size %s: %s\n", argv[0], argv[i], qPrintable(writer.errorString()));
      return 1;
    }
  }
  return 0;
}
