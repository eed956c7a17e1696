// The default mediation mode over a fake mediation service: the retry back-off and the minute reload, with one
// retry pending however often loads fail; closing and failing interstitials; rewarded videos and the better-paying
// interstitial that may stand in for them; and the banner's wanted and actual state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sdk/EventBus.h"
#include "core/sdk/ServiceLocator.h"
#include "engine/scene/GameObject.h"
#include "monetisation/ads/AdsFixture.h"
#include "monetisation/ads/bidfloor/Segments.h"
#include "monetisation/ads/defaultmode/AdMaxDefault.h"

namespace monetisation {
namespace {

using platform::MediationFormat;

// A component to own the provider's waits.
class Owner final : public engine::Component {};

// Runs the real default mode over the fake service and fake remote values. Start brings it to the
// point where the first loads are out; from there a test plays the service's part by queuing
// reports and stepping frames, and reads the requests that come back from sdk's record. owner is
// declared before provider because members are built in that order and the provider is given the
// owner.
class DefaultModeTest : public testing::AdsTest {
 protected:
  // The members are already built when this body runs, so the provider is constructed before the
  // remote values are registered. They are in place by the time Init is called.
  DefaultModeTest() { core::GlobalService<data::IRemoteConfig>::Register(remote); }
  // Starts the mode and lets the service report that it is ready.
  void Start() {
    provider.Configure({.interstitialId = "inter", .rewardedVideoId = "reward", .bannerId = "banner", .aoaId = ""});
    provider.Init();
    sdk.FinishInitialize();
    Step();
    Step();  // the compare switch is read once the remote values are there
  }
  void Fill(MediationFormat format, const char* id, double revenue) {
    sdk.Loaded(format, id, revenue);
    Step();
  }
  // The waits between the load requests of `id`, rounded to whole seconds.
  std::vector<int> Gaps(const char* id) const {
    // n requests give n - 1 gaps, and a single request gives none. Rounding absorbs the frame or
    // so by which a wait overshoots, as time moves in steps of a sixtieth of a second.
    std::vector<float> times = sdk.Times("load", id);
    std::vector<int> gaps;
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(int(std::lround(times[i] - times[i - 1])));
    return gaps;
  }

  testing::FakeRemoteConfig remote;
  Owner& owner = engine::GameObject::Create("Ads").Add<Owner>();
  AdMaxDefault provider{owner};
};

TEST_F(DefaultModeTest, NothingIsReadyUntilTheServiceHasStarted) {
  int closed = 0;
  provider.Configure({.interstitialId = "inter", .rewardedVideoId = "reward", .bannerId = "banner", .aoaId = ""});
  // Looked up before Init as well as after, so the later find can be put down to Init and not to
  // the constructor or Configure.
  ASSERT_EQ(core::ServiceLocator::Global().TryGet<IAdmobBiddingIdsProvider>(), nullptr);
  provider.Init();
  EXPECT_EQ(sdk.Count("initialize"), 1);
  EXPECT_NE(core::ServiceLocator::Global().TryGet<IAdmobBiddingIdsProvider>(), nullptr)
      << "the bidding ids are offered in this mode too";
  EXPECT_FALSE(provider.IsInterstitialReady());
  // A show asked for too early is refused, yet its close callback runs at once, so the game does
  // not stall while the service starts.
  EXPECT_FALSE(provider.ShowInterstitial([&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  provider.ShowBanner();
  EXPECT_TRUE(provider.InterstitialIds().empty());
  EXPECT_EQ(sdk.Count("load"), 0);

  int started = 0;
  core::EventBinding<core::MaxInitializedEvent> onStart([&] { ++started; });
  core::EventBus<core::MaxInitializedEvent>::Register(onStart);
  sdk.FinishInitialize();
  Step();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(sdk.Count("load", "inter"), 1);
  EXPECT_EQ(sdk.Count("load", "reward"), 1);
  // Exactly one creation: the early ShowBanner above neither made a banner of its own nor caused a
  // second one at start.
  EXPECT_EQ(sdk.Count("create_banner", "banner"), 1);
  EXPECT_EQ(sdk.unitParameters["banner/adaptive_banner"], "true");
  EXPECT_EQ(provider.InterstitialIds().size(), 1u);
  // Sending the first load also opens the format's tracking opportunity, before any ad has
  // arrived.
  EXPECT_FALSE(Opportunity(EAdFormat::Interstitial).empty());
}

TEST_F(DefaultModeTest, AFormatWithoutAnIdIsLeftOutAndNeverReady) {
  provider.Configure({.interstitialId = "", .rewardedVideoId = "reward", .bannerId = "", .aoaId = ""});
  provider.Init();
  sdk.FinishInitialize();
  Step();
  // Counted over all ids, so a request sent with an empty id would show up here.
  EXPECT_EQ(sdk.Count("load"), 1);
  EXPECT_EQ(sdk.Count("load", "reward"), 1);
  EXPECT_EQ(sdk.Count("create_banner"), 0);
  int closed = 0;
  // There is no interstitial unit at all in this setup, and the caller still gets its close
  // callback.
  EXPECT_FALSE(provider.ShowInterstitial([&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  provider.ShowBanner();
  EXPECT_FALSE(provider.IsBannerShowing());
}

TEST_F(DefaultModeTest, FailedLoadsBackOffToAMinute) {
  // The fake answers each load by itself, and with fill off each answer is a failure, so the
  // retries run without the test queuing reports.
  sdk.answerLoads = true;
  sdk.fill = false;
  Start();
  // Eight gaps need 2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 = 254 s, so 300 s leaves room for the nine
  // requests they lie between.
  Run(300);
  // The minute reload never adds a request while one is out or a retry waits.
  for (const char* unit : {"inter", "reward"}) {
    std::vector<int> gaps = Gaps(unit);
    ASSERT_GE(gaps.size(), 8u) << unit;
    EXPECT_EQ(std::vector<int>(gaps.begin(), gaps.begin() + 8), (std::vector<int>{2, 4, 8, 16, 32, 64, 64, 64}))
        << unit;
  }
}

TEST_F(DefaultModeTest, EachFailureWaitsTheNextStepOfTheBackOff) {
  Start();
  struct Case {
    int failures;
    float wait;
  };
  // The wait doubles with each failure and stops at 64 s: 2 to the power 5 is 32, 2 to the power 6
  // is 64, and 7 or 30 failures still give 64. The last row guards against a large count
  // overflowing or stretching the wait.
  for (const Case& c : {Case{1, 2}, Case{2, 4}, Case{5, 32}, Case{6, 64}, Case{7, 64}, Case{30, 64}})
    EXPECT_EQ(DefaultFormatBase::RetryDelay(c.failures), c.wait) << c.failures;

  // Fail three times, succeed, then fail again: the wait is 2 s again.
  for (int i = 0; i < 3; ++i) {
    sdk.LoadFailed(MediationFormat::Rewarded, "reward");
    // The extra 0.1 s lets the retry go out before the next failure is reported, so each failure
    // answers a request that was really sent. The waits here are 2, 4 and 8 s.
    Run(DefaultFormatBase::RetryDelay(i + 1) + 0.1f);
  }
  EXPECT_EQ(provider.RewardVideo()->RetryCount(), 3);
  // A successful load clears the failure count, which is what brings the next wait back to 2 s.
  Fill(MediationFormat::Rewarded, "reward", 0.003);
  EXPECT_EQ(provider.RewardVideo()->RetryCount(), 0);
  EXPECT_TRUE(Served(EAdFormat::RewardedVideo));
  const int before = sdk.Count("load", "reward");
  ASSERT_TRUE(provider.RewardVideo()->Show(nullptr));
  Step();
  sdk.Displayed(MediationFormat::Rewarded, "reward");
  sdk.Hidden(MediationFormat::Rewarded, "reward");
  Step();
  EXPECT_EQ(sdk.Count("load", "reward"), before + 1) << "a close reloads at once";
  sdk.LoadFailed(MediationFormat::Rewarded, "reward");
  Step();
  // These 1.9 s and the frame above stay just short of the 2 s wait; the 0.2 s that follow go past
  // it. Together they pin the wait from both sides, where a wait left at 16 s would miss the
  // second check.
  Run(1.9f);
  EXPECT_EQ(sdk.Count("load", "reward"), before + 1);
  Run(0.2f);
  EXPECT_EQ(sdk.Count("load", "reward"), before + 2);
}

TEST_F(DefaultModeTest, AnHourOfNoFillKeepsTheRequestRateFlat) {
  sdk.answerLoads = true;
  sdk.fill = false;
  Start();
  std::vector<int> perTenMinutes;
  // Each block counts its own requests. If the retry and the minute reload each kept a chain of
  // requests going, the count would climb from block to block.
  for (int block = 0; block < 6; ++block) {
    const int before = sdk.Count("load", "inter") + sdk.Count("load", "reward");
    Run(600);
    perTenMinutes.push_back(sdk.Count("load", "inter") + sdk.Count("load", "reward") - before);
  }
  // Two units, a request every 64 s each once backed off: nine or ten each in ten minutes, never more.
  for (size_t block = 1; block < perTenMinutes.size(); ++block) {
    EXPECT_GE(perTenMinutes[block], 18) << block;
    EXPECT_LE(perTenMinutes[block], 20) << block;
  }
}

TEST_F(DefaultModeTest, InterstitialsCloseOnceAndReloadEvenAfterADisplayFailure) {
  Start();
  // Both passes use the same provider, so the second also depends on the reload the first one left
  // out: without it there would be no load for Fill to answer.
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "display failure" : "closed by the player");
    Fill(MediationFormat::Interstitial, "inter", 0.002);
    int closed = 0;
    ASSERT_TRUE(provider.ShowInterstitial([&] { ++closed; }));
    Step();
    // Taken after the show has gone out, so the one extra load can come only from the close or the
    // display failure.
    const int loads = sdk.Count("load", "inter");
    if (fails) {
      sdk.DisplayFailed(MediationFormat::Interstitial, "inter");
    } else {
      sdk.Displayed(MediationFormat::Interstitial, "inter");
      sdk.Hidden(MediationFormat::Interstitial, "inter");
    }
    Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sdk.Count("load", "inter"), loads + 1);
  }
}

// The ad counts as ready until the show goes out on the next frame; a second show asked for before then is refused
// and leaves the first caller's callbacks in place.
TEST_F(DefaultModeTest, ASecondShowOnItsWayIsRefusedAndTheFirstCallerHearsBack) {
  Start();
  Fill(MediationFormat::Interstitial, "inter", 0.002);
  int first = 0, second = 0;
  ASSERT_TRUE(provider.ShowInterstitial([&] { ++first; }));
  // No frame has run since the first show, so the request is still on its way. If this call were
  // accepted it would replace the first caller's callback, and that caller would hear nothing.
  EXPECT_FALSE(provider.ShowInterstitial([&] { ++second; }));
  EXPECT_EQ(second, 1) << "refused at once, like an ad that is not ready";
  Step();
  sdk.Displayed(MediationFormat::Interstitial, "inter");
  sdk.Hidden(MediationFormat::Interstitial, "inter");
  Step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(sdk.Count("show", "inter"), 1);

  Fill(MediationFormat::Rewarded, "reward", 0.002);
  int paidFirst = 0, paidSecond = 0;
  provider.ShowRewardedVideo([&] { ++paidFirst; });
  // The refused caller gets no callback here, unlike the interstitial's second caller, whose close
  // callback runs at once: calling it would pay a reward.
  provider.ShowRewardedVideo([&] { ++paidSecond; });
  Step();
  sdk.Displayed(MediationFormat::Rewarded, "reward");
  // The reward report comes before the close, while the first caller's callback is still held.
  sdk.Rewarded("reward");
  sdk.Hidden(MediationFormat::Rewarded, "reward");
  Step();
  EXPECT_EQ(paidFirst, 1) << "the reward goes to the one who asked for the video shown";
  EXPECT_EQ(paidSecond, 0);
  EXPECT_EQ(sdk.Count("show", "reward"), 1);
}

TEST_F(DefaultModeTest, ABetterPayingInterstitialStandsInForARewardedVideoOnlyWhenAllowed) {
  struct Case {
    const char* name;
    const char* compare;         // the remote switch
    double rewardedRevenue;      // 0: not ready
    double interstitialRevenue;  // 0: not ready
    const char* shown;           // the unit shown, "" for none
  };
  // Both ads are ready in the first four rows. With the switch at "0", or at any text other than
  // "1" such as "true", the video is shown even at 0.001 against 0.009. With "1" the interstitial
  // must pay strictly more: 0.004 against 0.004 keeps the video, 0.002 beats 0.001. With no video
  // ready the interstitial stands in, and with neither ready nothing is shown.
  for (const Case& c : {Case{"off", "0", 0.001, 0.009, "reward"}, Case{"true is not 1", "true", 0.001, 0.009, "reward"},
                        Case{"equal keeps the video", "1", 0.004, 0.004, "reward"},
                        Case{"better interstitial", "1", 0.001, 0.002, "inter"},
                        Case{"no video", "1", 0, 0.001, "inter"}, Case{"neither", "1", 0, 0, ""}}) {
    SCOPED_TRACE(c.name);
    testing_support::FakeMediation fresh;
    // Every row gets its own runtime, service and mode, so no ad or switch value carries over. The
    // fixture's Step drives the other service and runtime, hence the local step below.
    engine::Runtime runtime({.seed = 3, .log = &log});
    core::State().SetClock(&clock);
    core::State().SetPreferences(&preferences);
    core::GlobalService<platform::Mediation>::Register(fresh);
    testing::FakeRemoteConfig values;
    // The value has to be in place before the mode starts, because the switch is read during the
    // steps that follow and not at each show.
    values.values[std::string(CompareWithInterWhenShowRewardedPermission::RemoteConfigKey)] = c.compare;
    core::GlobalService<data::IRemoteConfig>::Register(values);
    Owner& host = engine::GameObject::Create("Ads").Add<Owner>();
    AdMaxDefault mode(host);
    mode.Configure({.interstitialId = "inter", .rewardedVideoId = "reward", .bannerId = "banner", .aoaId = ""});
    mode.Init();
    fresh.FinishInitialize();
    auto step = [&] {
      fresh.Pump();
      runtime.Step(1.0f / 60);
    };
    step();
    step();
    // Zero queues no report at all, which leaves the unit not ready, instead of loading an ad that
    // pays nothing.
    if (c.rewardedRevenue > 0) fresh.Loaded(MediationFormat::Rewarded, "reward", c.rewardedRevenue);
    if (c.interstitialRevenue > 0) fresh.Loaded(MediationFormat::Interstitial, "inter", c.interstitialRevenue);
    step();
    int paid = 0;
    mode.ShowRewardedVideo([&] { ++paid; });
    step();
    // The count is compared with a truth value, so the expected unit must be shown exactly once
    // and the other one not at all.
    EXPECT_EQ(fresh.Count("show", "reward"), std::string(c.shown) == "reward");
    EXPECT_EQ(fresh.Count("show", "inter"), std::string(c.shown) == "inter");
    if (std::string(c.shown) == "inter") {
      fresh.Displayed(MediationFormat::Interstitial, "inter");
      fresh.Hidden(MediationFormat::Interstitial, "inter");
      step();
      EXPECT_EQ(paid, 1) << "the stand-in pays when it closes";
    }
    if (std::string(c.shown).empty()) EXPECT_EQ(paid, 0);
  }
}

TEST_F(DefaultModeTest, AStandInInterstitialThatFailsToDisplayPaysNothing) {
  remote.values[std::string(CompareWithInterWhenShowRewardedPermission::RemoteConfigKey)] = "1";
  Start();
  ASSERT_TRUE(provider.ComparePermission().CanCompare());
  Fill(MediationFormat::Interstitial, "inter", 0.005);
  int paid = 0;
  provider.ShowRewardedVideo([&] { ++paid; });
  Step();
  ASSERT_EQ(sdk.Count("show", "inter"), 1);
  const int loads = sdk.Count("load", "inter");
  sdk.DisplayFailed(MediationFormat::Interstitial, "inter");
  Step();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(sdk.Count("load", "inter"), loads + 1) << "it reloads all the same";
}

TEST_F(DefaultModeTest, ASkippedVideoLeavesNoRewardForTheNextShow) {
  Start();
  int first = 0, second = 0;
  Fill(MediationFormat::Rewarded, "reward", 0.002);
  provider.ShowRewardedVideo([&] { ++first; });
  Step();
  sdk.Displayed(MediationFormat::Rewarded, "reward");
  // Closed with no reward report, which is how a skipped video looks. The first caller's reward
  // callback has to be dropped here, or the next video's reward would reach it too.
  sdk.Hidden(MediationFormat::Rewarded, "reward");
  Step();
  // This answers the reload sent when the skipped video closed.
  Fill(MediationFormat::Rewarded, "reward", 0.002);
  provider.ShowRewardedVideo([&] { ++second; });
  Step();
  sdk.Displayed(MediationFormat::Rewarded, "reward");
  sdk.Rewarded("reward");
  sdk.Hidden(MediationFormat::Rewarded, "reward");
  Step();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(DefaultModeTest, TheBannerFollowsTheLastWishAndShowsOnlyOnceItHasPaid) {
  Start();
  provider.ShowBanner();
  EXPECT_FALSE(provider.IsBannerShowing()) << "no paid impression yet";
  // The paid report stands for the banner being really on screen: the wish was stored by
  // ShowBanner, and showing needs both the wish and the payment.
  sdk.Paid(MediationFormat::Banner, "banner", 0.0004);
  Step();
  EXPECT_TRUE(provider.IsBannerShowing());
  provider.HideBanner();
  EXPECT_FALSE(provider.IsBannerShowing());

  // Hidden before it loads: a fresh load keeps it hidden.
  const int shows = sdk.Count("show_banner", "banner"), hides = sdk.Count("hide_banner", "banner");
  // The wish is still "hidden", so the load makes the provider send the hide once more. That one
  // extra request keeps a freshly loaded banner from appearing by itself.
  sdk.Loaded(MediationFormat::Banner, "banner", 0.0004);
  Step();
  EXPECT_EQ(sdk.Count("show_banner", "banner"), shows);
  EXPECT_EQ(sdk.Count("hide_banner", "banner"), hides + 1);

  provider.DestroyBanner();
  EXPECT_EQ(sdk.Count("destroy_banner", "banner"), 1);
  // Nothing exists to be shown after the destroy, so the wish alone leads to a second creation
  // followed by a show request.
  provider.ShowBanner();
  EXPECT_EQ(sdk.Count("create_banner", "banner"), 2) << "made again";
  EXPECT_EQ(sdk.Count("show_banner", "banner"), shows + 1);
  // The payment seen earlier belonged to the destroyed banner and must be forgotten with it;
  // otherwise the wish just renewed would make the new banner count as showing.
  EXPECT_FALSE(provider.IsBannerShowing()) << "a new banner has not paid yet";
}

}  // namespace
}  // namespace monetisation
