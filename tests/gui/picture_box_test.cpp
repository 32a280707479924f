// The picture box on its own: a picture in each format it shows, damaged and cut-short
// files, replacing pictures, an animation, stretching and the background.

#include "ui/picture_box.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "gui/picture_samples.h"
#include "gui/waiting.h"
#include "pictures/encoded_jpeg.h"
#include "ui/picture_decoding.h"
#ifndef _WIN32
#include "support/child_process.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own heap, which the C library's statistics do not see (the
// header that declares it comes with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif !defined(_WIN32)
#include <malloc.h>
#endif

namespace veltrano {
namespace {

using testing::PictureSample;
using testing::PictureSamples;

// Every pixel of the picture is this colour.
bool IsFilledWith(const QImage& picture, const QColor& colour) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y) != colour) return false;
    }
  }
  return true;
}

#ifndef _WIN32
// The bytes the heap hands out now, as the C library's statistics tell (glibc's).
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#endif
}
#endif

// Little-endian fields of `size` bytes.
std::string Fields(std::initializer_list<std::pair<std::uint32_t, int>> fields) {
  std::string bytes;
  for (auto [value, size] : fields) {
    for (int i = 0; i < size; ++i) bytes += char(value >> (8 * i) & 0xFF);
  }
  return bytes;
}

// BMP files of the quarter picture as other programs write them: top-down rows, the old
// OS/2 header with 16-bit sizes, and 8-bit run-length coding over a palette.
std::vector<std::pair<const char*, std::string>> OtherBmpLayouts() {
  const auto file = [](const std::string& header, const std::string& palette,
                       const std::string& pixels) {
    const std::uint32_t offset = 14 + header.size() + palette.size();
    return "BM" + Fields({{offset + pixels.size(), 4}, {0, 4}, {offset, 4}}) + header + palette +
           pixels;
  };
  const auto windowsHeader = [](int height, int bits, std::uint32_t compression,
                                std::uint32_t dataSize, int colours) {
    return Fields({{40, 4},
                   {2, 4},
                   {std::uint32_t(height), 4},
                   {1, 2},
                   {std::uint32_t(bits), 2},
                   {compression, 4},
                   {dataSize, 4},
                   {0, 4},
                   {0, 4},
                   {std::uint32_t(colours), 4},
                   {0, 4}});
  };
  // Each pixel stored blue, green, red; each row padded to 8 bytes.
  const std::string top = std::string("\0\0\xFF\0\xFF\0", 6) + std::string(2, '\0');
  const std::string bottom = std::string("\xFF\0\0\0\xFF\xFF", 6) + std::string(2, '\0');
  std::string palette;
  for (const QColor& colour : testing::kQuarterColours) {
    palette += {char(colour.blue()), char(colour.green()), char(colour.red()), '\0'};
  }
  // Bottom row first: one pixel of colour 2 and one of 3, end of line; then 0 and 1, end.
  const std::string runs("\x01\x02\x01\x03\x00\x00\x01\x00\x01\x01\x00\x01", 12);
  return {
      {"top-down", file(windowsHeader(-2, 24, 0, 16, 0), "", top + bottom)},
      {"os/2", file(Fields({{12, 4}, {2, 2}, {2, 2}, {1, 2}, {24, 2}}), "", bottom + top)},
      {"rle8", file(windowsHeader(2, 8, 1, runs.size(), 4), palette, runs)},
  };
}

class PictureBoxTest : public ::testing::Test {
 protected:
  PictureBoxTest() { box.resize(200, 200); }

  QImage Shown() { return box.grab().toImage(); }
  void Set(std::string_view bytes) { box.SetPictureBytes(bytes); }

  ui::PictureBox box{Qt::white, nullptr};
};

TEST_F(PictureBoxTest, ShowsAPictureOfEachFormatStretchedOverTheWholeBox) {
  for (const PictureSample& sample : PictureSamples()) {
    Set(sample.bytes);
    testing::ExpectShows(box, sample);
    // Drawn at its own size or with its proportions kept, the picture would leave the
    // background showing at the bottom right.
    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(200, 200));
    EXPECT_TRUE(testing::IsNearColour(shown.pixelColor(0, 0), sample.topLeft)) << sample.name;
    EXPECT_TRUE(testing::IsNearColour(shown.pixelColor(199, 199), sample.bottomRight))
        << sample.name;
  }
}

// Each damaged file follows a whole picture, which it must take away.
TEST_F(PictureBoxTest, ShowsNothingForAFileCutShortOrDamaged) {
  for (const PictureSample& sample : PictureSamples()) {
    SCOPED_TRACE(sample.name);
    const std::string_view whole = sample.bytes;
    for (std::size_t length = 8; length < whole.size(); ++length) {
      Set(whole);
      ASSERT_TRUE(box.HasPicture());
      Set(whole.substr(0, length));
      EXPECT_FALSE(box.HasPicture()) << "cut to " << length << " bytes";
    }
    // The signature stays, so the format is still recognised; the headers are gone.
    std::string damaged = sample.bytes;
    std::fill(damaged.begin() + 8, damaged.end(), '\xFF');
    Set(whole);
    Set(damaged);
    EXPECT_FALSE(box.HasPicture()) << "damaged";
  }
  EXPECT_TRUE(IsFilledWith(Shown(), Qt::white));
}

TEST_F(PictureBoxTest, ReadsTheBmpLayoutsOfOtherWritersAndNothingCutFromThem) {
  for (const auto& [layout, bytes] : OtherBmpLayouts()) {
    Set(bytes);
    testing::ExpectShows(box, {layout, bytes, {2, 2}, Qt::red, Qt::yellow});
    for (std::size_t length = 8; length < bytes.size(); ++length) {
      Set(std::string_view(bytes).substr(0, length));
      EXPECT_FALSE(box.HasPicture()) << layout << " cut to " << length << " bytes";
    }
  }
}

// The toolkit's readers would take these, each less than the memory they allow by
// default; the picture box holds them to the caps of its own decoders.
TEST_F(PictureBoxTest, ShowsNothingForAPictureBeyondTheCapsThatTheToolkitReads) {
  const auto sized = [](std::string bytes, std::size_t at, int size, int width, int height) {
    for (int i = 0; i < size; ++i) {
      bytes[at + i] = char(width >> (8 * i));
      bytes[at + size + i] = char(height >> (8 * i));
    }
    return bytes;
  };
  const std::string runs = OtherBmpLayouts()[2].second;
  const std::pair<const char*, std::string> beyond[] = {
      // 25 megapixels of a palette, run-length coded in a few bytes.
      {"bmp", sized(runs, 18, 4, 5000, 5000)},
      // Every frame is drawn at the size of the logical screen.
      {"gif", sized(testing::TwoByTwoGif("GIF87a", {testing::kFirstFrame}), 6, 2, 5000, 5000)},
      {"animated gif",
       sized(testing::TwoByTwoGif("GIF89a", {testing::kFirstFrame, testing::kSecondFrame}), 6, 2,
             5000, 5000)},
  };
  const std::string picture = PictureSamples()[0].bytes;
  for (const auto& [what, bytes] : beyond) {
    Set(picture);
    Set(bytes);
    EXPECT_FALSE(box.HasPicture()) << what;
  }
}

#ifndef _WIN32
// The toolkit's PNG reader, which icons and cursors would reach, sets room aside for the
// whole length a chunk announces, here 2 GiB, and clears it. Measured in a child process
// that Linux starts as a copy of this one.
TEST_F(PictureBoxTest, ReadsThePngOfAnIconWithoutTheMemoryItsChunksAnnounce) {
  const std::string header = testing::ReadFixture("png/rgba_3x2.png").substr(0, 8 + 25);
  const std::string announcing = header + std::string("\x7F\xFF\xFF\xFFtEXtk\0\0", 11);
  for (const char kind : {1, 2}) {
    const std::string icon = testing::IconHolding(announcing, kind);
    const testing::ChildEnd end = testing::RunInChild([&] {
      Set(icon);
      return !box.HasPicture();
    });
    ASSERT_TRUE(end.exited) << int(kind);
    EXPECT_TRUE(end.answer) << int(kind);
    EXPECT_LT(end.peakGrowthKiB, 64 * 1024) << int(kind);
  }
}
#endif

TEST_F(PictureBoxTest, ShowsNothingForFewerThanEightBytesOrAnUnknownFormat) {
  std::vector<std::string> unknown = {
      "",
      "<html><body>404 Not Found</body></html>",
      std::string("RIFF\x1A\0\0\0WEBPVP8L", 16),
      std::string("II*\0\x08\0\0\0\0\0", 10),
      "GIF88a\x02\0\x02\0\x91\0\0",
      std::string("\0\0\x01\0\0\0\x10\x10", 8),  // an icon directory without icons
  };
  for (const PictureSample& sample : PictureSamples()) unknown.push_back(sample.bytes.substr(0, 7));
  const std::string picture = PictureSamples()[0].bytes;
  for (const std::string& bytes : unknown) {
    Set(picture);
    Set(bytes);
    EXPECT_FALSE(box.HasPicture()) << ::testing::PrintToString(bytes);
  }
}

TEST_F(PictureBoxTest, ANewPictureReplacesTheOneShownAndBadBytesBlankIt) {
  const std::vector<PictureSample> samples = PictureSamples();
  for (const char* name : {"gif89a", "jpeg", "png", "gif87a", "pcx", "bmp"}) {
    Set(testing::SampleNamed(samples, name).bytes);
    testing::ExpectShows(box, testing::SampleNamed(samples, name));
  }
  Set("<html>gone</html>");
  EXPECT_FALSE(box.HasPicture());
  EXPECT_TRUE(IsFilledWith(Shown(), Qt::white));
}

TEST_F(PictureBoxTest, PlaysAnAnimatedGifFromItsOwnCopyOfTheBytes) {
  {
    std::string bytes =
        testing::TwoByTwoGif("GIF89a", {testing::kFirstFrame, testing::kSecondFrame});
    Set(bytes);
    std::fill(bytes.begin(), bytes.end(), '\0');
  }
  const auto topLeft = [this] { return box.CurrentFrame().pixelColor(0, 0); };
  EXPECT_EQ(topLeft(), QColor(Qt::red)) << "the animation begins with its first frame";
  ASSERT_TRUE(QTest::qWaitFor([&] { return topLeft() == QColor(Qt::yellow); }, testing::kHangMs));
  EXPECT_TRUE(testing::IsNearColour(Shown().pixelColor(0, 0), Qt::yellow))
      << "the frame shown is painted";
  // Starting over reads the bytes again from the start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return topLeft() == QColor(Qt::red); }, testing::kHangMs));
  EXPECT_TRUE(testing::IsNearColour(Shown().pixelColor(199, 199), Qt::yellow));
}

#ifndef _WIN32
// A fetched picture may run to tens of megabytes: a copy of them kept until the next
// pick beside the image would double what the picture costs.
TEST_F(PictureBoxTest, KeepsTheBytesOnlyWhileAnAnimationNeedsThem) {
  constexpr std::size_t kPadding = 32 * 1024 * 1024;
  for (const PictureSample& sample : PictureSamples()) {
    const std::string bytes = sample.bytes + std::string(kPadding, '\0');
    Set("");
    const std::size_t before = HeapInUse();
    Set(bytes);
    const std::size_t kept = HeapInUse() - before;
    if (std::string_view(sample.name) == "gif89a") {
      EXPECT_GE(kept, kPadding) << "the animation plays on from its own copy";
    } else {
      EXPECT_LT(kept, kPadding / 4) << sample.name;
    }
  }
}
#endif

TEST(PictureBox, ShowsItsBackgroundWithoutAPicture) {
  for (const QColor& background : {QColor(Qt::white), QPalette().color(QPalette::Button)}) {
    ui::PictureBox box(background, nullptr);
    box.resize(40, 30);
    EXPECT_FALSE(box.HasPicture());
    EXPECT_TRUE(IsFilledWith(box.grab().toImage(), background)) << background.name().toStdString();
  }
}

// A window moved to a screen of another ratio shows each picture as sharp as on the
// screen it was shown on: a drawn picture is chosen for the ratio it is painted at, and a
// JPEG, read at an eighth of its size where that still covers the box, is read for the
// sharpest screen. Run with two screens, at 1 and 2.
TEST(PictureBoxOnTwoScreens, ShowsItsPicturesSharpOnTheSharperScreenToo) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) GTEST_SKIP() << "one screen";
  QWidget window;
  ui::PictureBox photo(Qt::white, &window), drawn(Qt::white, &window);
  photo.setGeometry(0, 0, 200, 200);
  drawn.setGeometry(0, 200, 40, 32);
  window.resize(200, 232);
  window.move(screens[0]->geometry().topLeft());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(photo.devicePixelRatioF(), 1);
  photo.SetPictureBytes(testing::EncodedGrey(1600, 1600, 90));
  drawn.SetDrawnPicture(ui::RefreshPictures());

  window.windowHandle()->setScreen(screens[1]);
  window.move(screens[1]->geometry().topLeft());
  ASSERT_TRUE(
      QTest::qWaitFor([&photo] { return photo.devicePixelRatioF() == 2; }, testing::kHangMs))
      << "the window stayed at " << photo.devicePixelRatioF();
  EXPECT_GE(photo.CurrentFrame().width(), 400);
  EXPECT_GE(photo.CurrentFrame().height(), 400);
  const std::optional<QImage> drawnForTwo =
      ui::DecodeStillPicture(ui::SmallestCovering(ui::RefreshPictures(), 80, 64).png);
  ASSERT_TRUE(drawnForTwo);
  ASSERT_EQ(drawnForTwo->size(), QSize(80, 64));
  QImage expected(80, 64, QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::white);
  QPainter(&expected).drawImage(0, 0, *drawnForTwo);
  EXPECT_EQ(drawn.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

}  // namespace
}  // namespace veltrano
