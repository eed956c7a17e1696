#pragma once
// The ad service as the game calls it, resolved through the global service locator
// (core::GlobalService<IAdService>): start-up, interstitials, rewarded videos and the banner; the provider
// interface behind it, the base every ad service derives from, and the hooks a host game may register.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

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

// The settings object that lists the advertising ids of test devices, for a host to provide
// (core::ProvideSetting); this game ships none, so the list is empty.
struct AdsTestDevicesProvider {
  std::vector<std::string> testDevices;
  // The provided list; empty when no settings object is provided.
  static std::vector<std::string> TestDevices();
};

}  // namespace monetisation
