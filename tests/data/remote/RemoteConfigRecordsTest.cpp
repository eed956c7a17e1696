/*
 * Checks how remote JSON texts become typed records, and what the records then answer about unlock
 * levels, pass themes and sale dates. ParseOrBuiltIn() gives the record read from the text, or the
 * built-in one when the text is absent or cannot be read. Levels, moments and the year of a sale
 * are passed in as arguments, so these tests need neither a clock nor a fixture. The last test
 * sends damaged texts through the same readers and through those for segment tables and documents.
 */
#include "data/remote/RemoteConfigRecords.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "data/remote/DamagedText.h"
#include "data/remote/UserSegmentation.h"

namespace data {
namespace {

using platform::DateTime;
// The unlock level of a feature that is switched off. No real level reaches it, so a plain
// comparison with the player's level keeps the feature closed.
constexpr int32_t Never = std::numeric_limits<int32_t>::max();

// No text at all selects the built-in record. The built-in pass has no theme, so even a date in
// October gives Normal.
TEST(RemoteConfigRecordsTest, BuiltInTextsReadAsTheirKeysDefaults) {
  auto pass = ParseOrBuiltIn<BattlePassConfigData>(std::nullopt);
  EXPECT_EQ(pass.LevelUnlock(), Never);
  EXPECT_EQ(pass.PreLevelUnlock(), Never);
  EXPECT_EQ(pass.Type(DateTime::Utc(2026, 10, 15)), BattlePassType::Normal);

  auto booster = ParseOrBuiltIn<BoosterOfferConfigData>(std::nullopt);
  EXPECT_EQ(booster.level_unlock, 13);
  EXPECT_EQ(booster.HammerLoseCountSuperHard(), 4);
  EXPECT_EQ(booster.OfferShowTime(), 30);
  auto sale = ParseOrBuiltIn<SeasonalSaleConfigData>(std::nullopt, 2026).HalloweenPack;
  EXPECT_EQ(sale.MaxBuyCount, 3);
  EXPECT_EQ(sale.LevelUnlock, 10);
  // The text holds only month and day, as month times 100 plus day: 1008 is 8 October and 1031 is
  // 31 October. The year comes from the argument.
  EXPECT_EQ(sale.TimeStart(), DateTime(2026, 10, 8));
  EXPECT_EQ(sale.TimeEndInt(), 1031);
}

// A missing member reads 0 and not its built-in value, but one member of the wrong type discards
// the whole text. The built-in values 5, 3000 and 40 therefore show up together or not at all.
TEST(RemoteConfigRecordsTest, MissingMembersReadZeroUnknownOnesAreIgnoredBadTextsFallBack) {
  struct Case {
    std::string text;
    int32_t levelUnlock, maxCoins, coinsPerWin;
  };
  // Numbers must be whole and fit 32 bits: 2147483648 is one too large, while -2147483648 just
  // fits. Unlike the manager's plain numeric keys, 7.5 is not cut to 7 and "7" in quotes is
  // refused.
  const Case cases[] = {
      {R"({"0":7,"1":100,"2":9})", 7, 100, 9},
      {R"({"1":100,"9":"extra","x":[1]})", 0, 100, 0},
      {R"({})", 0, 0, 0},
      {"not json", 5, 3000, 40},
      {"null", 5, 3000, 40},
      {"[1,2,3]", 5, 3000, 40},
      {R"({"0":"7"})", 5, 3000, 40},
      {R"({"0":7.5})", 5, 3000, 40},
      {R"({"0":true})", 5, 3000, 40},
      {R"({"0":2147483648})", 5, 3000, 40},
      {R"({"0":-2147483648})", -2147483648, 0, 0},
      {R"({"0":7,)", 5, 3000, 40},
      {"", 5, 3000, 40},
  };
  for (const Case& c : cases) {
    auto piggy = ParseOrBuiltIn<PiggyConfigData>(c.text);
    EXPECT_EQ(piggy.level_unlock, c.levelUnlock) << c.text;
    EXPECT_EQ(piggy.MaxCoins(), c.maxCoins) << c.text;
    EXPECT_EQ(piggy.CoinsPerWin(), c.coinsPerWin) << c.text;
  }
}

TEST(RemoteConfigRecordsTest, UnlockTests) {
  auto race = ParseOrBuiltIn<MirrowRaceConfigData>(std::nullopt);
  EXPECT_FALSE(race.IsUnlocked(1));
  EXPECT_FALSE(race.IsUnlocked(100000));
  // The unlock level itself counts as unlocked: with 12 configured, 11 is closed and 12 is open.
  race = ParseOrBuiltIn<MirrowRaceConfigData>(R"({"0":12})");
  EXPECT_FALSE(race.IsUnlocked(11));
  EXPECT_TRUE(race.IsUnlocked(12));

  auto noTimer = ParseOrBuiltIn<NoTimerConfigData>(std::nullopt);
  EXPECT_TRUE(noTimer.IsUnlocked(16, false));
  EXPECT_FALSE(noTimer.IsUnlocked(15, false));
  EXPECT_TRUE(noTimer.IsUnlockedIAP(20, false));
  // True as the second argument closes both offers whatever the level, here even at 500.
  EXPECT_FALSE(noTimer.IsUnlocked(500, true));
  EXPECT_FALSE(noTimer.IsUnlockedIAP(500, true));

  // Takes no level: it tells whether the record is filled in. Leaving out "1" makes that member 0,
  // which counts as closed.
  EXPECT_TRUE(ParseOrBuiltIn<BalloonStreakConfigData>(R"({"0":16,"1":21})").IsUnlocked());
  EXPECT_FALSE(ParseOrBuiltIn<BalloonStreakConfigData>(R"({"0":16})").IsUnlocked());
  EXPECT_TRUE(ParseOrBuiltIn<PiggyConfigData>(std::nullopt).IsUnlocked(5));
  // An unlock level of 0 means closed, not open from the start.
  EXPECT_FALSE(ParseOrBuiltIn<BoosterOfferConfigData>(R"({"0":0})").IsUnlocked(50));
}

TEST(RemoteConfigRecordsTest, PassThemeFollowsTheConfiguredMonth) {
  // Member "2" picks the theme and "3" the month it runs in, here October. The theme holds from
  // the first day of that month to its last minute.
  auto halloween = ParseOrBuiltIn<BattlePassConfigData>(R"({"0":12,"1":10,"2":1,"3":10})");
  EXPECT_EQ(halloween.LevelUnlock(), 12);
  EXPECT_EQ(halloween.PreLevelUnlock(), 10);
  EXPECT_EQ(halloween.Type(DateTime::Utc(2026, 10, 1)), BattlePassType::Halloween);
  EXPECT_EQ(halloween.Type(DateTime::Utc(2026, 10, 31, 23, 59)), BattlePassType::Halloween);
  EXPECT_EQ(halloween.Type(DateTime::Utc(2026, 11, 1)), BattlePassType::Normal);
  EXPECT_EQ(halloween.Type(DateTime::Utc(2026, 9, 30)), BattlePassType::Normal);
  // 7 names no theme, so the pass stays Normal even in the configured month.
  auto undefined = ParseOrBuiltIn<BattlePassConfigData>(R"({"2":7,"3":10})");
  EXPECT_EQ(undefined.Type(DateTime::Utc(2026, 10, 5)), BattlePassType::Normal);
}

TEST(RemoteConfigRecordsTest, SeasonalPackWindowAndDamagedDates) {
  auto pack = ParseOrBuiltIn<SeasonalSaleConfigData>(std::nullopt, 2026).HalloweenPack;
  // Both ends are excluded. The start at midnight is not yet active and one second later is, and
  // the end at midnight on 31 October makes 30 October the last active day.
  EXPECT_FALSE(pack.IsActive(10, DateTime::Utc(2026, 10, 8)));
  EXPECT_TRUE(pack.IsActive(10, DateTime::Utc(2026, 10, 8, 0, 0, 1)));
  EXPECT_TRUE(pack.IsActive(10, DateTime::Utc(2026, 10, 30, 23, 59, 59)));
  EXPECT_FALSE(pack.IsActive(10, DateTime::Utc(2026, 10, 31)));
  EXPECT_FALSE(pack.IsActive(9, DateTime::Utc(2026, 10, 20)));
  // The year was fixed when the text was read, so a pack read for 2026 does not return in 2027.
  EXPECT_FALSE(pack.IsActive(10, DateTime::Utc(2027, 10, 20)));

  // Both dates get the same year, so 20 December to 5 January ends before it starts. The text
  // still reads, but the pack is active at no moment.
  auto acrossNewYear =
      ParseOrBuiltIn<SeasonalSaleConfigData>(R"({"halloween":{"0":1,"1":1,"2":1220,"3":105}})", 2026).HalloweenPack;
  EXPECT_EQ(acrossNewYear.TimeStartInt(), 1220);
  for (auto moment : {DateTime::Utc(2026, 12, 25), DateTime::Utc(2026, 1, 2), DateTime::Utc(2027, 1, 2)})
    EXPECT_FALSE(acrossNewYear.IsActive(5, moment));

  // A date that names no day fails the whole text, and the built-in pack is used.
  for (std::string_view text :
       {R"({"halloween":{"0":9,"1":2,"2":1332,"3":1231}})", R"({"halloween":{"0":9,"1":2,"2":229,"3":1231}})",
        R"({"halloween":{"0":9,"1":2,"2":1001,"3":1300}})", R"({"halloween":{"0":9,"1":2,"2":-1001,"3":1231}})",
        R"({"halloween":{"0":9}})", R"({"halloween":7})"}) {
    // The texts with dates ask for 2 purchases, so 3 shows that the built-in pack answered. 1332
    // and 1300 name no month, 229 is no day in 2026, and a missing date reads 0, which is no day
    // either.
    auto fallback = ParseOrBuiltIn<SeasonalSaleConfigData>(text, 2026).HalloweenPack;
    EXPECT_EQ(fallback.MaxBuyCount, 3) << text;
    EXPECT_EQ(fallback.TimeStartInt(), 1008) << text;
  }
  // 29 February exists in a leap year.
  EXPECT_EQ(ParseOrBuiltIn<SeasonalSaleConfigData>(R"({"halloween":{"0":9,"1":2,"2":229,"3":1231}})", 2028)
                .HalloweenPack.TimeStartInt(),
            229);
}

// Damaged remote texts: truncations, byte flips and spliced fragments of valid texts. Every reader must answer
// without failing, and what falls back must be the built-in record.
TEST(RemoteConfigRecordsTest, DamagedRemoteTextsNeverBreakTheReaders) {
  // Each text goes to every reader below, whichever one it was written for, so the readers also
  // meet JSON of the wrong shape.
  const std::string seeds[] = {
      std::string(BoosterOfferConfigData::JSON),
      std::string(SeasonalSaleConfigData::JSON),
      R"([{"id":1,"tile_ads_lv":20,"feature_unlocked_values":"1-8|2-13"},{"id":2}])",
      R"({"segments":[{"audience_id":"Ads","audience_name":"x","category":"y"}]})",
  };
  std::mt19937 random(20260304);
  for (int round = 0; round < 3000; ++round) {
    std::string text = testing::Damaged(seeds[random() % std::size(seeds)], random);
    auto booster = ParseOrBuiltIn<BoosterOfferConfigData>(text);
    // Damage can leave a text readable, with any level in it. Only when Parse() gives nothing must
    // the built-in 13 appear.
    if (!BoosterOfferConfigData::Parse(text)) EXPECT_EQ(booster.level_unlock, 13) << text;
    auto sale = ParseOrBuiltIn<SeasonalSaleConfigData>(text, 2026).HalloweenPack;
    if (!SeasonalSaleConfigData::Parse(text, 2026)) EXPECT_EQ(sale.TimeStartInt(), 1008) << text;
    EXPECT_GE(sale.time_end.Year(), 1);
    auto rows = ParseUserSegmentationConfig(text);
    if (rows) {
      // A table that reads has at least one row, which the fallback to the first row relies on.
      EXPECT_FALSE(rows->empty());
      for (const auto& row : *rows) (void)ParseFeatureUnlocks(row.feature_unlocked_values);
    }
    (void)FirstCdpSegment(text);
    (void)ParseFeatureUnlocks(text);
  }
}

}  // namespace
}  // namespace data
