/*
 * Checks ui::EditBox both ways between what Qt shows and the stored bytes: Return and Shift+Return
 * each store CR LF, other characters are stored as the multi-byte sequences given, stored text set
 * back shows with plain line feeds and reads out unchanged, and an empty view stores nothing. The
 * second test checks settings made at construction.
 */
#include "ui/edit_box.h"

#include <gtest/gtest.h>

#include <QTest>

#include "gui/qt_printing.h"

namespace veltrano {
namespace {

TEST(EditBox, StoresWhatTheSellerSeesWithCrLfLineEnds) {
  ui::EditBox box(nullptr);
  QTest::keyClicks(&box, "a");
  QTest::keyClick(&box, Qt::Key_Return);
  QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);  // a line break inside a paragraph
  box.insertPlainText(QString::fromUtf8("标\u00A0\U0001F600"));
  EXPECT_EQ(box.StoredText().raw(), "a\r\n\r\n\xB1\xEA\x81\x30\x84\x32\x94\x39\xFC\x36");

  box.SetStoredText(TextView::Raw("x\r\n\r\ny\x94\x39\xFC\x36\r\n"));
  EXPECT_EQ(box.toPlainText(), QString::fromUtf8("x\n\ny\U0001F600\n"));
  EXPECT_EQ(box.StoredText().raw(), "x\r\n\r\ny\x94\x39\xFC\x36\r\n");

  box.SetStoredText(TextView());
  EXPECT_EQ(box.StoredText().raw(), "");
}

TEST(EditBox, TabMovesTheFocusAndTheSelectionHidesWithoutIt) {
  ui::EditBox box(nullptr);
  EXPECT_TRUE(box.tabChangesFocus());
  EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box.palette().color(QPalette::Inactive, QPalette::Highlight),
            box.palette().color(QPalette::Base));
}

}  // namespace
}  // namespace veltrano
