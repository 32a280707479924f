// A listed hit found again in its record after the record changed or went.

#include "store/hit_again.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/stored_text.h"
#include "support/disk.h"
#include "support/print_text.h"
#include "support/store_fixture.h"

namespace veltrano {
namespace {

using platform::Cp936;
using testing::Native;
using testing::WriteDisk;

struct ChangeCase {
  const char* name;
  std::u8string_view before;
  std::u8string_view what;
  Case rule;
  std::size_t hit;  // which of the hits found before is opened
  // The record now; "[" marks where the hit is expected, and none that it is gone.
  std::u8string_view now;

  friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class HitAgainTest : public testing::StoreFixture<>,
                     public ::testing::WithParamInterface<ChangeCase> {
 protected:
  HitAgainTest() { std::filesystem::create_directory(ProductPath(u8"1001")); }

  std::filesystem::path Record() const { return ProductPath(u8"1001") / Native(u8"标题.txt"); }

  std::vector<FoundHit> Search(TextView what, Case rule) {
    std::vector<FoundHit> hits;
    FindInRecords(store(), {Text(what), rule, {RecordKind::Titles}},
                  {[&hits](FoundHit hit) { hits.push_back(std::move(hit)); }, {}});
    return hits;
  }
};

TEST_P(HitAgainTest, SelectsTheSearchedTextWhereItStandsNow) {
  const ChangeCase& c = GetParam();
  WriteDisk(Record(), Cp936(c.before).raw());
  const std::vector<FoundHit> hits = Search(Cp936(c.what), c.rule);
  ASSERT_GT(hits.size(), c.hit);
  std::string now = Cp936(c.now).raw();
  const std::size_t marked = now.find('[');
  if (marked != std::string::npos) now.erase(marked, 1);
  WriteDisk(Record(), now);

  const HitAgain again = FindHitAgain(store(), hits[c.hit]);
  if (marked == std::string::npos) {
    EXPECT_EQ(again.state, HitState::HitGone);
    return;
  }
  ASSERT_EQ(again.state, HitState::There);
  EXPECT_EQ(again.record, Text::Raw(now));
  EXPECT_EQ(again.offset, marked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitAgainTest,
    ::testing::Values(
        ChangeCase{"unchanged", u8"纳凉 Dress\r\n夏季 Dress", u8"dress", Case::Ignored, 1,
                   u8"纳凉 Dress\r\n夏季 [Dress"},
        ChangeCase{"appended to", u8"纳凉 Dress\r\n夏季 Dress", u8"dress", Case::Ignored, 1,
                   u8"纳凉 Dress\r\n夏季 [Dress\r\n秋季 dress"},
        // By the search's rules the hit's text is still there.
        ChangeCase{"in the other case", u8"夏季 Dress", u8"dress", Case::Ignored, 0,
                   u8"夏季 [DRESS"},
        // Its line moved: the copy nearest the old place, though another comes first.
        ChangeCase{"moved", u8"纳凉 Dress\r\n夏季 Dress", u8"dress", Case::Ignored, 1,
                   u8"纳凉 Dress\r\n新\r\n夏季 [Dress\r\n夏季 Dress"},
        ChangeCase{"moved ahead", u8"纳凉 Dress\r\n新新新新\r\n夏季 Dress", u8"dress",
                   Case::Ignored, 1, u8"夏季 Dress\r\n纳凉 Dress\r\n夏季 [Dress\r\n新新新新"},
        // Its line is gone but the text is still in the record: the first hit.
        ChangeCase{"its line edited", u8"纳凉 Dress", u8"dress", Case::Ignored, 0,
                   u8"纳凉 连衣裙\r\n[dress 新款\r\n纳凉 dress"},
        ChangeCase{"its line inside longer ones", u8"夏季 Dress\r\n纳凉", u8"dress", Case::Ignored,
                   0, u8"[Dress\r\n初夏季 Dress\r\n夏季 Dress 新"},
        // The old place holds the bytes of 纳 across 的上, or the text in another case.
        ChangeCase{"straddled", u8"ab纳", u8"纳", Case::Ignored, 0, u8"a的上\r\n[纳"},
        ChangeCase{"in another case, case significant", u8"夏季 Dress\r\nDress", u8"Dress",
                   Case::Significant, 0, u8"夏季 dress\r\n[Dress"},
        ChangeCase{"gone", u8"纳凉 Dress", u8"dress", Case::Ignored, 0, u8"纳凉 连衣裙"},
        ChangeCase{"emptied", u8"纳凉 Dress", u8"dress", Case::Ignored, 0, u8""}));

TEST_F(HitAgainTest, TellsARecordGoneFromItsProductGone) {
  WriteDisk(Record(), Cp936(u8"纳凉 Dress").raw());
  const FoundHit hit = Search(Ascii("dress"), Case::Ignored).at(0);
  std::filesystem::remove(Record());
  EXPECT_EQ(FindHitAgain(store(), hit).state, HitState::RecordGone);
  std::filesystem::remove_all(ProductPath(u8"1001"));
  EXPECT_EQ(FindHitAgain(store(), hit).state, HitState::ProductGone);
}

}  // namespace
}  // namespace veltrano
