#pragma once

// The program's own pictures, drawn with antialiasing at the size they are shown at.

#include <QImage>
#include <QSize>

namespace veltrano::pictures {

// size x size, transparent around the bag; the window icon is 72 x 72.
QImage DrawMoneyBagIcon(int size);
QImage DrawRefreshArrows(QSize size);  // transparent around the arrows
QImage DrawChainLink(QSize size);      // on white

}  // namespace veltrano::pictures
