// Purchases, offers and ads of the local data manager.
#include "data/local/LocalDataFixture.h"
#include "data/remote/FirebaseManager.h"

namespace data {
namespace {

using platform::DateTime;

// The fixture lends the manager its own `remote` object, so a test changes a limit by writing a
// field of `remote` and the manager's next read of it sees the new value.
class LocalPurchasesTest : public testing::LocalDataTest {
 public:
  // A destructor's body runs before the members are destroyed, so the manager lets go of the
  // pointer while `remote` still exists. Without this reset it would keep the address of a dead
  // object.
  ~LocalPurchasesTest() override { Local().SetRemoteValues(nullptr); }

 protected:
  // Members are constructed before the constructor's body runs, so `remote` is ready here although
  // it is declared below.
  LocalPurchasesTest() { Local().SetRemoteValues(&remote); }
  testing::TestRemoteValues remote;
};

TEST_F(LocalPurchasesTest, ThePiggyBankFillsToItsCapAndPaysOutOnce) {
  LocalDataManager& local = Local();
  remote.piggyMaxCoins = 1000;
  // 980 + 60 would be 1040, so the grant is cut to the cap of 1000. Only that first, partial grant
  // marks the data for saving.
  Player().ConsumeInfo()->PiggyBankCoin = 980;
  local.AddCoinToPiggyBank(60);
  EXPECT_EQ(local.PiggyBankCoin(), 1000);
  EXPECT_TRUE(local.IsPiggyFull());
  EXPECT_TRUE(TakeMarked());
  local.AddCoinToPiggyBank(60);
  EXPECT_EQ(local.PiggyBankCoin(), 1000);
  EXPECT_FALSE(TakeMarked()) << "a full bank takes nothing";

  // The payout adds the bank's 1000 coins to the 50 already held, which gives 1050.
  Basic().ResourcesDictionary[ResourceType::Coin] = 50;
  local.BreakThePig();
  EXPECT_EQ(local.GetResource(ResourceType::Coin), 1050);
  EXPECT_TRUE(local.HasBreakPiggy());
  auto logged = Logged("hard_currency");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["group_placement"], "_iap");
  EXPECT_EQ(logged[0]["placement"], "");
  EXPECT_EQ(raised, std::vector<std::string>{"resource 0 +1000 visual effect"});

  // Emptying the bank rules out the cap as a reason for refusing coins, so only the broken state
  // can stop the next grant.
  Player().ConsumeInfo()->PiggyBankCoin = 0;
  // Clears the mark that earlier steps may have left, so the check below sees only what the
  // refused grant does.
  TakeMarked();
  local.AddCoinToPiggyBank(60);
  EXPECT_EQ(local.PiggyBankCoin(), 0) << "a broken bank takes nothing";
  EXPECT_FALSE(TakeMarked());

  raised.clear();
  local.SetPiggyShowed(false);
  EXPECT_TRUE(local.HasShowPiggyBank()) << "marked shown whatever was passed";
  EXPECT_EQ(raised, std::vector<std::string>{"pig"});
}

TEST_F(LocalPurchasesTest, NoTimerTimeExtendsFromTheLaterOfTheEndAndNow) {
  LocalDataManager& local = Local();
  // A reference into the record, so `end` shows each later change the manager makes to it.
  int64_t& end = Player().ConsumeInfo()->NoTimerEndTime;
  // The old period ended a day ago. Adding two days must give now + 172800; counting from the old
  // end would leave only 86400.
  end = Now() - 86400;
  local.AddNoTimerTime(172800);
  EXPECT_EQ(end, Now() + 172800);
  EXPECT_EQ(raised, std::vector<std::string>{"zen"});
  // With an hour still to run, the new time goes on top of it: 3600 + 172800 = 176400. The removal
  // below takes the 3600 off again.
  end = Now() + 3600;
  local.AddNoTimerTime(172800);
  EXPECT_EQ(local.CheckNoTimerRemainingTime(), 3600 + 172800);
  local.RemoveNoTimerTime(3600);
  EXPECT_EQ(local.CheckNoTimerRemainingTime(), 172800);
  // One second past the end, the remaining time reads as 0, not -1.
  clock.Advance(platform::Seconds(172801));
  EXPECT_EQ(local.CheckNoTimerRemainingTime(), 0);
  local.RemoveNoTimerTime(50);
  EXPECT_EQ(end, Now()) << "an ended period is set to now";
  EXPECT_TRUE(TakeMarked());
}

// The record loading gives the purchase type 2 to a player who has not paid, so they play without a timer.
TEST_F(LocalPurchasesTest, ThePurchaseTypeDecidesTheNoTimerAndNewIapLayout) {
  LocalDataManager& local = Local();
  EXPECT_EQ(local.IapType(), 2) << "a new player";
  EXPECT_TRUE(local.NoTimer());
  EXPECT_TRUE(local.IsNewIapTypeUser());
  // Written straight into the record without another load, so the rule for unpaid players does not
  // put the 2 back.
  Player().Monet()->IapType = 0;
  EXPECT_FALSE(local.NoTimer());
  EXPECT_FALSE(local.IsNewIapTypeUser());
}

TEST_F(LocalPurchasesTest, PinatasAreOfferedFromFridayThroughTheWeekendWhileUnderTheLimit) {
  LocalDataManager& local = Local();
  struct Case {
    DateTime now;
    int32_t bought;
    bool unlocked;
  };
  // In order: Thursday is closed, Friday is open, Sunday at 23:00 with two bought is still open,
  // Saturday with three bought has reached the limit, and Monday at 01:00 is closed again.
  for (const Case& c : {Case{DateTime::Utc(2026, 3, 5, 12), 0, false}, Case{DateTime::Utc(2026, 3, 6, 12), 0, true},
                        Case{DateTime::Utc(2026, 3, 8, 23), 2, true}, Case{DateTime::Utc(2026, 3, 7, 12), 3, false},
                        Case{DateTime::Utc(2026, 3, 9, 1), 0, false}}) {
    clock.Set(c.now);
    Player().Monet()->PlayerPinataBuyCount = c.bought;
    EXPECT_EQ(local.IsPinataUnlocked(), c.unlocked) << c.now.DayOfYear() << " " << c.bought;
  }
  // The last row left the count at 0, so one purchase makes it 1. The date is a Monday by then:
  // counting a purchase does not depend on the offer being open.
  local.OnPinataPackBought();
  EXPECT_EQ(local.PinataBoughtCount(), 1);
  EXPECT_EQ(local.CurrentPinataId(), Player().Monet()->PlayerPinataId);
}

TEST_F(LocalPurchasesTest, OfferFlagsAndCounts) {
  LocalDataManager& local = Local();
  local.SetShowStarterPack(true);
  EXPECT_TRUE(TakeMarked());
  // Setting the value it already has does not mark the data, which spares a save.
  local.SetShowStarterPack(true);
  EXPECT_FALSE(TakeMarked()) << "unchanged";
  local.SetShowLimitedPack(true);
  EXPECT_TRUE(local.HasShowLimitedPack());
  local.SetUpHasBoughtStarterPack();
  EXPECT_TRUE(local.HasBoughtStarterPack());

  // The limit is checked before each purchase, with 0, 1 and 2 packs bought, and is reached only
  // after the third.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(local.IsLimitedPackBoughtMax());
    local.OnLimitedPackBought();
  }
  EXPECT_TRUE(local.IsLimitedPackBoughtMax());
  // The stored number is not plain Unix seconds: 86400 would then read as 2 January 1970, not the
  // 6th.
  Basic().TimeStampLimitedPackEnd = 86400;
  EXPECT_EQ(local.GetTimeLimitedPackEnd(), DateTime::Utc(1970, 1, 6));

  raised.clear();
  local.SetUpHasBoughtRemoveAds();
  EXPECT_TRUE(local.HasBoughtRemoveAds());
  EXPECT_EQ(raised, std::vector<std::string>{"action 5"});
}

TEST_F(LocalPurchasesTest, OnlyTheHalloweenPackIsOfferedInItsWindow) {
  LocalDataManager& local = Local();
  // The date lies inside the window from the start, so the level alone decides the first two
  // answers.
  clock.Set(DateTime::Utc(2026, 10, 20));
  EXPECT_FALSE(local.IsSeasonalSalePackAvailable(SeasonalType::Halloween)) << "before its unlock level";
  Basic().CurrentLevel = 10;
  EXPECT_TRUE(local.IsSeasonalSalePackAvailable(SeasonalType::Halloween));
  EXPECT_FALSE(local.IsSeasonalSalePackAvailable(SeasonalType::ThanksGiving));
  EXPECT_FALSE(local.IsSeasonalSalePackAvailable(SeasonalType::Other));
  EXPECT_EQ(local.GetSeasonalPackEndTime(SeasonalType::Halloween), DateTime::Utc(2026, 10, 31));
  EXPECT_EQ(local.GetSeasonalPackEndTime(SeasonalType::Other), DateTime());
  // Three purchases use up the offer while both the date and the level still allow it.
  for (int i = 0; i < 3; ++i) local.OnSeasonalSalePackBought(SeasonalType::Halloween);
  EXPECT_FALSE(local.IsSeasonalSalePackAvailable(SeasonalType::Halloween)) << "bought out";
  EXPECT_EQ(local.GetSeasonalSalePackBoughtCount(SeasonalType::Halloween), 3);
  // The count goes back to 0 so that the date is the only thing left that can refuse the pack.
  Player().SeasonalSale()->HalloweenBought = 0;
  clock.Set(DateTime::Utc(2026, 11, 2));
  EXPECT_FALSE(local.IsSeasonalSalePackAvailable(SeasonalType::Halloween)) << "after the window";

  TakeMarked();
  // A type without a counter of its own still marks the data, but its count stays 0.
  local.OnSeasonalSalePackBought(SeasonalType::Other);
  EXPECT_TRUE(TakeMarked());
  EXPECT_EQ(local.GetSeasonalSalePackBoughtCount(SeasonalType::Other), 0);
  // The shown flag is separate from the offer: it can be set for a type whose pack was refused
  // above, and it touches no other type.
  local.MarkHasShowSeasonalPack(SeasonalType::ThanksGiving);
  EXPECT_TRUE(local.GetHasShowSeasonalPack(SeasonalType::ThanksGiving));
  EXPECT_FALSE(local.GetHasShowSeasonalPack(SeasonalType::Halloween));
  EXPECT_FALSE(local.GetHasShowSeasonalPack(SeasonalType::Other));
}

TEST_F(LocalPurchasesTest, AdAndPurchaseCounters) {
  LocalDataManager& local = Local();
  // A banner is neither counted nor marks the data; the other two formats have a total each.
  local.OnAdImpression(core::AdFormat::Banner);
  EXPECT_FALSE(TakeMarked());
  local.OnAdImpression(core::AdFormat::RewardedVideo);
  local.OnAdImpression(core::AdFormat::Interstitial);
  local.OnAdImpression(core::AdFormat::Interstitial);
  EXPECT_EQ(Player().Monet()->TotalRewards, 1);
  EXPECT_EQ(Player().Monet()->TotalInters, 2);
  EXPECT_TRUE(TakeMarked());

  local.OnIAPProduct("coin_pack_3", 4.99f);
  // Buying the same product again raises the total to 2 but adds no second entry to the list of
  // distinct products.
  local.OnIAPProduct("coin_pack_3", 4.99f);
  EXPECT_EQ(local.TotalTransactionsCount(), 2);
  EXPECT_EQ(Player().Monet()->UniqueTransactions, std::vector<std::string>{"coin_pack_3"});

  local.IncreaseReviveByAds();
  EXPECT_EQ(local.CurrentDailyRewardAdsWatched(), 0) << "the built-in rows allow none";
  remote.maxRevives = 2;
  // The earlier attempt was not counted because the limit was zero. Of these three, two are
  // counted and the third stops at the new limit of 2.
  for (int i = 0; i < 3; ++i) local.IncreaseReviveByAds();
  EXPECT_EQ(local.CurrentDailyRewardAdsWatched(), 2);
}

// The remote configuration's own values, before any fetch, are the built-in ones.
TEST_F(LocalPurchasesTest, TheRemoteConfigurationAnswersWithItsValues) {
  RemoteConfigValues values(FirebaseManager::Instance());
  // Comparing with the built-in object, not with literals, makes the test fail when a default is
  // changed in only one of the two places.
  const LocalDataRemoteValues builtIn;
  EXPECT_EQ(values.LimitedPackMaxBuyCount(), builtIn.LimitedPackMaxBuyCount());
  EXPECT_EQ(values.PinataPackMaxBuyCount(), builtIn.PinataPackMaxBuyCount());
  EXPECT_EQ(values.PiggyMaxCoins(), builtIn.PiggyMaxCoins());
  EXPECT_EQ(values.TestNewIap(), builtIn.TestNewIap());
  EXPECT_EQ(values.SwitchEcpm(), builtIn.SwitchEcpm());
  EXPECT_EQ(values.MaxRewardReviveDaily(), builtIn.MaxRewardReviveDaily());
  EXPECT_EQ(values.DayBlendedToAds(), builtIn.DayBlendedToAds());
  EXPECT_EQ(values.DayIapToAds(), builtIn.DayIapToAds());
  EXPECT_EQ(values.HalloweenMaxBuyCount(), builtIn.HalloweenMaxBuyCount());
  EXPECT_EQ(values.GetRemoteCorrectedLevel(24), 24);
  // Each date is tried with level 12 and level 9, one on either side of the level 10 that sufficed
  // in the Halloween test. The expected answers come from the built-in rule, so both must agree on
  // dates and level together.
  for (DateTime now : {DateTime::Utc(2026, 10, 20), DateTime::Utc(2026, 10, 8), DateTime::Utc(2026, 11, 1)}) {
    EXPECT_EQ(values.HalloweenPackActive(12, now), builtIn.HalloweenPackActive(12, now)) << now.DayOfYear();
    EXPECT_EQ(values.HalloweenPackActive(9, now), builtIn.HalloweenPackActive(9, now)) << now.DayOfYear();
  }
  EXPECT_EQ(values.HalloweenEnd(clock.UtcNow()), builtIn.HalloweenEnd(clock.UtcNow()));
}

}  // namespace
}  // namespace data
