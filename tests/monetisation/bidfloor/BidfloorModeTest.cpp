// The bid-floor mode over a fake mediation service: what it hands the service before the start, the units it
// makes once the service is up, a bid-floor round through real ad units, and each show's outcome.
#include "monetisation/ads/bidfloor/AdMaxBidfloorSuper.h"

#include <gtest/gtest.h>

#include "core/sdk/EventBus.h"
#include "engine/scene/GameObject.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/AdsFixture.h"

namespace monetisation {
namespace {

using platform::MediationFormat;

constexpr std::string_view AdMaxData = R"({"BidfloorConfig": {
    "Interstitial": {"DefaultId": "A", "BidfloorIds": ["B3", "B1", "B2"], "BidFloorLoadCount": 2},
    "Rewarded": {"DefaultId": "C", "BidfloorIds": ["D"]},
    "Banner": "banner"}})";

struct Removed final : IRemoveAdsStatus {
  bool IsRemoveAds() override { return true; }
};

class BidfloorModeTest : public testing::AdsTest {
 protected:
  BidfloorModeTest() {
    remote.values = {{"ad_unit_floor_table", "INTER,B1,1\nINTER,B2,2\nINTER,B3,3\nREWARD,D,3\n"}};
    core::GlobalService<data::IRemoteConfig>::Register(remote);
    WaterfallManager::InitFloor();
    AdRevenueLoadedProvider::Init();
  }
  // Starts the mode and lets the service report that it is up.
  void StartAndInitialize() {
    provider->Init();
    sdk.FinishInitialize();
    Step();
  }
  std::vector<std::string> Ids(const std::vector<AdUnit*>& units) {
    std::vector<std::string> ids;
    ids.reserve(units.size());
    for (AdUnit* unit : units) ids.push_back(unit->AdId());
    return ids;
  }
  std::vector<std::string> Loads() {
    std::vector<std::string> ids;
    for (const auto& call : sdk.calls)
      if (call.name == "load") ids.push_back(call.adUnitId);
    return ids;
  }

  testing::FakeRemoteConfig remote;
  std::unique_ptr<AdMaxBidfloorSuper> provider =
      MakeBidfloorProvider(AdMaxData, {.interstitialId = "fi", .rewardedVideoId = "fr", .bannerId = "fb", .aoaId = ""});
};

TEST_F(BidfloorModeTest, TheServiceLearnsTheOwnUnitsAndSegmentsBeforeItStarts) {
  remote.values["max_segment_permission"] = "1";
  remote.values["default_waterfall_type"] = "1";
  provider->Init();
  provider->Init();  // a second call changes nothing
  EXPECT_EQ(sdk.parameters["disable_b2b_ad_unit_ids"], "A,B3,B1,B2,C,D");
  ASSERT_EQ(sdk.segments.size(), 2u);
  EXPECT_EQ(sdk.segments[0].key, MaxSegmentManager::INTER_DEFAULT_SEGMENT_KEY);
  EXPECT_EQ(sdk.Count("initialize"), 1);
  EXPECT_EQ(AdStatic::CurrentAdProvider(), EAdProvider::MaxBidfloorSuper);
  // Up to the service's report nothing is ready and nothing loads.
  EXPECT_FALSE(provider->IsInterstitialReady());
  EXPECT_TRUE(provider->InterstitialIds().empty());
  int closed = 0;
  EXPECT_FALSE(provider->ShowInterstitial([&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  provider->ShowRewardedVideo([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(LogCount("[Ads] Interstitial is not ready"), 1u);
  EXPECT_EQ(LogCount("[Ads] Rewarded is not initialized"), 1u);
  EXPECT_EQ(sdk.Count("load"), 0);
}

TEST_F(BidfloorModeTest, OnceUpBothFormatsLoadAndTheBannerIsMade) {
  int started = 0;
  core::EventBinding<core::MaxInitializedEvent> onStart([&] { ++started; });
  core::EventBus<core::MaxInitializedEvent>::Register(onStart);
  StartAndInitialize();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Loads(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(sdk.Count("create_banner", "banner"), 1);
  // The debugger lists the default unit, then the floors from the lowest.
  EXPECT_EQ(Ids(provider->InterstitialIds()), (std::vector<std::string>{"A", "B1", "B2", "B3"}));
  EXPECT_EQ(Ids(provider->RewardIds()), (std::vector<std::string>{"C", "D"}));
  for (const char* id : {"B1", "B2", "B3", "D"})
    EXPECT_EQ(sdk.unitParameters[std::string(id) + "/disable_auto_retries"], "true") << id;
  EXPECT_FALSE(sdk.unitParameters.contains("A/disable_auto_retries"));
}

TEST_F(BidfloorModeTest, ARoundTriesItsWindowTwoSecondsAfterTheDefaultLoadAndTheBestAdShows) {
  StartAndInitialize();
  sdk.Loaded(MediationFormat::Interstitial, "A", 0.0015);  // 1.5 per thousand: B2 and B3 lie above
  Step();
  EXPECT_FLOAT_EQ(float(AdRevenueLoadedProvider::GetLastRevenueLoaded(EAdFormat::Interstitial).value_or(-1)), 1.5f);
  Run(1.9f);
  EXPECT_EQ(sdk.Count("load", "B3"), 0);
  Run(0.2f);
  EXPECT_EQ(sdk.Count("load", "B3"), 1);
  sdk.LoadFailed(MediationFormat::Interstitial, "B3");
  Step();
  EXPECT_EQ(sdk.Count("load", "B2"), 1);
  sdk.Loaded(MediationFormat::Interstitial, "B2", 0.0021);
  Step();
  EXPECT_EQ(sdk.Count("load", "B1"), 0);

  int closed = 0;
  EXPECT_TRUE(provider->ShowInterstitial([&] { ++closed; }));
  Step();
  ASSERT_EQ(sdk.calls.back().name, "show");
  EXPECT_EQ(sdk.calls.back().adUnitId, "B2");
  sdk.Displayed(MediationFormat::Interstitial, "B2");
  sdk.Hidden(MediationFormat::Interstitial, "B2");
  Step();
  EXPECT_EQ(closed, 1);
  // The default ad is still held: the close opens the next round at once, at the top of the window again.
  EXPECT_EQ(sdk.Count("load", "B3"), 2);
}

TEST_F(BidfloorModeTest, EachShowEndsAsItsAdDid) {
  StartAndInitialize();
  sdk.Loaded(MediationFormat::Interstitial, "A", 0.004);
  Step();
  // Only the interstitial is ready: a rewarded request shows nothing and pays nothing.
  int rewards = 0;
  provider->ShowRewardedVideo([&] { ++rewards; });
  Step();
  EXPECT_EQ(sdk.Count("show"), 0);

  // A display failure still closes.
  int closed = 0;
  EXPECT_TRUE(provider->ShowInterstitial([&] { ++closed; }));
  Step();
  sdk.DisplayFailed(MediationFormat::Interstitial, "A");
  Step();
  EXPECT_EQ(closed, 1);

  // A rewarded video pays only when earned.
  sdk.Loaded(MediationFormat::Rewarded, "C", 0.01);
  Step();
  provider->ShowRewardedVideo([&] { ++rewards; });
  Step();
  sdk.Displayed(MediationFormat::Rewarded, "C");
  sdk.Rewarded("C");
  sdk.Hidden(MediationFormat::Rewarded, "C");
  Step();
  EXPECT_EQ(rewards, 1);

  // With ads removed an interstitial closes at once, without an error.
  Removed removed;
  core::GlobalService<IRemoveAdsStatus>::Register(removed);
  sdk.Loaded(MediationFormat::Interstitial, "A", 0.004);
  Run(0.1f);
  size_t errors = LogCount("[Ads]");
  EXPECT_FALSE(provider->ShowInterstitial([&] { ++closed; }));
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(LogCount("[Ads]"), errors);
}

TEST_F(BidfloorModeTest, GapsInTheRemoteDataTakeTheFallbackIds) {
  struct Case {
    std::string_view adMaxData;
    std::vector<std::string> interstitial, rewarded;
    std::string banner;
  };
  for (const Case& c : {
           Case{R"({"BidfloorConfig": {"Interstitial": {"DefaultId": "A", "BidfloorIds": ["", "B1"]}}})",
                {"A", "B1"},
                {"fr"},
                "fb"},
           Case{R"({"BidfloorConfig": {"Interstitial": {"DefaultId": ""}, "Rewarded": {}, "Banner": ""}})",
                {"fi"},
                {"fr"},
                "fb"},
           Case{R"({"DefaultAdUnitData": {}})", {"fi"}, {"fr"}, "fb"},
       }) {
    auto made = MakeBidfloorProvider(c.adMaxData,
                                     {.interstitialId = "fi", .rewardedVideoId = "fr", .bannerId = "fb", .aoaId = ""});
    const auto& config = made->Config;
    if (!config || !config->Interstitial || !config->Rewarded) FAIL() << c.adMaxData;
    EXPECT_EQ(config->Interstitial->AllIds(), c.interstitial) << c.adMaxData;
    EXPECT_EQ(config->Rewarded->AllIds(), c.rewarded) << c.adMaxData;
    EXPECT_EQ(config->Banner, c.banner) << c.adMaxData;
  }
  AdMaxBidfloorSuper bare;
  bare.Init();
  EXPECT_EQ(LogCount("[Ads] Config is null"), 1u);
  EXPECT_FALSE(bare.IsInitialized());
  EXPECT_EQ(sdk.Count("initialize"), 0);
}

// The fixed service runs the mode at once on the configuration it was given, and serves nothing without one.
TEST_F(BidfloorModeTest, TheFixedServiceRunsTheModeOnTheConfigurationItIsGiven) {
  auto& bare = engine::GameObject::Create("Bare").Add<AdServiceMaxBidfloorSuper>();
  bare.Init();
  EXPECT_EQ(LogCount("[Ads] Config is null"), 1u);
  EXPECT_EQ(sdk.Count("initialize"), 0);
  EXPECT_FALSE(bare.IsInterstitialReady());

  auto& service = engine::GameObject::Create("Configured").Add<AdServiceMaxBidfloorSuper>();
  std::optional<BFSuperConfig> config = ParseBidfloorConfig(AdMaxData);
  ASSERT_TRUE(config);
  service.Configure(config.value_or(BFSuperConfig{}));
  service.Init();
  EXPECT_EQ(sdk.Count("initialize"), 1);
  sdk.FinishInitialize();
  Step();
  EXPECT_EQ(Loads(), (std::vector<std::string>{"A", "C"}));
  sdk.Loaded(MediationFormat::Rewarded, "C", 0.01);
  Step();
  EXPECT_TRUE(service.IsRewardedVideoReady());
  EXPECT_FALSE(service.IsInterstitialReady());
}

}  // namespace
}  // namespace monetisation
