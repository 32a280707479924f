// The program's style draws what the style it stands in for draws: group box frames and
// the menu bar's overflow icon, pixel for pixel, against a Fusion of the
// toolkit's own.

#include <gtest/gtest.h>
#include <qdrawutil.h>

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <memory>

#include "gui/qt_printing.h"
#include "shell/border_picture.h"

namespace veltrano {
namespace {

class ProgramStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->baseStyle()->name(), "fusion") << "the style the program's stands in for";
  }

  std::unique_ptr<QStyle> fusion_{QStyleFactory::create(QStringLiteral("fusion"))};
};

QImage Rendered(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  widget.render(&image);
  return image;
}

TEST_F(ProgramStyleTest, DrawsGroupBoxesAsFusionDoes) {
  const struct {
    const char* title;
    bool checkable;
    bool flat;
  } boxes[] = {
      {"操作记录", false, false}, {"", false, false}, {"", true, false}, {"操作记录", false, true}};
  for (const auto& row : boxes) {
    QGroupBox ours(QString::fromUtf8(row.title)), theirs(QString::fromUtf8(row.title));
    for (QGroupBox* box : {&ours, &theirs}) {
      box->setCheckable(row.checkable);
      box->setFlat(row.flat);
      box->setGeometry(0, 0, 300, 120);
    }
    theirs.setStyle(fusion_.get());
    EXPECT_EQ(Rendered(ours), Rendered(theirs))
        << '"' << row.title << "\" checkable " << row.checkable << " flat " << row.flat;
  }
}

// A border picture draws what qDrawBorderPixmap draws, whether its middle is one colour
// (repeated) or not (stretched), large or smaller than its border, under a clip with holes
// like a group box's round the controls inside it.
TEST(BorderPictureTest, DrawsAsTheToolkitStretchesIt) {
  QImage oneColour(20, 14, QImage::Format_ARGB32);
  oneColour.fill(QColor(0, 0, 0, 3));
  for (int x = 0; x < 20; ++x) oneColour.setPixelColor(x, 1, QColor(117, 117, 117, 50));
  for (int y = 0; y < 14; ++y) oneColour.setPixelColor(18, y, QColor(200, 0, 0, 90));
  QImage shaded = oneColour;
  for (int x = 4; x < 16; ++x) shaded.setPixelColor(x, 7, QColor(0, 90, 0, 40));
  QRegion holes(QRect(0, 0, 400, 300));
  holes -= QRegion(30, 40, 200, 220);
  holes -= QRegion(250, 150, 100, 100);
  for (const QImage& picture : {oneColour, shaded}) {
    const shell::BorderPicture ours(picture, QMargins(4, 4, 4, 4));
    for (const QRect& target : {QRect(3, 9, 390, 280), QRect(5, 5, 7, 6)}) {
      QImage drawn(400, 300, QImage::Format_RGB32), expected(400, 300, QImage::Format_RGB32);
      drawn.fill(Qt::white);
      expected.fill(Qt::white);
      QPainter painter(&drawn), reference(&expected);
      painter.setClipRegion(holes);
      reference.setClipRegion(holes);
      ours.Draw(&painter, target);
      qDrawBorderPixmap(&reference, target, QMargins(4, 4, 4, 4), QPixmap::fromImage(picture));
      painter.end();
      reference.end();
      EXPECT_EQ(drawn, expected) << target.width() << "x" << target.height();
    }
  }
}

TEST_F(ProgramStyleTest, GivesTheMenuBarOverflowIconsOfFusion) {
  for (QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon ours = QApplication::style()->standardIcon(which);
    const QIcon theirs = fusion_->standardIcon(which);
    EXPECT_FALSE(ours.isNull());
    EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
    for (int size : {8, 16, 32})
      EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << which << " " << size;
  }
}

}  // namespace
}  // namespace veltrano
