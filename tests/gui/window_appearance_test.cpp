// What the windows show: no caption cut off by its control at the program's font,
// message boxes wide enough for their caption in a window manager's title bar, the
// program's pictures and its icon drawn for the pixels they cover, and every frame whole. The
// tests of the look run once more at each display scale desktops use (CMakeLists.txt).

#include <QAbstractScrollArea>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "gui/message_answerer.h"
#include "gui/window_fixture.h"
#include "shell/program_font.h"
#include "shell/program_icon.h"
#include "shell/show_message.h"
#include "shell/whole_pixel_style.h"
#include "ui/picture_box.h"
#include "ui/picture_decoding.h"
#include "ui/pictures/program_pictures.h"

namespace veltrano {
namespace {

using namespace controls;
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

// The window as its screen shows it, at the screen's device pixel ratio.
QImage Shown(QWidget* window) {
  return window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The device pixels a control covers in its window's picture: its edges rounded.
QRect DeviceRect(QWidget* control) {
  const qreal ratio = control->devicePixelRatioF();
  const QRect logical(control->mapTo(control->window(), QPoint()), control->size());
  return QRect(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
               QPoint(qRound((logical.right() + 1) * ratio) - 1,
                      qRound((logical.bottom() + 1) * ratio) - 1));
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

// The refresh and link pictures are drawn for the device pixels of their boxes, which
// show them pixel for pixel over their backgrounds: at 2 the arrows are drawn at 80 x 64,
// not the 40 x 32 of ratio 1 enlarged.
using PictureBoxesTest = testing::WindowTest;

TEST_F(PictureBoxesTest, ShowTheirPicturesDrawnForThePixelsTheyCover) {
  OpenMainWindow();
  plans::PlanWindow* plan = OpenFromMenu();
  ASSERT_NE(plan, nullptr);
  const struct {
    QWidget* window;
    const char* box;
    std::span<const ui::DrawnPicture> picture;
    QColor background;
  } boxes[] = {
      {mainWindow_, main_window::kRefreshPicture, ui::RefreshPictures(), Qt::white},
      {mainWindow_, main_window::kLinkPicture, ui::MainLinkPictures(),
       mainWindow_->palette().color(QPalette::Button)},
      {plan, plan_window::kLinkPicture, ui::PlanLinkPictures(),
       plan->palette().color(QPalette::Button)},
  };
  for (const auto& row : boxes) {
    auto* box = Find<ui::PictureBox>(row.window, row.box);
    const QRect pixels = DeviceRect(box);
    // The drawing made for those pixels: of their size, or one more where a box across
    // device pixels at a fractional ratio covers one less than drawn for it.
    const ui::DrawnPicture* drawn = nullptr;
    for (const ui::DrawnPicture& size : row.picture) {
      const QSize over = QSize(size.width, size.height) - pixels.size();
      if (over.width() >= 0 && over.width() <= 1 && over.height() >= 0 && over.height() <= 1)
        drawn = &size;
    }
    ASSERT_NE(drawn, nullptr) << row.box << ": none for " << pixels.width() << " x "
                              << pixels.height();
    const std::optional<QImage> picture = ui::DecodeStillPicture(drawn->png);
    ASSERT_TRUE(picture) << row.box;
    QImage expected(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(row.background);
    QPainter(&expected).drawImage(0, 0, *picture);
    EXPECT_EQ(Shown(row.window).copy(pixels), expected)
        << row.box << " at " << box->devicePixelRatioF();
  }
}

// The window icon at the sizes a platform asks for at its ratio: the drawing for those
// device pixels where there is one, a larger one never enlarged past the largest drawing.
TEST(ProgramIconTest, GivesTheDrawingForEachSizeAndNeverEnlargesTheLargest) {
  const QIcon icon = shell::ProgramIcon();
  const struct {
    int size;
    qreal ratio;
    int drawn;
  } cases[] = {{16, 1, 16}, {16, 1.5, 24}, {16, 2.25, 36}, {32, 2.5, 80},
               {72, 1, 72}, {128, 2, 256}, {256, 1, 256},  {256, 2, 256}};
  for (const auto& c : cases) {
    const std::optional<QImage> drawn =
        ui::DecodeStillPicture(ui::SmallestCovering(ui::ProgramIcons(), c.drawn, c.drawn).png);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width(), c.drawn);
    QImage shown = icon.pixmap(QSize(c.size, c.size), c.ratio).toImage();
    shown.setDevicePixelRatio(1);
    EXPECT_EQ(shown.convertToFormat(drawn->format()), *drawn) << c.size << " at " << c.ratio;
  }
}

// Each control's outermost device pixels, a frame's line, are drawn on every side: at a
// fractional ratio the toolkit would lose lines of the edit box's, the list's and the
// scroll bar's frames (WholePixelStyle). Each style lays its lines onto pixels its own
// way: Fusion, the Linux program's, in logical pixels; the Windows style, which the
// Windows program's style draws like without a visual style, on device pixels.
class WindowFramesTest : public testing::WindowTest,
                         public ::testing::WithParamInterface<const char*> {
 protected:
  // Every shade that a style draws frames in is dark here, so that a lost line shows
  // against the white faces and windows: in the program's own colours the Windows style's
  // light edges are white on white.
  WindowFramesTest() {
    QApplication::setStyle(new shell::WholePixelStyle(QStyleFactory::create(GetParam())));
    QPalette marked = QApplication::palette();
    for (QPalette::ColorRole face : {QPalette::Window, QPalette::Base, QPalette::Button})
      marked.setColor(face, Qt::white);
    int hue = 0;
    for (QPalette::ColorRole shade :
         {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
      marked.setColor(shade, QColor::fromHsv(hue += 60, 255, 160));
    QApplication::setPalette(marked);
  }
  ~WindowFramesTest() override {
    QApplication::setPalette(programPalette_);
    QApplication::setStyle(new shell::WholePixelStyle);
  }

  // The sides of `control` along whose outer two device pixels no line runs, darker than
  // the faces; a line may break for two pixels where the corner of a part inside meets
  // it. The corners of the control are passed over.
  static QStringList SidesWithoutLine(const QImage& shown, QWidget* control, bool leftOnly) {
    const QRect r = DeviceRect(control);
    const auto dark = [&shown](QPoint pixel) { return qGray(shown.pixel(pixel)) < 230; };
    const auto holdsLine = [&dark](QPoint outer, QPoint inward, QPoint along, int length) {
      const int inset = 4;
      int gap = 0;
      for (int step = inset; step < length - inset && gap <= 2; ++step) {
        const QPoint pixel = outer + step * along;
        gap = dark(pixel) || dark(pixel + inward) ? 0 : gap + 1;
      }
      return gap <= 2;
    };
    QStringList missing;
    if (!holdsLine(r.topLeft(), {1, 0}, {0, 1}, r.height())) missing << "left";
    if (leftOnly) return missing;
    if (!holdsLine(r.topRight(), {-1, 0}, {0, 1}, r.height())) missing << "right";
    if (!holdsLine(r.topLeft(), {0, 1}, {1, 0}, r.width())) missing << "top";
    if (!holdsLine(r.bottomLeft(), {0, -1}, {1, 0}, r.width())) missing << "bottom";
    return missing;
  }

  static void ExpectWholeFrames(QWidget* window) {
    QApplication::processEvents();
    const QImage shown = Shown(window);
    int checked = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
      if (!control->isVisible()) continue;
      // A scroll bar's frame is its edge beside the text: the rest is its box's frame.
      const bool scrollBar = qobject_cast<QScrollBar*>(control) != nullptr;
      auto* scrollArea = qobject_cast<QAbstractScrollArea*>(control);
      const bool framed = (scrollArea && scrollArea->frameShape() != QFrame::NoFrame) ||
                          qobject_cast<QComboBox*>(control) ||
                          qobject_cast<QPushButton*>(control) || qobject_cast<QLineEdit*>(control);
      if (!framed && !scrollBar) continue;
      if (qobject_cast<QLineEdit*>(control) && qobject_cast<QComboBox*>(control->parent()))
        continue;  // inside its combo box's frame
      EXPECT_EQ(SidesWithoutLine(shown, control, scrollBar), QStringList())
          << window->windowTitle().toStdString() << ": " << control->metaObject()->className()
          << " " << control->objectName().toStdString() << " at " << window->devicePixelRatioF();
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }

 private:
  const QPalette programPalette_ = QApplication::palette();
};

INSTANTIATE_TEST_SUITE_P(Styles, WindowFramesTest, ::testing::Values("fusion", "windows"),
                         [](const auto& style) { return std::string(style.param); });

TEST_P(WindowFramesTest, EveryFrameOfTheThreeWindowsIsDrawnWhole) {
  OpenMainWindow();
  QTest::keyClick(mainWindow_, Qt::Key_F, Qt::ControlModifier);
  QWidget* find = nullptr;
  EXPECT_TRUE(QTest::qWaitFor(
      [&find] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (window->isVisible() && window->windowTitle() == QStringLiteral("在所有记录中查找"))
            find = window;
        }
        return find != nullptr;
      },
      testing::kHangMs));
  ASSERT_NE(find, nullptr);
  mainWindow_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow_));
  plans::PlanWindow* plan = OpenFromMenu();
  ASSERT_NE(plan, nullptr);
  for (QWidget* window :
       {static_cast<QWidget*>(mainWindow_.data()), static_cast<QWidget*>(plan), find})
    ExpectWholeFrames(window);
}

}  // namespace
}  // namespace veltrano
