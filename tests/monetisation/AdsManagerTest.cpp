#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/sdk/AdEvents.h"
#include "core/sdk/EventBus.h"
#include "core/sdk/ServiceLocator.h"
#include "core/ui/Toast.h"
#include "data/analytics/AdTracking.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/local/LocalDataFixture.h"
#include "data/remote/FirebaseManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/SafeBanner.h"
#include "monetisation/shop/ResourceElement.h"

namespace monetisation {
namespace {

// An ad service that only keeps the banner's state and the calls made.
struct RecordingAds final : IAdService {
  void Init() override {}
  bool IsInterstitialReady() override { return false; }
  bool ShowInterstitial(std::string_view, std::function<void()> onClose) override {
    if (onClose) onClose();
    return false;
  }
  bool IsRewardedVideoReady() override { return false; }
  void ShowRewardedVideo(std::string_view, std::function<void()>) override {}
  bool IsBannerShowing() override { return banner; }
  void ShowBanner() override {
    banner = true;
    calls.emplace_back("show_banner");
  }
  void HideBanner() override {
    banner = false;
    calls.emplace_back("hide_banner");
  }
  void DestroyBanner() override { HideBanner(); }
  bool banner = false;
  std::vector<std::string> calls;
};

class AdsManagerTest : public data::testing::LocalDataTest {
 protected:
  AdsManagerTest() { core::GlobalService<IAdService>::Register(ads); }
  RecordingAds ads;
};

TEST_F(AdsManagerTest, TheBannerShowsUnlessAdsAreRemovedOrTurnedOff) {
  struct Case {
    bool removeAds;
    int32_t bannerEnable;
    bool shown;
  };
  for (const Case& c : {Case{false, 1, true}, Case{false, 0, false}, Case{true, 1, false}}) {
    if (c.removeAds) Local().SetUpHasBoughtRemoveAds();
    data::FirebaseManager::Instance().banner_enable = c.bannerEnable;
    AdsManager::Instance().HideBanner();
    AdsManager::Instance().ShowBanner();
    EXPECT_EQ(ads.IsBannerShowing(), c.shown) << c.removeAds << " " << c.bannerEnable;
  }
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "hide_banner"), 3);
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "show_banner"), 1);
}

TEST_F(AdsManagerTest, AResourceRowWritesItsAmountAndKeepsItsIcon) {
  engine::GameObject& row = engine::GameObject::Create("Row");
  auto& element = row.Add<ResourceElement>();
  element.resourceAmountText = engine::GameObject::Create("Amount", &row).Add<engine::Text>();
  auto& icon = engine::GameObject::Create("Icon", &row).Add<engine::Image>();
  icon.sprite.texture = 7;  // the template's icon
  icon.sprite.size = {150, 150};
  element.resourceIconImage = icon;
  for (const auto& [type, amount, text] :
       {std::tuple{data::ResourceType::Coin, 4000, "4000"}, std::tuple{data::ResourceType::BombBooster, 3, "x3"},
        std::tuple{data::ResourceType::PreBoosterTimer, 1, "1"}}) {
    element.SetUp(type, amount, {});
    Frames(1);
    EXPECT_EQ(element.resourceAmountText->text, text);
  }
  EXPECT_EQ(icon.sprite.texture, 7u);
}

// An ad service whose ads end when the test says so: an interstitial closes (or a rewarded video pays) on
// Finish, so the cooldown can be read between the frames.
class ScriptedAds final : public IAdService {
 public:
  void Init() override {}
  bool IsInterstitialReady() override { return interstitialReady; }
  bool ShowInterstitial(std::string_view placement, std::function<void()> onClose) override {
    shown.push_back("inter " + std::string(placement));
    pendingClose = std::move(onClose);
    return true;
  }
  bool IsRewardedVideoReady() override { return rewardedReady; }
  void ShowRewardedVideo(std::string_view placement, std::function<void()> onReceive) override {
    shown.push_back("reward " + std::string(placement));
    if (rewardWatched && onReceive) onReceive();
  }
  bool IsBannerShowing() override { return banner; }
  void ShowBanner() override { banner = true; }
  void HideBanner() override { banner = false; }
  void DestroyBanner() override { banner = false; }
  // Closes the interstitial on screen, twice over to show that a second report changes nothing.
  void Finish() {
    std::function<void()> close = std::move(pendingClose);
    pendingClose = nullptr;
    if (close) {
      close();
      close();
    }
  }

  bool interstitialReady = true, rewardedReady = true, rewardWatched = true, banner = false;
  std::function<void()> pendingClose;
  std::vector<std::string> shown;
};

class AdPlacementsTest : public data::testing::LocalDataTest {
 protected:
  AdPlacementsTest() {
    runtime.AddSystem<engine::TweenSystem>();
    core::GlobalService<IAdService>::Register(ads);
    core::GlobalService<data::IFirebaseTracking>::Register(core::Of<data::AnalyticsTracker>());
  }
  AdsManager& Placements() { return AdsManager::Instance(); }
  // Asks for an interstitial, lets the ad break pass and closes the ad if one showed; true when one showed.
  // `done` must have run exactly once by then, whatever happened.
  bool Interstitial() {
    int done = 0;
    size_t before = ads.shown.size();
    Placements().ShowAdUnit([&done] { ++done; }, "FA_WinLevel", false);
    Seconds(AdsManager::AdsBreakSeconds + 0.1f);
    ads.Finish();
    EXPECT_EQ(done, 1);
    return ads.shown.size() > before;
  }
  float Cooldown() {
    return float(data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().InterstitialCooldown());
  }

  ScriptedAds ads;
};

// What held interstitials back before a request, and whether the request then shows an ad. The cooldown is
// the segment row's, in real time: a slowed game does not stretch it.
TEST_F(AdPlacementsTest, TheCooldownFollowsTheLastInterstitialOrPaidVideo) {
  enum class Before { Nothing, Interstitial, PaidVideo, SkippedVideo, InterstitialThenVideo };
  struct Case {
    const char* name;
    Before before;
    float waitBeyondCooldown;  // seconds past the cooldown, from the first event (negative: before it ends)
    float timeScale;
    bool removeAds, ready, shows;
  };
  const Case cases[] = {
      {"first of the run", Before::Nothing, 0, 1, false, true, true},
      {"just after an interstitial", Before::Interstitial, -1, 1, false, true, false},
      {"once its cooldown is over", Before::Interstitial, 0.2f, 1, false, true, true},
      {"over in real time while slowed", Before::Interstitial, 0.2f, 0.25f, false, true, true},
      {"after a paid video", Before::PaidVideo, -1, 1, false, true, false},
      {"after a skipped video", Before::SkippedVideo, -1, 1, false, true, true},
      {"the first wait ends it", Before::InterstitialThenVideo, 0.2f, 1, false, true, true},
      {"no ad ready", Before::Nothing, 0, 1, false, false, false},
      {"ads removed", Before::Nothing, 0, 1, true, true, false},  // last: the purchase stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // A fresh manager and a fresh player for each case.
      if (AdsManager::Exists()) engine::Destroy(Placements().gameObject());
      Frames(1);
      if (c.removeAds) Local().SetUpHasBoughtRemoveAds();
      ads.interstitialReady = true;
      ads.shown.clear();
    }
    float spent = 0;
    switch (c.before) {
      case Before::Nothing:
        break;
      case Before::Interstitial:
      case Before::InterstitialThenVideo:
        ASSERT_TRUE(Interstitial());
        if (c.before == Before::InterstitialThenVideo) {
          Seconds(10);
          spent = 10;
          Placements().ShowRewardVideo([] {}, "FreeCoinAds");
        }
        break;
      case Before::PaidVideo:
      case Before::SkippedVideo:
        ads.rewardWatched = c.before == Before::PaidVideo;
        Placements().ShowRewardVideo([] {}, "FreeCoinAds");
        ads.rewardWatched = true;
        break;
    }
    engine::SetTimeScale(c.timeScale);
    Seconds(std::max(0.0f, Cooldown() + c.waitBeyondCooldown - spent));
    engine::SetTimeScale(1);
    ads.interstitialReady = c.ready;
    EXPECT_EQ(Interstitial(), c.shows);
    if (c.removeAds) {
      // Removing ads keeps rewarded videos.
      size_t before = ads.shown.size();
      Placements().ShowRewardVideo([] {}, "restore_life");
      EXPECT_EQ(ads.shown.size(), before + 1);
    }
  }
}

// The ad break covers the half second before the interstitial; a second request meanwhile passes straight
// through without an ad, and the flow of each goes on once.
TEST_F(AdPlacementsTest, TheAdBreakComesFirstAndASecondRequestPassesThrough) {
  engine::Runtime::Current().world().RegisterTemplate(
      std::string(AdsManager::AdsBreakKey), [](engine::GameObject& root) { root.Add<engine::CanvasGroup>(); });
  int first = 0, second = 0;
  Placements().ShowAdUnit([&first] { ++first; }, "FA_Replay", false);
  Frames(1);
  EXPECT_TRUE(Placements().IsAdsBreakShowing());
  Placements().ShowAdUnit([&second] { ++second; }, "FA_QuitLevel", false);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(ads.shown.empty()) << "the ad came before its break";
  Seconds(AdsManager::AdsBreakSeconds + 0.05f);
  EXPECT_EQ(ads.shown, std::vector<std::string>{"inter FA_Replay"});
  EXPECT_EQ(first, 0) << "the flow went on while the ad showed";
  Seconds(AdsManager::AdsBreakFadeSeconds + 0.1f);
  EXPECT_FALSE(Placements().IsAdsBreakShowing());
  ads.Finish();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// A rewarded video pays only when earned. With none ready, or no ad layer at all, the player reads the toast and
// the not-ready report is throttled to one per five seconds for all formats together.
TEST_F(AdPlacementsTest, ARewardIsPaidOnlyWhenEarnedAndAMissingVideoIsSaid) {
  int paid = 0;
  Placements().ShowRewardVideo([&paid] { ++paid; }, "Hammer_offer");
  ads.rewardWatched = false;
  Placements().ShowRewardVideo([&paid] { ++paid; }, "Hammer_offer");
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(ads.shown, (std::vector<std::string>{"reward Hammer_offer", "reward Hammer_offer"}));

  data::AdTrack::StartOpportunity(core::AdFormat::RewardedVideo);
  data::AdTrack::StartOpportunity(core::AdFormat::Interstitial);
  ads.rewardedReady = ads.interstitialReady = false;
  core::ToastManager::Instance().TakeShownMessages();
  // Nothing is reported in the first five seconds of a run.
  Placements().ShowRewardVideo([&paid] { ++paid; }, "early");
  Seconds(AdStatic::NotReadyReportInterval + 0.1f);
  Placements().ShowRewardVideo([&paid] { ++paid; }, "restore_life");
  // Past the cooldown that the paid video started, so that only readiness decides.
  Placements().ShowAdUnit([] {}, "FA_LoseLevel", true);
  Seconds(AdStatic::NotReadyReportInterval + 0.1f);
  Placements().ShowAdUnit([] {}, "FA_LoseLevel", true);
  Seconds(AdStatic::NotReadyReportInterval + 0.1f);
  Placements().ShowRewardVideo([&paid] { ++paid; }, "restore_life");
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(core::ToastManager::Instance().TakeShownMessages(),
            std::vector<std::string>(3, "Failed to load Reward Ad!"));
  auto failures = Logged("ad_track");
  std::erase_if(failures, [](const auto& params) { return params.at("action_name") != "show_fail"; });
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0].at("placement"), "restore_life");
  EXPECT_EQ(failures[1].at("placement"), "FA_LoseLevel");
  EXPECT_EQ(failures[2].at("placement"), "restore_life");
  // A report opens the format's next opportunity: the second missing video is a chance of its own.
  EXPECT_NE(failures[0].at("opportunity_id"), failures[2].at("opportunity_id"));
}

// The banner: shown at the mediation's start and on request unless ads are removed or the remote switch is off;
// hidden on request always. Impressions are counted in the player's record by format.
TEST_F(AdPlacementsTest, TheBannerAndImpressionsFollowTheirEvents) {
  struct Case {
    bool removeAds;
    int32_t bannerEnable;
    bool shown;
  };
  for (const Case& c : {Case{false, 1, true}, Case{false, 0, false}, Case{true, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.removeAds) + " " + std::to_string(c.bannerEnable));
    if (c.removeAds) Local().SetUpHasBoughtRemoveAds();
    data::FirebaseManager::Instance().banner_enable = c.bannerEnable;
    Placements().HideBanner();
    core::EventBus<core::MaxInitializedEvent>::Raise({});
    EXPECT_EQ(ads.IsBannerShowing(), c.shown);
  }
  int rewards = Player().Monet()->TotalRewards, inters = Player().Monet()->TotalInters;
  for (core::AdFormat format : {core::AdFormat::RewardedVideo, core::AdFormat::Interstitial, core::AdFormat::Banner})
    core::EventBus<core::AdImpressionEvent>::Raise({.adUnit = "unit", .format = format, .position = "p"});
  EXPECT_EQ(Player().Monet()->TotalRewards, rewards + 1);
  EXPECT_EQ(Player().Monet()->TotalInters, inters + 1);
}

// An element under SafeBanner rises by the banner's height and margin while the banner shows: a stretched one
// by its bottom edge, another by its position; both come back when it stops.
TEST_F(AdPlacementsTest, SafeBannerLiftsAnElementOverTheBanner) {
  engine::GameObject& canvas = engine::GameObject::Create("Canvas");
  canvas.GetOrAdd<engine::RectTransform>();
  engine::RectTransform& stretched = engine::GameObject::Create("Stretched", &canvas).GetOrAdd<engine::RectTransform>();
  stretched.Stretch({0, 20}, {0, 0});
  engine::RectTransform& pinned = engine::GameObject::Create("Pinned", &canvas).GetOrAdd<engine::RectTransform>();
  pinned.Place({0.5f, 0}, {30, 150}, {1000, 190});
  auto& lifts = stretched.gameObject().Add<SafeBanner>();
  pinned.gameObject().Add<SafeBanner>();
  Frames(2);
  float height = SafeBanner::GetBannerHeight();
  EXPECT_GT(height, SafeBanner::BannerMargin);
  for (bool shown : {true, false}) {
    ads.banner = shown;
    Frames(1);
    float lift = shown ? height : 0;
    EXPECT_FLOAT_EQ(lifts.Lift(), lift);
    EXPECT_FLOAT_EQ(stretched.OffsetMin().y, 20 + lift);
    EXPECT_FLOAT_EQ(stretched.OffsetMax().y, 0);
    EXPECT_EQ(pinned.anchoredPosition, engine::Vec2(30, 150 + lift));
  }
}

}  // namespace
}  // namespace monetisation
