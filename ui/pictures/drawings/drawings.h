#pragma once

// The program's own pictures, drawn with antialiasing at their final size.

#include <QImage>

namespace veltrano::pictures {

// size x size, transparent around the bag; the window icon is 72 x 72.
QImage DrawMoneyBagIcon(int size);
QImage DrawRefreshArrows();  // 800 x 573, transparent around the arrows
QImage DrawChainLink();      // 1024 x 1024, on white

}  // namespace veltrano::pictures
