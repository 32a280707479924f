// Writes the program's own pictures as a C++ include for program_pictures.cpp: each picture
// as PNG files, drawn at the size of its box at every device pixel ratio a desktop uses,
// and the window icon at the sizes systems ask for. The only argument names the file.

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <cstdio>
#include <functional>
#include <vector>

#include "ui/pictures/drawings/drawings.h"

namespace {

// The display scales Windows offers from 100 % to 300 %: in quarters up to 250 %, then
// 300 % (it has no 275 %); Linux desktops use the same or whole ones. A screen at a scale
// between two takes the larger drawing.
constexpr int kRatioQuarters[] = {4, 5, 6, 7, 8, 9, 10, 12};
// Title bars and task bars at those scales (16 and 32 times the ratio), the window's own
// 72, and the large icons of task switchers.
constexpr int kIconSizes[] = {16, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96, 128, 256};

// At a ratio that gives no whole number of device pixels a box covers the whole number
// below or the one above, as it lies on the screen: the larger is drawn, which the box
// shows without its last row or column when it is the smaller (ui/picture_box.cpp).
int DeviceLength(int length, int quarters) {
  return (length * quarters + 3) / 4;
}

using Drawing = std::function<QImage(QSize)>;

class IncludeWriter {
 public:
  // Draws the picture at each size and writes it as `name`: a table of DrawnPicture.
  bool Write(const char* name, const Drawing& draw, const std::vector<QSize>& sizes) {
    QByteArray table = QByteArray("const DrawnPicture k") + name + "[] = {\n";
    for (const QSize size : sizes) {
      QBuffer png;
      png.open(QIODevice::WriteOnly);
      if (!QImageWriter(&png, "png").write(draw(size))) return false;
      const QByteArray array = QByteArray(name) + "_" + QByteArray::number(size.width()) + "x" +
                               QByteArray::number(size.height());
      text_ += "constexpr unsigned char k" + array + "[] = {";
      for (qsizetype i = 0; i < png.data().size(); ++i) {
        text_ += (i % 16 == 0 ? "\n" : " ") +
                 QByteArray::number(static_cast<unsigned char>(png.data()[i])) + ",";
      }
      text_ += "\n};\n";
      table += "    {" + QByteArray::number(size.width()) + ", " +
               QByteArray::number(size.height()) + ", Bytes(k" + array + ")},\n";
    }
    text_ += table + "};\n";
    return true;
  }

  const QByteArray& text() const { return text_; }

 private:
  QByteArray text_ = "// Written by draw_program_pictures.\n";
};

std::vector<QSize> AtEveryRatio(QSize size) {
  std::vector<QSize> sizes;
  for (const int quarters : kRatioQuarters)
    sizes.emplace_back(DeviceLength(size.width(), quarters), DeviceLength(size.height(), quarters));
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  using namespace veltrano::pictures;
  std::vector<QSize> iconSizes;
  for (const int size : kIconSizes) iconSizes.emplace_back(size, size);
  IncludeWriter include;
  // The main window's 图片框1 and 图片框2, the plan window's 图片框1.
  const bool drawn =
      include.Write(
          "ProgramIcons", [](QSize size) { return DrawMoneyBagIcon(size.width()); }, iconSizes) &&
      include.Write("RefreshPictures", DrawRefreshArrows, AtEveryRatio({40, 32})) &&
      include.Write("MainLinkPictures", DrawChainLink, AtEveryRatio({25, 25})) &&
      include.Write("PlanLinkPictures", DrawChainLink, AtEveryRatio({32, 24}));
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!drawn || !file.open(QIODevice::WriteOnly) || file.write(include.text()) < 0) {
    std::fprintf(stderr, "%s: %s\n", argv[1], drawn ? qPrintable(file.errorString()) : "not drawn");
    return 1;
  }
  return 0;
}
