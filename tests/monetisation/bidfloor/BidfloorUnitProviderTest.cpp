/*
 * Drives the ad unit provider with units whose loads are answered by hand, to pin when it loads,
 * retries and shows. Start fills the floor table and then initializes the provider, which at once
 * requests the default unit. A test answers that load, lets two seconds pass so that a bid-floor
 * round can open, and answers the round's loads one by one. The provider reacts inside those
 * answers, through the callbacks the unit stored in Load and Show, so the state can be checked
 * without another frame.
 */
#include "monetisation/ads/bidfloor/BidfloorUnitProvider.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "monetisation/bidfloor/RemoteValues.h"

namespace monetisation {
namespace {

// A unit whose loads the test answers by hand.
class HandUnit {
 public:
  void SetIdentifier(std::string identifier) { name = std::move(identifier); }
  void SetAdId(std::string id) { adId = std::move(id); }
  void SetEditorLoadFailChange(float) {}
  void SetBidPrice(double price) { bidPrice = price; }
  void Init() {}
  const std::string& AdId() const { return adId; }
  double BidPrice() const { return bidPrice; }
  // The eCPM is what the current ad pays and is 0 without one; the bid price is the value the
  // provider assigned.
  double Ecpm() const { return ecpm; }
  bool IsReady() const { return ready; }
  bool IsLoading() const { return loading; }
  void Load(std::function<void(int)> success, std::function<void(int)> failure) {
    ++requests;
    loading = true;
    onSuccess = std::move(success);
    onFail = std::move(failure);
    // Fails inside Load, before it returns. The callbacks and the loading flag must be set first,
    // because Answer checks the flag and calls the stored failure callback.
    if (failAtOnce) Answer(false);
  }
  // The unit stays ready after a successful show until Close, so a second show still reaches it;
  // refuseShow makes that one fail.
  bool Show() { return ready && !refuseShow; }
  void SetOnClose(std::function<void()> f) { onClose = std::move(f); }
  void SetOnShowSuccess(std::function<void(int)> f) { onShown = std::move(f); }
  void SetOnShowFail(std::function<void(int)> f) { onShowFail = std::move(f); }

  // The mediation service answers the outstanding load.
  void Answer(bool filled, double answerEcpm = 0) {
    // Without an outstanding load this fails the test and leaves Answer before an empty callback
    // could be called.
    ASSERT_TRUE(loading) << name;
    // The state changes before the callback runs, because the callback may load again. Exchange
    // empties the slot first for the same reason: callbacks stored by a new Load must survive.
    loading = false;
    ready = filled;
    ecpm = filled ? answerEcpm : 0;
    if (filled)
      std::exchange(onSuccess, nullptr)(0);
    else
      std::exchange(onFail, nullptr)(0);
  }
  void Close() {
    // The ad is gone before the callbacks run, so a round opened by the close sees this unit as
    // free to load.
    ready = false;
    ecpm = 0;
    if (onShown) std::exchange(onShown, nullptr)(0);
    if (onClose) std::exchange(onClose, nullptr)();
  }

  std::string name, adId;
  double bidPrice = 0, ecpm = 0;
  bool ready = false, loading = false, failAtOnce = false, refuseShow = false;
  int requests = 0;
  std::function<void(int)> onSuccess, onFail, onShown, onShowFail;
  std::function<void()> onClose;
};

struct OpportunityLog {
  virtual ~OpportunityLog() = default;
  virtual core::AdFormat Format() const = 0;
  virtual bool IsOpportunitySuccess() = 0;
  void StartOpportunity() { ++started; }
  void OpportunitySuccess(int) { ++served; }
  // A show opens the next opportunity whether it succeeded or failed, so started also grows after
  // a failed show.
  void OpportunityShowSuccess(int) { StartOpportunity(); }
  void OpportunityShowFail(int) { StartOpportunity(); }
  int started = 0, served = 0;
};

class HandProvider final : public AdUnitProviderBase<HandUnit, OpportunityLog> {
 public:
  core::AdFormat Format() const override { return core::AdFormat::Interstitial; }
  bool CanLoad() override { return canLoad; }
  void DisableAutoRetry(const std::string& adId) override { noRetry.push_back(adId); }
  bool canLoad = true;
  std::vector<std::string> noRetry;
};

class BidfloorUnitProviderTest : public core::testing::CoreTest {
 protected:
  // Bid-floor units b0.5 .. b8 with those floors, listed out of order.
  void Start(int loadCount = 3, std::vector<std::string> ids = {"b8", "b1", "b0.5", "b4", "b2"}) {
    // A row holds format, unit id and floor. The table is parsed before Init, so the floors are
    // known when the units are sorted.
    WaterfallManager::Parse("INTER,b0.5,0.5\nINTER,b1,1\nINTER,b2,2\nINTER,b4,4\nINTER,b8,8\n");
    BFSuperAdUnitConfig config;
    config.DefaultId = "def";
    config.BidfloorIds = std::move(ids);
    config.BidFloorLoadCount = loadCount;
    // The configuration is a local, so the pointer is valid only until Start returns.
    provider.Init(&config);
  }
  HandUnit& Unit(std::string_view id) {
    for (HandUnit* unit : provider.AllIds())
      if (unit->adId == id) return *unit;
    // An unknown id throws, so a misspelt one ends the test instead of returning a reference to
    // nothing.
    throw std::out_of_range(std::string(id));
  }
  // Which bid-floor units have a load outstanding.
  std::vector<std::string> Loading() {
    std::vector<std::string> ids;
    // The default unit is left out, so an empty result means that no round has a load running.
    for (HandUnit* unit : provider.BidfloorAdUnits())
      if (unit->loading) ids.push_back(unit->adId);
    return ids;
  }
  HandProvider provider;
};

TEST_F(BidfloorUnitProviderTest, UnitsAreNamedAndSortedByFloor) {
  Start();
  std::vector<std::string> names;
  for (HandUnit* unit : provider.AllIds()) names.push_back(unit->name);
  EXPECT_EQ(names, (std::vector<std::string>{"InterstitialDefault", "InterstitialBidfloor0_0.50",
                                             "InterstitialBidfloor1_1.00", "InterstitialBidfloor2_2.00",
                                             "InterstitialBidfloor3_4.00", "InterstitialBidfloor4_8.00"}));
  // Auto retry is turned off for the bid-floor units alone; the default unit is absent from the
  // list.
  EXPECT_EQ(provider.noRetry, (std::vector<std::string>{"b0.5", "b1", "b2", "b4", "b8"}));
  EXPECT_EQ(provider.started, 1);
  EXPECT_TRUE(Unit("def").loading);
}

TEST_F(BidfloorUnitProviderTest, ARoundStepsDownThroughItsWindow) {
  struct Case {
    const char* name;
    int loadCount;
    double defaultEcpm;
    std::vector<std::string> tried;  // in order, every load failing
  };
  // The window holds the loadCount lowest floors strictly above the default's eCPM and is tried
  // from its top. At 1.2 the floors 2, 4 and 8 qualify, so a count of 3 gives b8, b4, b2 and a
  // count of 1 gives just b2.
  for (const Case& c :
       {Case{"window of three above 1.2", 3, 1.2, {"b8", "b4", "b2"}}, Case{"nothing above 9", 3, 9.0, {}},
        Case{"a floor equal to the default is not above it", 3, 2.0, {"b8", "b4"}},
        Case{"window of one", 1, 1.2, {"b2"}}, Case{"window of none", 0, 1.2, {}}}) {
    core::testing::CoreInputs inputs;
    engine::testing::CapturedLog captured;
    engine::Runtime run({.seed = 1, .log = &captured});
    core::State().SetClock(&inputs.clock);
    core::State().SetPreferences(&inputs.preferences);
    HandProvider fresh;
    WaterfallManager::Parse("INTER,b0.5,0.5\nINTER,b1,1\nINTER,b2,2\nINTER,b4,4\nINTER,b8,8\n");
    BFSuperAdUnitConfig config;
    config.DefaultId = "def";
    config.BidfloorIds = {"b8", "b1", "b0.5", "b4", "b2"};
    config.BidFloorLoadCount = c.loadCount;
    fresh.Init(&config);
    fresh.DefaultAdUnit()->Answer(true, c.defaultEcpm);
    // Seven steps make 1.75 s, still inside the delay; the two after the check make 2.25 s.
    for (int i = 0; i < 7; ++i) run.Step(0.25f);
    EXPECT_FALSE(fresh.IsBidfloorRoundInProgress) << c.name;  // the round waits 2 s after the load
    for (int i = 0; i < 2; ++i) run.Step(0.25f);
    std::vector<std::string> tried;
    // A failed load starts the next one inside Answer, so no frame is needed between passes. The
    // guard ends the loop if the provider keeps asking.
    for (int guard = 0; guard < 10; ++guard) {
      HandUnit* loading = nullptr;
      for (HandUnit* unit : fresh.BidfloorAdUnits())
        if (unit->loading) loading = unit;
      if (!loading) break;
      tried.push_back(loading->adId);
      loading->Answer(false);
    }
    EXPECT_EQ(tried, c.tried) << c.name;
    EXPECT_FALSE(fresh.IsBidfloorRoundInProgress) << c.name;
    // A round that found nothing must not block later ones.
    EXPECT_TRUE(fresh.IsBidfloorLoadingAllowed) << c.name;
  }
}

TEST_F(BidfloorUnitProviderTest, ALoadedBidfloorAdHoldsBackRoundsUntilItIsShown) {
  Start();
  Unit("def").Answer(true, 1.2);
  Seconds(2.1f);
  Unit("b8").Answer(true, 8.3);
  EXPECT_FALSE(provider.IsBidfloorRoundInProgress);
  // Two fills so far, the default's and b8's, and both are counted.
  EXPECT_EQ(provider.served, 2);
  // The default unit shows and reloads: no new round while the bid-floor ad is held.
  bool closed = false;
  HandUnit* shown = provider.Show([&] { closed = true; });
  ASSERT_EQ(shown, &Unit("b8"));  // the ready unit that pays most
  Unit("b8").Close();
  EXPECT_TRUE(closed);
  // Closed with the default still ready: a round starts at once, 8 is the top of the window again.
  EXPECT_EQ(Loading(), (std::vector<std::string>{"b8"}));
  Unit("b8").Answer(true, 8.1);
  HandUnit* next = provider.Show(nullptr);
  ASSERT_EQ(next, &Unit("b8"));
  // With a bid-floor ad loaded, the default's own reload starts no round.
  Unit("def").ready = false;
  // The default's ad was taken away by hand above. The minute reload has to request it again, or
  // the next Answer would find no load to answer.
  Seconds(60);
  Unit("def").Answer(true, 1.2);
  // Longer than the two-second delay, so a round that was merely waiting would show up here.
  Seconds(3);
  EXPECT_TRUE(Loading().empty());
  EXPECT_FALSE(provider.IsBidfloorRoundInProgress);
}

TEST_F(BidfloorUnitProviderTest, TheTopOfTheWindowAlreadyLoadingEndsTheRound) {
  Start();
  Unit("b8").loading = true;  // left from an earlier request
  Unit("def").Answer(true, 1.2);
  Seconds(2.1f);
  EXPECT_FALSE(provider.IsBidfloorRoundInProgress);
  // The round does not step down past a top unit that is busy: b4 is never asked.
  EXPECT_EQ(Unit("b4").requests, 0);
}

TEST_F(BidfloorUnitProviderTest, EqualEcpmShowsTheEarlierUnitAndNoneReadyClosesAtOnce) {
  Start();
  bool closed = false;
  EXPECT_EQ(provider.Show([&] { closed = true; }), nullptr);
  EXPECT_TRUE(closed);
  Unit("def").Answer(true, 2.0);
  Seconds(2.1f);
  Unit("b8").Answer(false);
  Unit("b4").Answer(false);
  // Floor 2 is not above an eCPM of 2.0, so the round ended after b4 without asking for b2. Its ad
  // is therefore set by hand to make the tie.
  Unit("b2").ready = true;
  Unit("b2").ecpm = 2.0;
  EXPECT_EQ(provider.Show(nullptr), &Unit("def"));
}

// A second show while the first ad is still on its way is refused by the unit: the second caller hears at once,
// and the first one's close still comes when its ad closes.
TEST_F(BidfloorUnitProviderTest, ARefusedShowClosesAtOnceAndKeepsTheShowInProgress) {
  // No bid-floor ids, so the default is the sole unit and no round interferes.
  Start(3, {});
  Unit("def").Answer(true, 1.0);
  int first = 0, second = 0;
  ASSERT_EQ(provider.Show([&] { ++first; }), &Unit("def"));
  Unit("def").refuseShow = true;
  EXPECT_EQ(provider.Show([&] { ++second; }), nullptr);
  EXPECT_EQ(second, 1);
  // The refused call must neither run the first caller's callback nor replace it.
  EXPECT_EQ(first, 0);
  Unit("def").Close();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(BidfloorUnitProviderTest, DefaultFailuresBackOffWithOneRetryPendingAndARateThatStaysFlat) {
  Start(3, {});
  HandUnit& unit = Unit("def");
  // Set after Start, so the first request is still outstanding and is answered by hand; the
  // retries then fail inside Load.
  unit.failAtOnce = true;
  unit.Answer(false);  // the first request, from the start
  // Request times in quarter seconds over an hour offline.
  std::vector<int> times;
  for (int quarter = 1; quarter <= 4 * 3600; ++quarter) {
    int before = unit.requests;
    Frames(1, 0.25f);
    if (unit.requests != before) times.push_back(quarter);
  }
  // Retries after 2, 4, 8, 16, 32, then 64 s; the minute reload leaves a unit with a pending retry alone.
  const std::vector<int> start = {2 * 4, 6 * 4, 14 * 4, 30 * 4, 62 * 4, 126 * 4, 190 * 4, 254 * 4};
  // Guards the iterator arithmetic below, which needs at least eight entries.
  ASSERT_GE(times.size(), start.size());
  EXPECT_EQ(std::vector<int>(times.begin(), times.begin() + long(start.size())), start);
  // Counts requests from one second up to, but not including, another; times are in quarter
  // seconds.
  auto within = [&](int from, int to) {
    return std::count_if(times.begin(), times.end(), [&](int t) { return t >= from * 4 && t < to * 4; });
  };
  // Twenty minutes at 64 s apart hold 18 or 19 requests. A higher count in the later window would
  // mean that retries pile up.
  EXPECT_NEAR(double(within(600, 1800)), double(within(2400, 3600)), 1.0);
  EXPECT_LE(within(2400, 3600), 20);  // one every 64 s
  // The counter stops at 6, which matches the longest delay: 2 to the power of 6 is 64 s.
  EXPECT_EQ(provider.RetryAttemptCount, 6);
}

TEST_F(BidfloorUnitProviderTest, AStuckRoundIsReleasedAfterTenMinutes) {
  Start();
  Unit("def").Answer(true, 1.2);
  Seconds(2.1f);
  ASSERT_EQ(Loading(), (std::vector<std::string>{"b8"}));
  // b8 is never answered. These 599 s stay just short of the ten-minute limit, and the two seconds
  // after the check pass it.
  Frames(4 * 599, 0.25f);
  EXPECT_TRUE(provider.IsBidfloorLoading);
  Frames(4 * 2, 0.25f);
  EXPECT_FALSE(provider.IsBidfloorLoading);
  EXPECT_FALSE(provider.IsBidfloorLoadingAllowed);  // until the next close
  // The release ends the loading state but leaves the round marked as open.
  EXPECT_TRUE(provider.IsBidfloorRoundInProgress);
}

TEST_F(BidfloorUnitProviderTest, AnInvalidConfigurationFails) {
  EXPECT_THROW(provider.Init(nullptr), std::invalid_argument);
  BFSuperAdUnitConfig config;
  // A default-constructed configuration has no DefaultId, which is refused like a null pointer:
  // logged, then thrown.
  EXPECT_THROW(provider.Init(&config), std::invalid_argument);
  EXPECT_EQ(LogCount("[Ads] [Provider] Config is null"), 1u);
  EXPECT_EQ(LogCount("[Ads] [Provider] DefaultId is null or empty"), 1u);
  EXPECT_FALSE(provider.IsReady());
}

TEST_F(BidfloorUnitProviderTest, AnUnlistedFloorIsNeverLoadedAndAnEmptyIdMakesNoUnit) {
  Start(3, {"b2", "", "unlisted"});
  // Three ids were given; the empty one is dropped.
  EXPECT_EQ(provider.BidfloorAdUnits().size(), 2u);
  EXPECT_EQ(provider.BidfloorAdUnits()[0]->adId, "unlisted");  // floor 0
  // At 0.1 the floor of b2 lies above the default, while the floor 0 of the unlisted unit does
  // not, so it stays out of the window even after b2 fails.
  Unit("def").Answer(true, 0.1);
  Seconds(2.1f);
  EXPECT_EQ(Loading(), (std::vector<std::string>{"b2"}));
  Unit("b2").Answer(false);
  EXPECT_EQ(Unit("unlisted").requests, 0);
}

}  // namespace
}  // namespace monetisation
