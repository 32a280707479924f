// The product picture and the item page in both windows, against a loopback HTTPS
// marketplace whose item pages point at pictures on a loopback HTTP server.

#include <QDesktopServices>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "gui/message_answerer.h"
#include "gui/picture_samples.h"
#include "gui/window_fixture.h"
#include "support/gate.h"
#include "support/loopback_server.h"
#include "ui/picture_box.h"

namespace veltrano {
namespace {

using namespace controls;
using testing::MessageAnswerer;
using testing::PictureSample;

// Catches the addresses handed to the desktop's browser while it lives; no browser starts.
class OpenedAddresses final : public QObject {
  Q_OBJECT

 public:
  OpenedAddresses() { QDesktopServices::setUrlHandler("https", this, "Open"); }
  ~OpenedAddresses() override { QDesktopServices::unsetUrlHandler("https"); }

  QStringList addresses;

 public slots:
  void Open(const QUrl& address) { addresses << address.toString(QUrl::FullyEncoded); }
};

// While it lives, the desktop has no browser: its handler of addresses cannot be called.
struct NoBrowser final {
  NoBrowser() { QDesktopServices::setUrlHandler("https", qApp, "NoSuchSlot"); }
  ~NoBrowser() { QDesktopServices::unsetUrlHandler("https"); }
};

// What a picked product's page leads to: a picture, or none.
struct PreviewCase {
  const char* id;
  std::optional<PictureSample> shown;
};

class ItemPreviewTest : public testing::WindowTest {
 protected:
  ItemPreviewTest() {
    for (const PictureSample& sample : samples_) pictureBytes_[sample.name] = sample.bytes;
    pictureBytes_[reference_.name] = reference_.bytes;
    ServePictures();
    ServeItemPages();
    marketPreview_.itemHost = Text::Raw(marketplace_.Address());  // known once it listens
    boundedPreview_.itemHost = marketPreview_.itemHost;
  }

  void TearDown() override {
    stall_.Open();
    WindowTest::TearDown();
  }

  const PictureSample& Sample(std::string_view name) const {
    return testing::SampleNamed(samples_, name);
  }

  // An item page whose main picture lies at `path` on the picture server, as the
  // marketplace writes it: without the scheme, a thumbnail suffix after the address.
  std::string PageWithPicture(const std::string& path) const {
    return "<html><body><div><img data-src=\"//" + pictures_.Address() + path +
           "_50x50.jpg_.webp\"></div></body></html>";
  }

  // The product folders to pick from; they list in both windows.
  void MakeProducts(std::initializer_list<std::u8string_view> ids) {
    for (std::u8string_view id : ids) std::filesystem::create_directory(ProductPath(id));
    std::filesystem::create_directory(ProductPath(u8"reference"));
    pages_["reference"] = PageWithPicture("/pictures/reference");
  }

  // Picks each case's product after the reference product, so that each shows its
  // picture, or blanks the box, in place of another one.
  void CheckPicks(QWidget* window, const char* pictureBox, const std::vector<PreviewCase>& cases) {
    auto* products = Find<QComboBox>(window, kProducts);
    auto* box = Find<ui::PictureBox>(window, pictureBox);
    for (const PreviewCase& row : cases) {
      SCOPED_TRACE(row.id);
      Pick(products, products->findText("reference"));
      testing::ExpectShows(*box, reference_);
      Pick(products, products->findText(row.id));
      ASSERT_EQ(products->currentText(), row.id);
      if (row.shown) {
        testing::ExpectShows(*box, *row.shown);
      } else {
        EXPECT_FALSE(box->HasPicture());
      }
    }
  }

  std::vector<std::string> IdsAsked() {
    std::lock_guard lock(mutex_);
    return idsAsked_;
  }
  std::vector<std::string> PicturesAsked() {
    std::lock_guard lock(mutex_);
    return picturesAsked_;
  }

  std::string ItemPage(const std::string& id) const {
    return "https://" + marketplace_.Address() + "/item.htm?&id=" + id;
  }

  const std::vector<PictureSample> samples_ = testing::PictureSamples();
  const PictureSample reference_{"reference",
                                 testing::Encoded(SolidPicture(Qt::magenta), "BMP"),
                                 {4, 4},
                                 Qt::magenta,
                                 Qt::magenta};
  // What the servers' handlers use lives longer than the servers.
  std::map<std::string, std::string> pages_;  // by product id, set before the pick
  // Runs on the window's thread when the marketplace is asked for the item page "slow".
  std::function<void()> whileSlowPageLoads_;
  testing::Gate stall_;
  std::map<std::string, std::string> pictureBytes_;
  std::mutex mutex_;
  std::vector<std::string> idsAsked_;
  std::vector<std::string> picturesAsked_;

  const testing::TestCertificates certificates_;
  testing::LoopbackServer marketplace_{certificates_};
  testing::LoopbackServer pictures_;
  platform::CurlHttpTransport marketTransport_{
      {.trustedAuthoritiesPem = certificates_.AuthorityPem()}};
  // A stalled picture server is given up after a short silence.
  platform::CurlPlainFetch pictureFetch_{
      {.trustedAuthoritiesPem = certificates_.AuthorityPem(), .phaseLimitMs = 500}};
  preview::ItemPreview marketPreview_{Text(), marketTransport_, pictureFetch_,
                                      [] { QCoreApplication::processEvents(); }};
  // The item page's bounds as the program sets them, shortened.
  platform::CurlHttpTransport boundedTransport_{
      {.trustedAuthoritiesPem = certificates_.AuthorityPem(),
       .totalLimitMs = 1000,
       .largestBody = 256 * 1024}};
  preview::ItemPreview boundedPreview_{Text(), boundedTransport_, pictureFetch_,
                                       [] { QCoreApplication::processEvents(); }};
  // Whether a page that goes on and on reached the end the server gives it.
  std::atomic<bool> unendingPageEnded_ = false;

 private:
  static QImage SolidPicture(const QColor& colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
  }

  void ServePictures() {
    httplib::Server& routes = pictures_.server();
    routes.Get(
        R"(/pictures/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
          const std::string name = request.matches[1];
          {
            std::lock_guard lock(mutex_);
            picturesAsked_.push_back(name);
          }
          if (name == "missing") {
            response.status = 404;
            response.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
          } else if (name == "moved") {
            response.set_redirect("/pictures/png", 302);
          } else if (name == "stalled") {
            stall_.Wait();
            response.set_content(pictureBytes_.at("png"), "image/png");
          } else if (pictureBytes_.contains(name)) {
            response.set_content(pictureBytes_.at(name), "application/octet-stream");
          } else {
            response.status = 404;
          }
        });
    pictures_.Start();
  }

  void ServeItemPages() {
    marketplace_.server().Get(
        "/item.htm", [this](const httplib::Request& request, httplib::Response& response) {
          const std::string prefix = "/item.htm?&id=";
          const std::string id =
              request.target.starts_with(prefix) ? request.target.substr(prefix.size()) : "?";
          {
            std::lock_guard lock(mutex_);
            idsAsked_.push_back(id);
          }
          // The window's thread is inside the page request now; it runs the call at the
          // first point where the request lets waiting events run.
          if (id == "slow") {
            QMetaObject::invokeMethod(
                qApp, [this] { whileSlowPageLoads_(); }, Qt::QueuedConnection);
          }
          if (id == "trickling" || id == "endless") return ServeUnendingPage(id, response);
          const auto page = pages_.find(id);
          response.set_content(
              page != pages_.end() ? page->second : "<html><body>no such item</body></html>",
              "text/html; charset=gbk");
        });
    marketplace_.Start();
  }

  // A page that starts with a picture address and goes on: a byte every 20 ms for five
  // seconds (trickling), or 64 KiB pieces up to 64 MiB (endless), unless the client
  // hangs up first. Each ends in time, so that the pick ends whatever it does.
  void ServeUnendingPage(const std::string& id, httplib::Response& response) {
    const bool trickling = id == "trickling";
    const std::size_t end = trickling ? 250 : 64 * 1024 * 1024;
    const std::string start = PageWithPicture("/pictures/png");
    testing::ServeBody(response, std::nullopt, "text/html; charset=gbk",
                       [this, trickling, end, start, piece = std::string(64 * 1024, 'x')](
                           std::size_t offset, httplib::DataSink& sink) {
                         if (offset == 0) return sink.write(start.data(), start.size());
                         if (offset >= end) {
                           unendingPageEnded_ = true;
                           sink.done();
                           return true;
                         }
                         if (!trickling) return sink.write(piece.data(), piece.size());
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                         return sink.write("x", 1);
                       });
  }
};

class ItemPreviewInEachWindow : public ItemPreviewTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The window under test and the name of its picture box: the main window's, or the
  // plan window's opened from its menu.
  std::pair<QWidget*, const char*> OpenWindow() {
    OpenMainWindow(marketPreview_);
    if (!GetParam()) return {mainWindow_, main_window::kItemPicture};
    return {OpenFromMenu(), plan_window::kItemPicture};
  }
};

TEST_P(ItemPreviewInEachWindow, ShowsThePictureOfEachFormat) {
  std::vector<PreviewCase> cases;
  for (const PictureSample& sample : samples_) {
    std::filesystem::create_directory(StoragePath() / sample.name);
    pages_[sample.name] = PageWithPicture("/pictures/" + std::string(sample.name));
    cases.push_back({sample.name, sample});
  }
  MakeProducts({});
  const auto [window, box] = OpenWindow();
  ASSERT_NE(window, nullptr);
  CheckPicks(window, box, cases);
}

TEST_P(ItemPreviewInEachWindow, FollowsTheFirstPictureAddressOrBlanksTheBox) {
  const std::string png = "//" + pictures_.Address() + "/pictures/png";
  pages_["no-left-marker"] =
      "<img src=\"" + png + "_50x50.jpg\"><img data-src='" + png + "_50x50.jpg'>";
  pages_["no-right-marker"] = "<img data-src=\"" + png + "_60x60.jpg\">" + png + "_50x50.png";
  pages_["two-markers"] = PageWithPicture("/pictures/png") + PageWithPicture("/pictures/bmp");
  // The piece runs from the first marker to the first thumbnail suffix after it.
  pages_["first-marker-counts"] = "<img data-src=\"/none.gif\">" + PageWithPicture("/pictures/png");
  pages_["error-page"] = PageWithPicture("/pictures/missing");
  pages_["redirect"] = PageWithPicture("/pictures/moved");
  pages_["stalled"] = PageWithPicture("/pictures/stalled");
  MakeProducts({u8"no-left-marker", u8"no-right-marker", u8"two-markers", u8"first-marker-counts",
                u8"error-page", u8"redirect", u8"stalled", u8"no-such-item"});
  const auto [window, box] = OpenWindow();
  ASSERT_NE(window, nullptr);
  CheckPicks(window, box,
             {
                 {"no-left-marker", std::nullopt},
                 {"no-right-marker", std::nullopt},
                 {"two-markers", Sample("png")},
                 {"first-marker-counts", std::nullopt},
                 {"error-page", std::nullopt},
                 {"redirect", Sample("png")},
                 {"stalled", std::nullopt},
                 {"no-such-item", std::nullopt},
             });
  const std::vector<std::string> asked = PicturesAsked();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "bmp"), 0)
      << "only the first address is followed";
}

// The pick runs to its end in the closed window, which is freed only then.
TEST_P(ItemPreviewInEachWindow, AWindowClosedWhileItsPageLoadsIsFreedAfterThePick) {
  pages_["slow"] = PageWithPicture("/pictures/png");
  MakeProducts({u8"slow"});
  const auto [window, box] = OpenWindow();
  ASSERT_NE(window, nullptr);
  const QPointer<QWidget> closing = window;
  bool closedMidway = false;
  whileSlowPageLoads_ = [&] {
    QTest::keyClick(closing, Qt::Key_Escape);
    closedMidway = closing->isHidden();
  };
  auto* products = Find<QComboBox>(window, kProducts);
  Pick(products, products->findText("slow"));
  EXPECT_TRUE(closedMidway);
  EXPECT_FALSE(closing.isNull()) << "freed under its handler";
  EXPECT_EQ(PicturesAsked(), std::vector<std::string>{"png"});
  EXPECT_TRUE(QTest::qWaitFor([&closing] { return closing.isNull(); }, testing::kHangMs));
}

INSTANTIATE_TEST_SUITE_P(Windows, ItemPreviewInEachWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "PlanWindow" : "MainWindow";
                         });

// A folder "   " is Linux's: Windows holds no name that ends in a space.
#ifndef _WIN32
TEST_F(ItemPreviewTest, RequestsTheTrimmedIdAndTheEmptyIdForSpaces) {
  pages_["42"] = PageWithPicture("/pictures/png");
  MakeProducts({u8"   ", u8" 42\u3000"});
  app::MainWindow* window = OpenMainWindow(marketPreview_);
  auto* products = Find<QComboBox>(window, kProducts);
  auto* box = Find<ui::PictureBox>(window, main_window::kItemPicture);
  Pick(products, products->findText(" 42\u3000"));
  testing::ExpectShows(*box, Sample("png"));
  Pick(products, products->findText("   "));
  EXPECT_FALSE(box->HasPicture());
  EXPECT_EQ(IdsAsked(), (std::vector<std::string>{"42", ""}));
}
#endif

// The page names its picture at once and then goes on without end: the pick gives up at
// the page's deadline or size bound and shows no picture, not even the one named.
TEST_F(ItemPreviewTest, APagePastItsDeadlineOrItsSizeBoundShowsNoPicture) {
  MakeProducts({u8"trickling", u8"endless"});
  OpenMainWindow(boundedPreview_);
  CheckPicks(mainWindow_, main_window::kItemPicture,
             {{"trickling", std::nullopt}, {"endless", std::nullopt}});
  const std::vector<std::string> asked = PicturesAsked();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "png"), 0);
  EXPECT_FALSE(unendingPageEnded_) << "the server came to its end before the pick gave up";
}

TEST_F(ItemPreviewTest, TheLinkPictureOpensTheItemPageOfTheTrimmedId) {
  MakeProducts({u8" 42\u3000"});
  OpenedAddresses opened;
  app::MainWindow* window = OpenMainWindow(marketPreview_);
  auto* products = Find<QComboBox>(window, kProducts);
  Pick(products, products->findText(" 42\u3000"));
  QTest::mouseClick(Find<QWidget>(window, main_window::kLinkPicture), Qt::LeftButton);
  EXPECT_EQ(opened.addresses, QStringList{QString::fromStdString(ItemPage("42"))});

  opened.addresses.clear();
  plans::PlanWindow* plan = OpenFromMenu();
  ASSERT_NE(plan, nullptr);
  for (const QString& typed : {QString(" 7 "), QString("   ")}) {
    TypeId(plan, typed);
    QTest::mouseClick(Find<QWidget>(plan, plan_window::kLinkPicture), Qt::LeftButton);
  }
  EXPECT_EQ(opened.addresses, (QStringList{QString::fromStdString(ItemPage("7")),
                                           QString::fromStdString(ItemPage(""))}));
  EXPECT_EQ(IdsAsked(), std::vector<std::string>{"42"}) << "opening a page fetches nothing";
}

TEST_F(ItemPreviewTest, APageNoBrowserOpensIsShownForCopying) {
  MakeProducts({u8" 42\u3000"});
  app::MainWindow* window = OpenMainWindow(marketPreview_);
  auto* products = Find<QComboBox>(window, kProducts);
  Pick(products, products->findText(" 42\u3000"));
  NoBrowser noBrowser;
  MessageAnswerer answerer;
  QTest::mouseClick(Find<QWidget>(window, main_window::kLinkPicture), Qt::LeftButton);
  ASSERT_EQ(answerer.seen().size(), 1u);
  const testing::SeenMessage& seen = answerer.seen()[0];
  EXPECT_EQ(seen.text,
            "无法打开宝贝页面，请复制地址到浏览器：\n" + QString::fromStdString(ItemPage("42")));
  EXPECT_EQ(seen.caption, "信息：");
  EXPECT_EQ(seen.buttons, QStringList{"确定"});
  EXPECT_TRUE(seen.textInteraction & Qt::TextSelectableByMouse);
}

TEST_F(ItemPreviewTest, AnEmptyProductTextFetchesAndOpensNothingAndKeepsThePicture) {
  MakeProducts({});
  OpenedAddresses opened;
  app::MainWindow* window = OpenMainWindow(marketPreview_);
  auto* products = Find<QComboBox>(window, kProducts);
  auto* box = Find<ui::PictureBox>(window, main_window::kItemPicture);
  Pick(products, products->findText("reference"));
  {
    MessageAnswerer answerer;  // the refresh picture empties the product text
    QTest::mouseClick(Find<QWidget>(window, main_window::kRefreshPicture), Qt::LeftButton);
    ASSERT_EQ(answerer.texts(), QStringList{"刷新完毕"});
  }
  ASSERT_EQ(products->currentText(), "");
  QTest::mouseClick(Find<QWidget>(window, main_window::kLinkPicture), Qt::LeftButton);

  plans::PlanWindow* plan = OpenFromMenu();
  ASSERT_NE(plan, nullptr);
  auto* planProducts = Find<QComboBox>(plan, kProducts);
  Pick(planProducts, planProducts->findText("reference"));
  TypeId(plan, "");
  QTest::mouseClick(Find<QWidget>(plan, plan_window::kLinkPicture), Qt::LeftButton);

  // No entry of either list has an empty text, so no pick reaches the picture with one;
  // the preview itself refuses it.
  EXPECT_FALSE(preview::FetchItemPicture(marketPreview_, Text()).has_value());
  EXPECT_TRUE(opened.addresses.isEmpty());
  EXPECT_EQ(IdsAsked(), (std::vector<std::string>{"reference", "reference"}));
  testing::ExpectShows(*box, reference_);
  testing::ExpectShows(*Find<ui::PictureBox>(plan, plan_window::kItemPicture), reference_);
}

// Picking "png" while the page of "slow" loads runs the newer pick to its end inside the
// older one; the older one's picture then comes last and must not replace the newer.
TEST_F(ItemPreviewTest, APickMadeWhileAPageLoadsKeepsItsPicture) {
  pages_["slow"] = PageWithPicture("/pictures/bmp");
  pages_["png"] = PageWithPicture("/pictures/png");
  MakeProducts({u8"slow", u8"png"});
  app::MainWindow* window = OpenMainWindow(marketPreview_);
  auto* products = Find<QComboBox>(window, kProducts);
  bool pickedMeanwhile = false;
  whileSlowPageLoads_ = [&] {
    Pick(products, products->findText("png"));
    pickedMeanwhile = true;
  };
  Pick(products, products->findText("slow"));
  ASSERT_TRUE(pickedMeanwhile);
  EXPECT_EQ(IdsAsked(), (std::vector<std::string>{"slow", "png"}));
  EXPECT_EQ(PicturesAsked(), (std::vector<std::string>{"png", "bmp"}))
      << "the older picture came last";
  testing::ExpectShows(*Find<ui::PictureBox>(window, main_window::kItemPicture), Sample("png"));
  EXPECT_EQ(products->currentText(), "png");
}

}  // namespace
}  // namespace veltrano

#include "item_preview_test.moc"
