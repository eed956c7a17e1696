// Ad units over a fake mediation service: the unit's states and callbacks through load, show, display, close and
// their failures, and the routing of the service's reports by ad-unit id and the "*" wildcard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sdk/EventBus.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/AdsFixture.h"
#include "monetisation/ads/units/AdCallback.h"
#include "monetisation/ads/units/AdListeners.h"
#include "monetisation/ads/units/AdUnit.h"

namespace monetisation {
namespace {

using platform::MediationFormat;

// Two units, each initialised under its own id, over the fake service. Tests queue a report on sdk
// and call Step to deliver it; the callbacks append to events, so one comparison checks which
// callbacks ran, how often and in what order.
class AdUnitTest : public testing::AdsTest {
 protected:
  AdUnitTest() {
    unit.SetAdId("inter_a");
    unit.Init();
    rewarded.SetAdId("reward_a");
    rewarded.Init();
  }
  // A load of `target` with callbacks that write into `events` under `tag`.
  void Load(AdUnit& target, const std::string& tag) {
    // Both callbacks may get a null pointer, written as "none". That separates a refusal by the
    // unit itself, which has no service error to pass on, from a failure the service reported.
    target.Load(
        [this, tag](const data::AdInfo* info) { events.push_back(tag + " loaded " + (info ? "info" : "none")); },
        [this, tag](const data::AdErrorInfo* error) {
          events.push_back(tag + " failed " + (error ? error->message : "none"));
        });
  }
  void WatchShow(AdUnit& target) {
    target.SetOnClose([this] { events.push_back("close"); });
    target.SetOnShowSuccess([this](const data::AdInfo*) { events.push_back("shown"); });
    // The message is read without a null check, so this watcher fits only show failures that carry
    // an error.
    target.SetOnShowFail([this](const data::AdErrorInfo* error) { events.push_back("show failed " + error->message); });
  }
  AdUnitInterstitial unit;
  AdUnitRewarded rewarded;
  std::vector<std::string> events;
};

TEST_F(AdUnitTest, AUnitRunsFromLoadThroughDisplayToClose) {
  // The service is given an ad before the unit has asked for one, so readiness needs both: an ad
  // held by the service and a load asked for by the unit.
  sdk.Loaded(MediationFormat::Interstitial, "inter_a", 0.004);
  Step();
  EXPECT_FALSE(unit.IsReady()) << "never asked to load, whatever the service holds";
  EXPECT_FALSE(unit.Show());

  Load(unit, "a");
  EXPECT_EQ(unit.State(), EAdUnitState::Loading);
  EXPECT_TRUE(unit.IsLoading());
  EXPECT_EQ(sdk.Count("load", "inter_a"), 1);
  // The unit is ready while its state is still Loading, because readiness follows the ad the
  // service holds and does not wait for the load report. Code must not take IsReady to mean that
  // the state is Loaded.
  EXPECT_TRUE(unit.IsReady()) << "the service already held an ad";
  sdk.Loaded(MediationFormat::Interstitial, "inter_a", 0.004);
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"a loaded info"});
  EXPECT_EQ(unit.State(), EAdUnitState::Loaded);
  // The report gives revenue for one impression and Ecpm is for a thousand: 0.004 * 1000 = 4.0.
  EXPECT_DOUBLE_EQ(unit.Ecpm(), 4.0);
  EXPECT_FALSE(unit.IsLoading());

  events.clear();
  // The failure callback runs inside Load, with no frame stepped. No second request goes out, and
  // the loaded ad and its state are kept.
  Load(unit, "again");
  EXPECT_EQ(events, std::vector<std::string>{"again failed none"}) << "a ready unit refuses at once";
  EXPECT_EQ(unit.State(), EAdUnitState::Loaded);
  EXPECT_EQ(sdk.Count("load", "inter_a"), 1);

  events.clear();
  WatchShow(unit);
  EXPECT_TRUE(unit.Show());
  EXPECT_EQ(unit.State(), EAdUnitState::Showing);
  EXPECT_EQ(sdk.Count("show", "inter_a"), 0) << "the request goes out on a later frame";
  Step();
  EXPECT_EQ(sdk.Count("show", "inter_a"), 1);
  // The service's display report, not the sending of the request, moves the unit from Showing to
  // Displayed.
  sdk.Displayed(MediationFormat::Interstitial, "inter_a");
  Step();
  EXPECT_EQ(unit.State(), EAdUnitState::Displayed);
  // An ad is used up once displayed, so its price and details are cleared. Otherwise a later price
  // comparison could use an ad that is gone.
  EXPECT_EQ(unit.Ecpm(), 0);
  EXPECT_TRUE(unit.AdInfo().adUnitId.empty());
  sdk.Hidden(MediationFormat::Interstitial, "inter_a");
  // A doubled report from the service must not close twice, since the game would then go on twice.
  sdk.Hidden(MediationFormat::Interstitial, "inter_a");
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "close"})) << "each callback runs once";
  EXPECT_EQ(unit.State(), EAdUnitState::Displayed) << "hidden is never entered";
}

TEST_F(AdUnitTest, ASecondLoadReplacesTheFirstsCallbacksAndAFailureIsReported) {
  Load(unit, "first");
  Load(unit, "second");
  EXPECT_EQ(sdk.Count("load", "inter_a"), 2) << "sent again while one is out";
  // One failure answers both requests, and only the second caller hears of it. The first caller
  // gets neither a success nor a failure, so a caller that waits on Load must allow for being
  // replaced.
  sdk.LoadFailed(MediationFormat::Interstitial, "inter_a");
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"second failed No fill"});
  EXPECT_EQ(unit.State(), EAdUnitState::LoadFailed);
  EXPECT_FALSE(unit.IsLoading());
}

TEST_F(AdUnitTest, ADisplayFailureClosesBeforeItReportsTheFailure) {
  Load(unit, "a");
  sdk.Loaded(MediationFormat::Interstitial, "inter_a", 0.001);
  Step();
  events.clear();
  WatchShow(unit);
  ASSERT_TRUE(unit.Show());
  Step();
  sdk.DisplayFailed(MediationFormat::Interstitial, "inter_a");
  Step();
  // The close callback runs even though the ad was not displayed, so a caller that waits for it
  // alone is released. Code that pays on close has to tell this case apart, as the failure arrives
  // only afterwards.
  EXPECT_EQ(events, (std::vector<std::string>{"close", "show failed Display failed"}));
  EXPECT_EQ(unit.State(), EAdUnitState::DisplayFailed);
}

TEST_F(AdUnitTest, ARewardedUnitPaysOnlyOnItsRewardReport) {
  int paid = 0;
  Load(rewarded, "r");
  sdk.Loaded(MediationFormat::Rewarded, "reward_a", 0.01);
  Step();
  rewarded.SetOnReceived([&] { ++paid; });
  ASSERT_TRUE(rewarded.Show());
  Step();
  // Being displayed pays nothing by itself; the reward report has to come, and for this unit's id.
  sdk.Displayed(MediationFormat::Rewarded, "reward_a");
  sdk.Rewarded("inter_a");  // another unit's reward
  Step();
  EXPECT_EQ(paid, 0);
  sdk.Rewarded("reward_a");
  // The second report checks that the reward callback is used up by the first, so one show pays at
  // most once.
  sdk.Rewarded("reward_a");
  Step();
  EXPECT_EQ(paid, 1);
}

TEST_F(AdUnitTest, ReportsReachTheirIdThenTheWildcardAndRaiseTheAdEvents) {
  std::vector<std::string> order;
  // The wildcard is registered before the second handler for "inter_a" and is still expected after
  // it, so the order of registration does not decide between the two groups.
  AdCallback::RegisterOnAdLoadedEvent(
      "*", [&](EAdFormat, const data::AdInfo& info) { order.push_back("* " + info.adUnitId); });
  AdCallback::RegisterOnAdLoadedEvent("inter_a", [&](EAdFormat, const data::AdInfo&) { order.push_back("own 2"); });
  // Both objects are made before the reports are sent, so that they take in each of them; the
  // event checks and the showing checks below depend on that.
  AdEventBusRaiser raiser;
  AdFullscreenShowingState showing;
  std::vector<core::AdImpressionEvent> impressions;
  std::vector<core::AdLoadedEvent> loads;
  core::EventBinding<core::AdImpressionEvent> onImpression(
      [&](const core::AdImpressionEvent& event) { impressions.push_back(event); });
  core::EventBinding<core::AdLoadedEvent> onLoad([&](const core::AdLoadedEvent& event) { loads.push_back(event); });
  core::EventBus<core::AdImpressionEvent>::Register(onImpression);
  core::EventBus<core::AdLoadedEvent>::Register(onLoad);

  Load(unit, "unit");
  sdk.Loaded(MediationFormat::Interstitial, "inter_a", 0.002);
  // No unit owns this id. The wildcard and the event bus must hear of it anyway, and the service's
  // Rewarded format arrives as RewardedVideo.
  sdk.Loaded(MediationFormat::Rewarded, "nobody", 0.002);
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"own 2", "* inter_a", "* nobody"}))
      << "the unit's handler came first, then the later one for its id, then the wildcard";
  EXPECT_EQ(events, std::vector<std::string>{"unit loaded info"});
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].adUnit, "nobody");
  EXPECT_EQ(loads[1].format, EAdFormat::RewardedVideo);

  sdk.BannerExpanded("banner_a");
  Step();
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].format, EAdFormat::Banner);
  EXPECT_EQ(impressions[0].position, "") << "no fullscreen request yet";
  EXPECT_TRUE(showing.IsShowing()) << "an expanded banner counts as shown";

  // The position is stored before the display report, as a show request would do, and the
  // impression picks it up. The banner impression above came with nothing stored and so had an
  // empty position.
  AdStatic::SetCurrentAdPosition("FA_Replay", EAdFormat::Interstitial);
  sdk.Displayed(MediationFormat::Interstitial, "unknown_unit");
  Step();
  ASSERT_EQ(impressions.size(), 2u);
  EXPECT_EQ(impressions[1].adUnit, "unknown_unit");
  EXPECT_EQ(impressions[1].position, "FA_Replay");
  sdk.Hidden(MediationFormat::Interstitial, "unknown_unit");
  Step();
  EXPECT_FALSE(showing.IsShowing());
  EXPECT_FALSE(AdStatic::IsFullscreenAdsShowing());
}

TEST_F(AdUnitTest, ADestroyedUnitHearsNothing) {
  // This unit shares its id with the fixture's own, so the report below still has a handler to
  // reach. The fixture's unit was not asked to load and has no callbacks to run, so an entry in
  // events could come only from the destroyed one.
  auto gone = std::make_unique<AdUnitInterstitial>();
  gone->SetAdId("inter_a");
  gone->Init();
  gone->Load([&](const data::AdInfo*) { events.push_back("gone loaded"); }, nullptr);
  // Destroyed while its load is still out, which is when a handler left behind would be called on
  // a dead object.
  gone.reset();
  sdk.Loaded(MediationFormat::Interstitial, "inter_a", 0.002);
  Step();
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace monetisation
