#pragma once
// The SDK's ad service as the game calls it, resolved through the global service locator
// (core::GlobalService<IAdService>): start-up, the banner and rewarded videos.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Runtime.h"

namespace platform {
class Clock;
}
namespace platform::local {
class CallLog;
}

namespace monetisation {

class IAdService {
 public:
  virtual ~IAdService() = default;
  // Starts the ad layer and returns at once; it then chooses and starts its provider on its own.
  virtual void Init() = 0;
  virtual bool IsInterstitialReady() = 0;
  // True when a show was started; onClose runs when the ad has closed, or at once when nothing is shown.
  virtual bool ShowInterstitial(std::string_view placement, std::function<void()> onClose) = 0;
  virtual bool IsRewardedVideoReady() = 0;
  // onReceive runs once the reward is earned; nothing runs when no ad is shown.
  virtual void ShowRewardedVideo(std::string_view placement, std::function<void()> onReceive) = 0;
  virtual bool IsBannerShowing() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
};

// This machine's ad service: no network and no ads, only a JSON line per call in its log (the data folder's
// logs/ads.jsonl), stamped with the clock's seconds since start. It registers itself as IAdService when added:
//
//   runtime.AddSystem<monetisation::LocalAdService>(clock, dataFolder / "logs" / "ads.jsonl");
class LocalAdService final : public engine::System, public IAdService {
 public:
  // `clock` must outlive this. A log that cannot be opened is dropped; the service still answers.
  LocalAdService(const platform::Clock& clock, const std::filesystem::path& logFile);
  ~LocalAdService() override;

  void Init() override;
  bool IsInterstitialReady() override { return _fill; }
  // Logs "show_interstitial"; the ad closes at once.
  bool ShowInterstitial(std::string_view placement, std::function<void()> onClose) override;
  bool IsRewardedVideoReady() override { return _fill && _outcome != "display_failure"; }
  // Logs "show_rewarded" with its placement; as configured, the video is watched (the reward at once) or skipped.
  void ShowRewardedVideo(std::string_view placement, std::function<void()> onReward) override;
  bool IsBannerShowing() override { return _bannerShowing; }
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override { HideBanner(); }
  // The services' "ads" section (JSON): "fill" (a video is ready) and "outcome" (watch, skip, display_failure; ask
  // would be the test-ad screen, which this machine has not: the video is watched). A damaged section keeps the
  // defaults, a filled video that is watched.
  void Configure(std::string_view adsSection);

  bool IsInitialized() const { return _initialized; }

 private:
  void Log(std::string_view call);
  const platform::Clock& _clock;
  std::unique_ptr<platform::local::CallLog> _log;
  bool _initialized = false;
  bool _bannerShowing = false;
  bool _fill = true;
  std::string _outcome = "watch";
};

}  // namespace monetisation
