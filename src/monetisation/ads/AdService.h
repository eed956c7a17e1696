#pragma once
// The ad service as the game calls it, resolved through the global service locator
// (core::GlobalService<IAdService>): start-up, interstitials, rewarded videos and the banner; the provider
// interface behind it, the base every ad service derives from, and the hooks a host game may register.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include "engine/Runtime.h"
#include "engine/scene/Component.h"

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

// One mediation mode behind the ad service: it starts the mediation service and serves the three formats.
class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  virtual void Init() = 0;
  virtual bool IsInterstitialReady() = 0;
  // As IAdService::ShowInterstitial, without the placement (the service has stored it).
  virtual bool ShowInterstitial(std::function<void()> onClose) = 0;
  virtual bool IsRewardedVideoReady() = 0;
  virtual void ShowRewardedVideo(std::function<void()> onReceive) = 0;
  virtual bool IsBannerShowing() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
};

// The base of every ad service: a scene component that registers itself as the global IAdService when created
// and forwards to its provider. Without a provider every readiness query is false, a show reports nothing
// ready (an interstitial's onClose still runs) and the banner calls only warn.
class AdServiceBase : public engine::Component, public IAdService {
 public:
  bool IsInterstitialReady() override;
  // With ads removed by the host, onClose runs at once and nothing is stored.
  bool ShowInterstitial(std::string_view placement, std::function<void()> onClose) override;
  bool IsRewardedVideoReady() override;
  // Never suppressed by the remove-ads status.
  void ShowRewardedVideo(std::string_view placement, std::function<void()> onReceive) override;
  bool IsBannerShowing() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  // The provider in use; null until one is chosen.
  virtual IAdProvider* Provider() = 0;
  // The host's remove-ads status; false when the host registers none.
  static bool IsRemoveAds();

 protected:
  void OnCreate() override;
};

// Optional services a host game may register globally; the ad layer asks them through the accessors below.
class IRemoveAdsStatus {
 public:
  virtual ~IRemoveAdsStatus() = default;
  virtual bool IsRemoveAds() = 0;
};
class IAdInterstitialLoadPermission {
 public:
  virtual ~IAdInterstitialLoadPermission() = default;
  virtual bool CanLoad() = 0;
};
class IAdRewardedLoadPermission {
 public:
  virtual ~IAdRewardedLoadPermission() = default;
  virtual bool CanLoad() = 0;
};
class ITestEnvironment {
 public:
  virtual ~ITestEnvironment() = default;
  virtual bool IsTestEnvironment() = 0;
};

struct RemoveAdsStatus {
  static bool IsRemoveAds();  // false without the service
};
struct AdLoadPermission {
  static bool CanLoadInterstitial();  // true without the service
  static bool CanLoadRewarded();      // true without the service
};
struct TestEnvironment {
  static bool IsTestEnvironment();  // false without the service
};

// The settings object that lists the advertising ids of test devices (assets/config/ads_test_devices.json).
struct AdsTestDevicesProvider {
  std::vector<std::string> testDevices;
  // The provided list; empty when no settings object is provided.
  static std::vector<std::string> TestDevices();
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
