// The program's style draws what the style it stands in for draws: group box frames and
// the menu bar's overflow icon, pixel for pixel, against a Fusion of the toolkit's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <memory>

#include "gui/qt_printing.h"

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
  } boxes[] = {{"操作记录", false, false}, {"", false, false}, {"", true, false},
               {"操作记录", false, true}};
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
