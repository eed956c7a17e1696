// The ad service's contract: what the base service does with and without a provider and with ads removed by the
// host, the stored placement, the not-ready report's throttle, and the format and provider conversions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/sdk/Settings.h"
#include "engine/scene/GameObject.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/AdsFixture.h"

namespace monetisation {
namespace {

// A provider that is always ready and records what it was asked.
struct ReadyProvider final : IAdProvider {
  void Init() override {}
  bool IsInterstitialReady() override { return true; }
  // The close callback is dropped without being run, so a close counted while this provider is set
  // comes from the service itself.
  bool ShowInterstitial(std::function<void()>) override {
    ++interstitials;
    return true;
  }
  bool IsRewardedVideoReady() override { return true; }
  void ShowRewardedVideo(std::function<void()>) override { ++rewarded; }
  // Showing, hiding and destroying all write this one flag, so the service's answer about the
  // banner can be traced to the calls it passed on.
  bool IsBannerShowing() override { return banner; }
  void ShowBanner() override { banner = true; }
  void HideBanner() override { banner = false; }
  void DestroyBanner() override { banner = false; }
  int interstitials = 0, rewarded = 0;
  bool banner = false;
};

// Leaves the base service's own logic as the thing under test: Init does nothing, and Provider
// hands out a plain pointer that stays null until a test sets it. The service does not own what
// the pointer refers to.
class TestService final : public AdServiceBase {
 public:
  void Init() override {}
  IAdProvider* Provider() override { return provider; }
  IAdProvider* provider = nullptr;
};

struct Removed final : IRemoveAdsStatus {
  bool IsRemoveAds() override { return true; }
};

class AdContractTest : public testing::AdsTest {
 protected:
  // The base fixture is constructed before this member, so the runtime is there when the game
  // object is created.
  TestService& service = engine::GameObject::Create("Ads").Add<TestService>();
};

TEST_F(AdContractTest, TheServiceRegistersItselfAndAnswersNotReadyWithoutAProvider) {
  EXPECT_EQ(core::GlobalService<IAdService>::Global(), &service);
  engine::GameObject::Create("Second").Add<TestService>();
  EXPECT_EQ(core::GlobalService<IAdService>::Global(), &service) << "the first service stays";
  // Exactly one message is expected: the first registration is silent and only the second service
  // is reported.
  EXPECT_EQ(LogCount("already registered"), 1u);

  EXPECT_FALSE(service.IsInterstitialReady());
  EXPECT_FALSE(service.IsRewardedVideoReady());
  EXPECT_FALSE(service.IsBannerShowing());
  int closed = 0, rewarded = 0;
  EXPECT_FALSE(service.ShowInterstitial("FA_Replay", [&] { ++closed; }));
  EXPECT_EQ(closed, 1) << "the caller is never left waiting";
  service.ShowRewardedVideo("restore_life", [&] { ++rewarded; });
  // The reward callback must stay unrun, since running it would pay for a video that was not
  // shown. The interstitial above does the opposite and runs its close callback, because its
  // caller is waiting to go on.
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(AdStatic::CurrentAdPosition(), "restore_life") << "stored though nothing shows";
  service.ShowBanner();
  service.HideBanner();
  service.DestroyBanner();
  // The log is counted from the start of the test, so the total covers every call made so far
  // without a provider. A warning added to or dropped from one of those calls changes it.
  EXPECT_EQ(LogCount("Ad provider is not initialized."), 3u);

  ReadyProvider provider;
  // The provider is set long after the service registered, and the calls below must reach it
  // without a new registration.
  service.provider = &provider;
  EXPECT_TRUE(service.IsInterstitialReady());
  EXPECT_TRUE(service.ShowInterstitial("FA_Next", nullptr));
  EXPECT_EQ(AdStatic::GetAdsPosition(), "FA_Next");
  service.ShowBanner();
  EXPECT_TRUE(service.IsBannerShowing());
}

TEST_F(AdContractTest, RemovedAdsStopInterstitialsButNotRewardedVideos) {
  ReadyProvider provider;
  service.provider = &provider;
  // A known position is stored first, so the check further down can tell that the refused
  // interstitial did not write "FA_Replay" over it.
  AdStatic::SetCurrentAdPosition("earlier", EAdFormat::RewardedVideo);
  Removed removed;
  core::GlobalService<IRemoveAdsStatus>::Register(removed);
  int closed = 0;
  EXPECT_FALSE(service.ShowInterstitial("FA_Replay", [&] { ++closed; }));
  // With ads removed the caller is still told that the ad closed, although the provider was ready
  // and was not asked. Game flow that waits for the close goes on as if an ad had ended.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(provider.interstitials, 0);
  EXPECT_EQ(AdStatic::CurrentAdPosition(), "earlier");
  service.ShowRewardedVideo("restore_life", nullptr);
  // A rewarded video is something the player asks for, so removing ads must not block it: the
  // request reaches the provider once, here with a null callback.
  EXPECT_EQ(provider.rewarded, 1);
  EXPECT_TRUE(RemoveAdsStatus::IsRemoveAds());
  EXPECT_TRUE(AdLoadPermission::CanLoadInterstitial()) << "absent hooks allow";
  EXPECT_TRUE(AdLoadPermission::CanLoadRewarded());
  EXPECT_FALSE(TestEnvironment::IsTestEnvironment());
}

TEST_F(AdContractTest, ThePositionIsReadOnlyForFullscreenFormats) {
  // The two fullscreen formats come first and leave "here" behind, so the empty results that
  // follow also show that an earlier position does not leak through. AppOpen counts with the
  // formats that give no position.
  for (auto [format, expected] :
       {std::pair{EAdFormat::Interstitial, "here"}, std::pair{EAdFormat::RewardedVideo, "here"},
        std::pair{EAdFormat::Banner, ""}, std::pair{EAdFormat::AppOpen, ""}, std::pair{EAdFormat::None, ""}}) {
    AdStatic::SetCurrentAdPosition("here", format);
    EXPECT_EQ(AdStatic::GetAdsPosition(), expected) << int(format);
  }
}

TEST_F(AdContractTest, NotReadyReportsComeAtMostOnceInFiveSeconds) {
  struct Step {
    float at;  // game seconds since the run began
    EAdFormat format;
    bool tracked;  // a new opportunity of the format was opened
  };
  constexpr EAdFormat rewarded = EAdFormat::RewardedVideo, interstitial = EAdFormat::Interstitial;
  // Nothing in the first five seconds; then five seconds from the last tracked report, all formats together.
  for (const Step& step :
       {Step{3, rewarded, false}, Step{6, rewarded, true}, Step{10.9f, rewarded, false}, Step{11.2f, rewarded, true},
        Step{13, interstitial, false}, Step{16.3f, interstitial, true}}) {
    // The steps hold absolute times, so only the difference to the current time is run, and the
    // times must rise. Traced: 3 is inside the first five seconds; 6 is tracked; 10.9 is 4.9 s
    // later and dropped; 11.2 is 5.2 s after 6 and tracked; 13 is dropped although its format
    // differs; 16.3 is 5.1 s after 11.2 and tracked.
    Seconds(step.at - engine::Time().time);
    const std::string before = Opportunity(step.format);
    AdStatic::RaiseAdShowFailNotReady("restore_life", step.format);
    // A tracked report shows itself by a new opportunity id for the format; a throttled one leaves
    // the id, or its absence, as it was.
    EXPECT_EQ(Opportunity(step.format) != before, step.tracked) << step.at;
  }
}

TEST_F(AdContractTest, FormatsAndProvidersConvert) {
  for (auto [format, text] :
       {std::pair{EAdFormat::Interstitial, "interstitial"}, std::pair{EAdFormat::RewardedVideo, "rewarded_video"},
        std::pair{EAdFormat::Banner, "banner"}, std::pair{EAdFormat::AppOpen, "open_ad"},
        std::pair{EAdFormat::None, "unknown"}})
    EXPECT_EQ(ToTrackingString(format), text);
  EXPECT_EQ(AdTrackConverter::ToAdFormat(EAdFormat::Banner), 2);
  // AppOpen has a tracking string but no number here, so the conversion throws, and callers must
  // not pass it.
  EXPECT_THROW(AdTrackConverter::ToAdFormat(EAdFormat::AppOpen), std::out_of_range);

  struct Case {
    const char* text;
    bool parsed;
    EAdProvider provider;
  };
  // Both the exact name and the number are accepted: "4" and "MaxBidfloorSuper" give the same
  // provider. Case matters, and the whole text must be used, so "4x" is refused instead of being
  // read as 4.
  for (const Case& c :
       {Case{"MaxBidfloorSuper", true, EAdProvider::MaxBidfloorSuper}, Case{"4", true, EAdProvider::MaxBidfloorSuper},
        Case{"MaxDefault", true, EAdProvider::MaxDefault}, Case{"maxbidfloorsuper", false, EAdProvider::Default},
        Case{"", false, EAdProvider::Default}, Case{"4x", false, EAdProvider::Default}}) {
    // Set anew for each row, so a value parsed by an earlier row cannot pass for the result of a
    // failed parse.
    EAdProvider provider = EAdProvider::Default;
    EXPECT_EQ(ParseAdProvider(c.text, provider), c.parsed) << c.text;
    EXPECT_EQ(provider, c.provider) << c.text;
  }
}

TEST_F(AdContractTest, TestDevicesAreEmptyWithoutTheirSettings) {
  // Read before the setting is provided, which pins the fallback: an empty list, not an error.
  EXPECT_TRUE(AdsTestDevicesProvider::TestDevices().empty());
  core::ProvideSetting(AdsTestDevicesProvider{.testDevices = {"device-1"}});
  EXPECT_EQ(AdsTestDevicesProvider::TestDevices(), std::vector<std::string>{"device-1"});
}

}  // namespace
}  // namespace monetisation
