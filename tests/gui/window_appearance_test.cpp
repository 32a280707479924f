// What the windows show: no caption cut off by its control at the program's font,
// message boxes wide enough for their caption in a window manager's title bar, and the
// program's pictures as their boxes would shrink the drawn ones.

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "gui/message_answerer.h"
#include "gui/window_fixture.h"
#include "shell/program_font.h"
#include "shell/show_message.h"
#include "ui/picture_box.h"
#include "ui/picture_decoding.h"
#include "ui/pictures/program_pictures.h"

namespace veltrano {
namespace {

using testing::MessageAnswerer;

// The captions of a window's labels, buttons, group boxes and fixed option lists, each
// with the room its control leaves for text.
struct Caption {
  QString text;
  QWidget* control;
  int room;
};

int TextRoom(QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

int TextRoom(QComboBox* combo) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  return combo->style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
      .width();
}

std::vector<Caption> CaptionsOf(QWidget* window) {
  std::vector<Caption> captions;
  for (QLabel* label : window->findChildren<QLabel*>())
    captions.push_back({label->text(), label, label->contentsRect().width()});
  for (QPushButton* button : window->findChildren<QPushButton*>())
    captions.push_back({button->text(), button, TextRoom(button)});
  for (QGroupBox* group : window->findChildren<QGroupBox*>())
    captions.push_back({group->title(), group, group->width()});
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (combo->isEditable()) continue;  // product ids are the user's, of any length
    for (int entry = 0; entry < combo->count(); ++entry)
      captions.push_back({combo->itemText(entry), combo, TextRoom(combo)});
  }
  return captions;
}

QImage Painted(QWidget* control) {
  QImage painted(control->size(), QImage::Format_ARGB32_Premultiplied);
  control->render(&painted);
  return painted;
}

class CaptionsTest : public testing::WindowTest {
 protected:
  // A desktop often sets a larger font of its own before the program starts, 11 points
  // for instance; the program's font takes its place.
  CaptionsTest() {
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 11));
    shell::UseProgramFont();
  }
};

TEST_F(CaptionsTest, EveryCaptionOfBothWindowsFitsItsControl) {
#ifdef _WIN32
  // The layout fits Windows' Chinese interface face, which wine lacks.
  if (!QFontDatabase::hasFamily(QStringLiteral("Microsoft YaHei UI")))
    GTEST_SKIP() << "no Microsoft YaHei UI here (wine): the captions are measured in another face";
#endif
  OpenMainWindow();
  plans::PlanWindow* plan = OpenFromMenu();
  ASSERT_NE(plan, nullptr);
  int checked = 0;
  for (QWidget* window : {static_cast<QWidget*>(mainWindow_.data()), static_cast<QWidget*>(plan)}) {
    for (const Caption& caption : CaptionsOf(window)) {
      // What the glyphs cover, from the left edge where the captions start.
      const QRect ink = caption.control->fontMetrics().tightBoundingRect(caption.text);
      EXPECT_LE(ink.right() + 1, caption.room)
          << caption.control->objectName().toStdString() << ": " << caption.text.toStdString();
      ++checked;
    }
  }
  EXPECT_EQ(checked, 14 + 3) << "3 labels, 3 buttons, 1 group box, 7 entries; 1 label, 2 buttons";
}

// Beside the caption a title bar holds the window's icon and its buttons (minimise,
// maximise, close), each up to 24 pixels wide.
TEST_F(CaptionsTest, AMessageBoxHasRoomForItsCaptionInTheTitleBar) {
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const int needed = QFontMetrics(titleFont).horizontalAdvance("信息：") + 4 * 24;
  MessageAnswerer answerer;
  shell::ShowMessage(shell::WindowMessage::Refreshed);
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_GE(answerer.seen()[0].width, needed);
}

// The refresh and link pictures are drawn at the size of their boxes, which show them
// pixel for pixel over their backgrounds.
using PictureBoxesTest = testing::WindowTest;

TEST_F(PictureBoxesTest, ShowTheirPicturesAtTheSizeTheyAreDrawn) {
  OpenMainWindow();
  plans::PlanWindow* plan = OpenFromMenu();
  ASSERT_NE(plan, nullptr);
  const struct {
    QWidget* window;
    const char* box;
    std::string_view picture;
    QColor background;
  } boxes[] = {
      {mainWindow_, "图片框1", ui::RefreshPictureBytes(), Qt::white},
      {mainWindow_, "图片框2", ui::MainLinkPictureBytes(),
       mainWindow_->palette().color(QPalette::Button)},
      {plan, "图片框1", ui::PlanLinkPictureBytes(), plan->palette().color(QPalette::Button)},
  };
  for (const auto& row : boxes) {
    auto* box = Find<ui::PictureBox>(row.window, row.box);
    const std::optional<QImage> picture = ui::DecodeStillPicture(row.picture);
    ASSERT_TRUE(picture) << row.box;
    EXPECT_EQ(picture->size(), box->size()) << row.box;
    QImage expected(box->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(row.background);
    QPainter(&expected).drawImage(0, 0, *picture);
    EXPECT_EQ(Painted(box), expected) << row.box;
  }
}

}  // namespace
}  // namespace veltrano
