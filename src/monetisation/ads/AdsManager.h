#pragma once
// The game's ad placements, over the SDK ad service (IAdService): when an interstitial, a rewarded video or the
// banner is shown. Every ad the game shows is asked for here, with its placement name.
//
// Interstitials are held back for the cooldown of the player's segment row (`inter_cd` seconds of real time,
// unaffected by the game's time scale) after an interstitial ends or a rewarded video pays, and never show to a
// player who owns ad removal. Each is preceded by a short "Ad break" overlay that blocks input.
#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "core/sdk/AdEvents.h"
#include "core/sdk/EventBus.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace monetisation {

class AdsManager final : public core::PersistentSingleton<AdsManager> {
 public:
  // The overlay's template: a full-screen canvas whose root carries the CanvasGroup that fades. Made on the
  // first ad break; without it the overlay steps do nothing.
  static constexpr std::string_view AdsBreakKey = "prefab_ads_break";
  // Seconds of game time the overlay shows before the interstitial.
  static constexpr float AdsBreakSeconds = 0.5f;
  static constexpr float AdsBreakFadeSeconds = 0.2f;
  static constexpr std::string_view RewardFailedText = "Failed to load Reward Ad!";

  // Interstitial for placement `position`. `actionDone` runs exactly once: at once when ads are removed, the
  // cooldown runs (unless `ignoreAdsInterval`) or no ad is ready, otherwise when the ad has closed or failed to
  // show. Every caller in the game passes false.
  void ShowAdUnit(std::function<void()> actionDone, std::string_view position, bool ignoreAdsInterval = false);
  // Rewarded video for placement `position`. `actionDone` runs only when the reward is earned, and restarts the
  // cooldown. When no video is ready the player sees the native toast "Failed to load Reward Ad!". Ad removal does
  // not affect rewarded videos.
  void ShowRewardVideo(std::function<void()> actionDone, std::string_view position);
  bool IsRewardedAdsReady();

  // Shows the banner unless the player owns ad removal or the remote configuration turns banners off.
  void ShowBanner();
  void HideBanner();

  // Restarts the interstitial cooldown. A wait already running is not stopped: the first to end opens it.
  void SetAdsInterval();
  // True when the cooldown has ended (and at the start of a run).
  bool DoneAdsInterval() const { return _doneAdsInterval; }
  // The device reports some internet reachability.
  bool CheckInternet() const;

  // The overlay: fade in and block input; fade out and let input through; the same without the fade.
  void ShowAdsBreak();
  void HideAdsBreak();
  void InstantHideAdsBreak();
  bool IsAdsBreakShowing() const;

  // Test requests for a debug control, with the placements "ShowIN" and "ShowRW".
  void TestInter();
  void TestReward();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::CanvasGroup* AdsBreak();
  void FadeAdsBreak(float alpha, bool blocks, float seconds);
  engine::Task<> RunAdsBreak(std::function<void()> closed, std::string position);
  engine::Task<> RunAdsInterval(float seconds);

  bool _doneAdsInterval = true;
  bool _isAdsShowing = false;
  engine::Weak<engine::CanvasGroup> _adsBreak;
  bool _adsBreakLooked = false;  // the template was looked for once
  engine::Tween _adsBreakFade;
  std::unique_ptr<core::EventBinding<core::MaxInitializedEvent>> _maxInitializedEventBinding;
  std::unique_ptr<core::EventBinding<core::AdImpressionEvent>> _adImpressionEventBinding;
};

}  // namespace monetisation
