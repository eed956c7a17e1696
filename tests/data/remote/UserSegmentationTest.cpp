/*
 * Checks the path from a player's segment to its settings: SegmentRowId() gives a row number,
 * FindSegmentRow() finds that row in a built-in or parsed table, and the row answers with levels
 * and amounts. The row's list of feature unlocks is a text of its own with its own reader. The
 * customer segment document is read separately, and only its first entry counts.
 */
#include "data/remote/UserSegmentation.h"

#include <gtest/gtest.h>

#include <limits>

namespace data {
namespace {

// What a level getter gives for -1 in the table, so that comparing it with a player's level never
// opens the feature.
constexpr int32_t NeverLevel = std::numeric_limits<int32_t>::max();

TEST(UserSegmentationTest, SegmentsMapToTheirRowsOfTheBuiltInTable) {
  auto rows = BuiltInUserSegmentationConfig();
  ASSERT_EQ(rows.size(), 6u);
  struct Case {
    UserSegmentedType segment;
    int32_t row;
  };
  // Several segments share a row, and a number that names no segment, such as 42, gets row 1.
  const Case cases[] = {{UserSegmentedType::Blended, 1},
                        {UserSegmentedType::OrganicAds, 1},
                        {UserSegmentedType::Ads, 2},
                        {UserSegmentedType::OrganicAdsPurchase, 3},
                        {UserSegmentedType::AdsPurchase, 5},
                        {UserSegmentedType::BlendedAds, 6},
                        {UserSegmentedType::BlendedPurchase, 3},
                        {UserSegmentedType::IAP, 4},
                        {UserSegmentedType(42), 1}};
  for (const Case& c : cases) EXPECT_EQ(FindSegmentRow(rows, SegmentRowId(c.segment))->id, c.row) << int(c.segment);

  const auto& iap = *FindSegmentRow(rows, SegmentRowId(UserSegmentedType::IAP));
  EXPECT_EQ(iap.EnabledRewardReviveLevel(), NeverLevel);
  EXPECT_EQ(iap.EnabledRewardLivesLevel(), 1);
  EXPECT_EQ(iap.revive_once_per_play, 0);
  // The plain field keeps the -1 from the table; only the getters above turn it into NeverLevel.
  EXPECT_EQ(iap.tile_ads_lv, -1);
  EXPECT_EQ(rows[1].RewardCoin(), 900);
  EXPECT_EQ(rows[5].InterstitialCooldown(), 90);
}

TEST(UserSegmentationTest, AMissingRowFallsBackToTheFirstAndMinusOneMeansNever) {
  auto rows = ParseUserSegmentationConfig(R"([{"id":1,"reward_lives_lv":-2},{"id":2,"reward_lives_lv":-1}])");
  if (!rows) FAIL() << "the rows do not parse";
  // BlendedAds asks for row 6, which this table lacks, and gets the first row. Only -1 is special
  // in a level, so -2 passes through unchanged.
  EXPECT_EQ(FindSegmentRow(*rows, SegmentRowId(UserSegmentedType::BlendedAds))->id, 1);
  EXPECT_EQ((*rows)[0].EnabledRewardLivesLevel(), -2);
  EXPECT_EQ((*rows)[1].EnabledRewardLivesLevel(), NeverLevel);
  // With no rows there is nothing to fall back to, so the caller gets null and has to check for
  // it.
  EXPECT_EQ(FindSegmentRow({}, 1), nullptr);
}

// One bad row discards the whole table, and an empty array counts as unreadable, so a table that
// is returned has a first row.
TEST(UserSegmentationTest, TablesThatCannotBeReadGiveNothing) {
  for (std::string_view text : {"", "null", "[]", "{}", "[null]", "[1]", R"([{"id":"1"}])",
                                R"([{"id":1,"feature_unlocked_values":5}])", R"([{"id":1},)"})
    EXPECT_FALSE(ParseUserSegmentationConfig(text)) << text;
}

// The text lists feature and level as "1-8", with bars between the pairs. A feature that is not in
// the list has level 0.
TEST(UserSegmentationTest, FeatureUnlocksStopAtTheFirstBadPiece) {
  auto builtIn = ParseFeatureUnlocks(BuiltInUserSegmentationConfig()[0].feature_unlocked_values);
  struct Case {
    FeatureType feature;
    int32_t level;
  };
  for (Case c :
       {Case{FeatureType::FreezerBooster, 8}, Case{FeatureType::HammerBooster, 13}, Case{FeatureType::BombBooster, 10},
        Case{FeatureType::X2WinReward, 16}, Case{FeatureType::AdsInter, 21}, Case{FeatureType::PreBoosterTimer, 0},
        Case{FeatureType::PreBoosterRocket, 0}})
    EXPECT_EQ(FeatureUnlockLevel(builtIn, c.feature), c.level) << int(c.feature);
  EXPECT_EQ(builtIn.back(), (std::pair<int32_t, int32_t>(8, 15)));

  // A missing or empty text gives this default list, which is not the same as a text with no good
  // piece: "x" below gives an empty list.
  EXPECT_EQ(ParseFeatureUnlocks(std::nullopt), ParseFeatureUnlocks("1-8|2-13|3-10|4-16|5-21"));
  EXPECT_EQ(ParseFeatureUnlocks(""), ParseFeatureUnlocks(std::nullopt));
  // Reading ends at the bad piece "2-x", so the good "3-10" after it is lost and only the first
  // pair remains.
  EXPECT_EQ(ParseFeatureUnlocks("1-8|2-x|3-10"), (FeatureUnlocks{{1, 8}}));
  EXPECT_EQ(ParseFeatureUnlocks("1-8|2|3-10"), (FeatureUnlocks{{1, 8}}));
  // A third number in a piece is ignored and does not end the reading, so 2-3 still follows.
  EXPECT_EQ(ParseFeatureUnlocks("1-8-9|2-3"), (FeatureUnlocks{{1, 8}, {2, 3}}));
  EXPECT_EQ(ParseFeatureUnlocks("1-8|"), (FeatureUnlocks{{1, 8}}));
  EXPECT_EQ(ParseFeatureUnlocks("x"), FeatureUnlocks{});
}

TEST(UserSegmentationTest, TheFirstCustomerSegmentOfADocument) {
  auto first = FirstCdpSegment(
      R"({"segments":[{"audience_id":"Ads","audience_name":"High value","category":"ml"},{"audience_id":"No"}]})");
  if (!first) FAIL() << "the document's first segment does not read";
  EXPECT_EQ(first->audience_id, "Ads");
  EXPECT_EQ(first->audience_name, "High value");
  EXPECT_EQ(first->category, "ml");
  // An id of the wrong type does not discard the entry: it still reads, with an empty id that
  // matches no audience name.
  auto numbered = FirstCdpSegment(R"({"segments":[{"audience_id":7}]})");
  if (!numbered) FAIL() << "a segment whose id is a number still reads";
  EXPECT_EQ(numbered->audience_id, "");
  for (std::string_view text : {"{}", R"({"segments":[]})", R"({"segments":{}})", R"({"segments":[3]})", "oops"})
    EXPECT_FALSE(FirstCdpSegment(text)) << text;
}

}  // namespace
}  // namespace data
