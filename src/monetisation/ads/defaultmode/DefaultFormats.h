#pragma once
// The two fullscreen formats of the default mode, each served by one ad unit that is kept loaded: it loads at
// once, again every ReloadInterval seconds and after each close, and after a failed load retries after 2, 4, 8,
// 16, 32 and then 64 seconds until a load succeeds.
//
// Only one retry is pending at a time, and the minute reload waits while a request is out or a retry is
// pending, so however long loads fail the unit asks at most about once a minute. All waits run on the SDK host
// in scaled game time and end with the object. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetisation/ads/mediation/AdProviderBase.h"
#include "monetisation/ads/units/AdUnit.h"

namespace monetisation {

class DefaultFormatBase : public AdProviderBase {
 public:
  static constexpr float ReloadInterval = 60;
  static constexpr int MaxRetryExponent = 6;

  // Asks the unit for an ad unless it holds one (or, for a rewarded video, one is being fetched).
  virtual void Load();
  bool IsReady() const { return _unit->IsReady(); }
  double Ecpm() const { return _unit->Ecpm(); }
  std::vector<AdUnit*> AllIds() const { return {_unit.get()}; }
  AdUnit& Unit() const { return *_unit; }
  EAdFormat Format() const override { return _unit->Format(); }
  bool IsOpportunitySuccess() override { return IsReady(); }
  // A show has been asked for and has not gone out yet: the service still counts the ad as ready until then, but
  // a second show must not take over the first one's callbacks.
  bool IsShowOnItsWay() const { return _unit->State() == EAdUnitState::Showing; }

  int RetryCount() const { return _retryCount; }
  bool IsRetryPending() const { return _retryPending; }
  // Seconds the next retry waits after `failures` failed loads in a row: 2 to the power of min(6, failures).
  static float RetryDelay(int failures);

 protected:
  // Initialises the unit, opens the first opportunity, loads, and starts the minute reload.
  void Start(std::unique_ptr<AdUnit> unit);
  std::weak_ptr<const bool> Alive() const { return _alive; }

 private:
  void OnLoaded(const data::AdInfo* info);
  void OnLoadFailed();
  void ReloadTick();

  std::unique_ptr<AdUnit> _unit;
  int _retryCount = 0;
  bool _retryPending = false;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

class InterstitialDefault final : public DefaultFormatBase {
 public:
  explicit InterstitialDefault(std::string id);
  // Shows the ad; onClose runs when it has closed or failed to display. Not ready, or another show on its way:
  // onClose at once, false.
  bool Show(std::function<void()> onClose);
  // Shows the ad in place of a rewarded video: onReceive runs when it closes, and only when it was displayed.
  bool ShowForReward(std::function<void()> onReceive);

 private:
  bool ShowWith(std::function<void()> onClose, bool onlyIfDisplayed);
  void OnClosed();
  std::function<void()> _onClose;
  bool _onlyIfDisplayed = false;
  bool _displayed = false;
};

class RewardVideoDefault final : public DefaultFormatBase {
 public:
  explicit RewardVideoDefault(std::string id);
  void Load() override;
  // Shows the video; onReceive runs only when the reward is earned. Not ready, or another show on its way: false
  // and nothing runs.
  bool Show(std::function<void()> onReceive);
  // A callback for every close.
  void SetOnClose(std::function<void()> onClose) { _onClose = std::move(onClose); }

 private:
  void OnClosed();
  AdUnitRewarded& Rewarded() const { return static_cast<AdUnitRewarded&>(Unit()); }
  std::function<void()> _onClose;
};

}  // namespace monetisation
