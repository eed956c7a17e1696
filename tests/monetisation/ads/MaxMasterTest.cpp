// The ad service's start-up: which mode runs and on which ids, from the preference, the remote values and the
// built-in fallback, and what readiness says while it waits.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/sdk/Settings.h"
#include "engine/scene/GameObject.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/AdsFixture.h"
#include "monetisation/ads/defaultmode/AdMaxDefault.h"
#include "monetisation/ads/mediation/MaxMaster.h"

namespace monetisation {
namespace {

// Carries both sections: the default mode takes its ids from DefaultAdUnitData, while the
// bid-floor mode is handed the string whole. The remote_ and fb_ prefixes let a check on one id
// tell which source won.
constexpr const char* RemoteIds =
    R"({"DefaultAdUnitData": {"interstitialId": "remote_inter", "rewardedVideoId": "remote_reward",
        "bannerId": "remote_banner"}, "BidfloorConfig": {"Banner": "bf_banner"}})";

const AdConfigMax Fallback{
    .fallbackAndroid = {.interstitialId = "fb_inter",
                        .rewardedVideoId = "fb_reward",
                        .bannerId = "fb_banner",
                        .aoaId = ""},
    .fallbackIos = {
        .interstitialId = "ios_inter", .rewardedVideoId = "ios_reward", .bannerId = "ios_banner", .aoaId = ""}};

// Stands in for the bid-floor mode.
struct BidfloorStandIn final : IAdProvider {
  void Init() override { ++inits; }
  bool IsInterstitialReady() override { return false; }
  bool ShowInterstitial(std::function<void()>) override { return false; }
  bool IsRewardedVideoReady() override { return false; }
  void ShowRewardedVideo(std::function<void()>) override {}
  bool IsBannerShowing() override { return false; }
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  int inits = 0;
};

class MaxMasterTest : public testing::AdsTest {
 protected:
  struct Outcome {
    bool bidfloor = false;
    std::string interstitialId;  // of the default mode
    std::string bidfloorData;    // what the bid-floor mode was handed
  };
  // Starts a master with these remote values (null: the key is absent) and runs until it has chosen.
  Outcome Choose(std::optional<std::string> provider, std::optional<std::string> data, bool withFallback = true) {
    // A null optional leaves the key out of the map, which differs from a key that is present with
    // an empty value.
    if (provider) remote.values["ad_provider_key"] = *provider;
    if (data) remote.values["ad_max_data"] = *data;
    core::GlobalService<data::IRemoteConfig>::Register(remote);
    if (withFallback) core::ProvideSetting(Fallback);
    Outcome outcome;
    // The factory must be in place before the master chooses. It writes to a local of Choose by
    // reference, so it may run only during the steps below.
    AdModes::Current().makeBidfloor = [&](engine::Component&, std::string_view adMaxData, const AdUnitData& ids) {
      outcome.bidfloor = true;
      outcome.bidfloorData = std::string(adMaxData);
      // The bid-floor mode gets the built-in ids beside the remote data, even when that data has
      // ids of its own; without a fallback setting they arrive empty.
      EXPECT_EQ(ids.interstitialId, withFallback ? "fb_inter" : "");
      return std::make_unique<BidfloorStandIn>();
    };
    master.Init();
    // The master may need frames after Init to choose. The limit of five turns a master that never
    // starts into a failed check instead of an endless loop.
    for (int i = 0; i < 5 && !master.Started(); ++i) Step();
    EXPECT_TRUE(master.Started());
    if (auto* mode = dynamic_cast<AdMaxDefault*>(master.Provider()))
      outcome.interstitialId = mode->ADUnitData.interstitialId;
    return outcome;
  }
  testing::FakeRemoteConfig remote;
  AdMaxMaster& master = engine::GameObject::Create("Ads").Add<AdMaxMaster>();
};

TEST_F(MaxMasterTest, TheRemoteKeyPicksTheBidfloorModeByItsExactNameOrNumber) {
  struct Case {
    const char* key;
    bool bidfloor;
  };
  // The match is exact: a change of case, an empty value or a number such as 17 ends in the
  // default mode.
  for (const Case& c : {Case{"MaxBidfloorSuper", true}, Case{"4", true}, Case{"maxbidfloorsuper", false},
                        Case{"", false}, Case{"MaxDefault", false}, Case{"17", false}}) {
    SCOPED_TRACE(c.key);
    // A new mediation service, runtime and remote config per case keep an earlier start from
    // deciding this one. The mediation is declared before the runtime, so it is destroyed after
    // it.
    testing_support::FakeMediation fresh;
    engine::Runtime runtime({.seed = 2, .log = &log});
    core::State().SetClock(&clock);
    core::State().SetPreferences(&preferences);
    core::GlobalService<platform::Mediation>::Register(fresh);
    testing::FakeRemoteConfig values;
    values.values = {{"ad_provider_key", c.key}, {"ad_max_data", RemoteIds}};
    core::GlobalService<data::IRemoteConfig>::Register(values);
    core::ProvideSetting(Fallback);
    bool bidfloor = false;
    AdModes::Current().makeBidfloor = [&](engine::Component&, std::string_view, const AdUnitData&) {
      bidfloor = true;
      return std::make_unique<BidfloorStandIn>();
    };
    auto& service = engine::GameObject::Create("Ads").Add<AdMaxMaster>();
    service.Init();
    for (int i = 0; i < 5 && !service.Started(); ++i) runtime.Step(1.0f / 60);
    ASSERT_TRUE(service.Started());
    EXPECT_EQ(bidfloor, c.bidfloor);
    auto* mode = dynamic_cast<AdMaxDefault*>(service.Provider());
    EXPECT_EQ(mode != nullptr, !c.bidfloor);
    // The remote id, not fb_inter, shows that valid remote data wins over the built-in set.
    if (mode) EXPECT_EQ(mode->ADUnitData.interstitialId, "remote_inter");
    if (mode) EXPECT_EQ(AdStatic::CurrentAdProvider(), EAdProvider::MaxDefault);
  }
}

TEST_F(MaxMasterTest, TheBidfloorModeGetsTheWholeRemoteData) {
  Outcome outcome = Choose("MaxBidfloorSuper", RemoteIds);
  EXPECT_TRUE(outcome.bidfloor);
  // The comparison is on the raw text, so DefaultAdUnitData must reach the bid-floor mode too, not
  // just its own section.
  EXPECT_EQ(outcome.bidfloorData, RemoteIds);
}

TEST_F(MaxMasterTest, AStoredPreferenceNamesTheModeUnlessTheRemoteValueDoes) {
  // The stored preference is a JSON string, so the quotes are part of the value. Choose then gets
  // no provider, which leaves the remote key absent and lets the preference decide.
  preferences.SetString("ad_provider_key", R"("MaxBidfloorSuper")");
  EXPECT_TRUE(Choose(std::nullopt, RemoteIds).bidfloor);
}

TEST_F(MaxMasterTest, MissingOrDamagedRemoteDataFallsBackToTheBuiltInIds) {
  struct Case {
    const char* name;
    const char* provider;
    const char* data;
    const char* interstitial;
    const char* logged;
  };
  // Empty or broken text is logged, but valid JSON without usable ids falls back silently. The
  // first case also shows that asking for the bid-floor mode is not enough: with empty data the
  // default mode runs.
  for (const Case& c :
       {Case{"empty data, bid-floor asked", "MaxBidfloorSuper", "", "fb_inter", "Raw data is empty or null."},
        Case{"not JSON", "", "{oops", "fb_inter", "Failed to parse raw data: "},
        Case{"no default section", "", R"({"BidfloorConfig": {}})", "fb_inter", nullptr},
        Case{"an empty id", "", R"({"DefaultAdUnitData": {"interstitialId": "", "rewardedVideoId": "r"}})", "fb_inter",
             nullptr},
        Case{"ids of the wrong type", "", R"({"DefaultAdUnitData": {"interstitialId": 5}})", "fb_inter", nullptr}}) {
    SCOPED_TRACE(c.name);
    testing_support::FakeMediation fresh;
    engine::Runtime runtime({.seed = 2, .log = &log});
    core::State().SetClock(&clock);
    core::State().SetPreferences(&preferences);
    core::GlobalService<platform::Mediation>::Register(fresh);
    testing::FakeRemoteConfig values;
    values.values = {{"ad_provider_key", c.provider}, {"ad_max_data", c.data}};
    core::GlobalService<data::IRemoteConfig>::Register(values);
    core::ProvideSetting(Fallback);
    // The log is shared by the cases, so the check below compares with the count from before this
    // start.
    const size_t logged = c.logged ? LogCount(c.logged) : 0;
    auto& service = engine::GameObject::Create("Ads").Add<AdMaxMaster>();
    service.Init();
    for (int i = 0; i < 5 && !service.Started(); ++i) runtime.Step(1.0f / 60);
    auto* mode = dynamic_cast<AdMaxDefault*>(service.Provider());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->ADUnitData.interstitialId, c.interstitial);
    EXPECT_FALSE(mode->ADUnitData.rewardedVideoId.empty());
    // No case supplies a banner id, so this one has to come from the fallback.
    EXPECT_FALSE(mode->ADUnitData.bannerId.empty());
    if (c.logged) EXPECT_EQ(LogCount(c.logged), logged + 1);
  }
}

TEST_F(MaxMasterTest, WithNoDataAndNoFallbackNothingRunsAndNothingBreaks) {
  // Choose also checks Started() here: the master counts as started though it ends up with no
  // provider.
  Outcome outcome = Choose("", "", false);
  EXPECT_EQ(master.Provider(), nullptr);
  EXPECT_FALSE(outcome.bidfloor);
  EXPECT_EQ(LogCount("Failed to init ad"), 1u);
  int closed = 0;
  // With no provider the close callback still runs, once and before the call returns, so a caller
  // that waits for it can go on.
  EXPECT_FALSE(master.ShowInterstitial("FA_Next", [&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  master.ShowRewardedVideo("restore_life", nullptr);
  EXPECT_FALSE(master.IsRewardedVideoReady());
}

TEST_F(MaxMasterTest, ItWaitsForTheRemoteValuesAtMostTwentySeconds) {
  // The values are there but not reported as fetched, so the master has to wait for its time
  // limit.
  remote.fetched = false;
  remote.values["ad_max_data"] = RemoteIds;
  core::GlobalService<data::IRemoteConfig>::Register(remote);
  core::ProvideSetting(Fallback);
  master.Init();
  Run(10);
  EXPECT_FALSE(master.Started());
  EXPECT_FALSE(master.IsInterstitialReady());
  // 10 s and 11.5 s make 21.5 s, past the limit of 20 s.
  Run(11.5f);
  EXPECT_TRUE(master.Started());
  EXPECT_EQ(LogCount("RemoteConfig data fetch timeout."), 1u);
  EXPECT_EQ(sdk.Count("initialize"), 1);
}

}  // namespace
}  // namespace monetisation
