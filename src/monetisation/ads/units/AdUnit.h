#pragma once
// One mediation ad unit: it sends the unit's load and show requests, keeps its state and the eCPM of the ad it
// holds, and turns the mediation service's reports for its id into one-shot callbacks. Each callback is held
// once and cleared as it runs; setting one replaces the last.
//
// A unit registers its handlers in AdCallback when Init is called and stops hearing them when destroyed.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "monetisation/ads/AdTypes.h"

namespace monetisation {

enum class EAdUnitState {
  None = 0,
  Loading = 1,
  Loaded = 2,
  LoadFailed = 3,
  Showing = 4,
  Displayed = 5,
  DisplayFailed = 6,
  Hidden = 7
};

class AdUnit {
 public:
  // The load and show callbacks: a null record means the mediation service gave none.
  using InfoCallback = std::function<void(const data::AdInfo*)>;
  using ErrorCallback = std::function<void(const data::AdErrorInfo*)>;

  virtual ~AdUnit() = default;

  void SetAdId(std::string adId) { _adId = std::move(adId); }
  void SetIdentifier(std::string identifier) { _identifier = std::move(identifier); }
  void SetBidPrice(double bidPrice) { _bidPrice = bidPrice; }
  // The chance of a made-up load failure when running inside an editor; this game has none, so it is kept only.
  void SetEditorLoadFailChange(float chance) { _editorLoadFailChance = chance; }
  // Registers the unit's handlers under its id.
  void Init() { RegisterCallback(); }

  const std::string& AdId() const { return _adId; }
  const std::string& Identifier() const { return _identifier; }
  EAdUnitState State() const { return _state; }
  // Revenue per thousand impressions of the ad held; 0 before the first load and after each display.
  double Ecpm() const { return _ecpm; }
  const data::AdInfo& AdInfo() const { return _adInfo; }
  bool IsLoading() const { return _isLoading; }
  double BidPrice() const { return _bidPrice; }

  // Sent a load at least once and the mediation service holds an ad for it.
  bool IsReady() const;
  // Asks for an ad. A unit that is ready answers onFail at once with no error and changes nothing; otherwise
  // the callbacks replace any stored ones and the request goes out, even while one is outstanding.
  void Load(InfoCallback onSuccess, ErrorCallback onFail);
  // Puts the held ad on screen on a later frame; false (and no callback) when not ready.
  bool Show();

  void SetOnClose(std::function<void()> onClose) { _onClose = std::move(onClose); }
  void SetOnShowSuccess(InfoCallback onShowSuccess) { _onShowSuccess = std::move(onShowSuccess); }
  void SetOnShowFail(ErrorCallback onShowFail) { _onShowFail = std::move(onShowFail); }

  virtual EAdFormat Format() const = 0;

 protected:
  virtual bool IsReadyInternal() const;
  virtual void InternalLoad();
  virtual void InternalShow();
  // Seconds of game time between Show and the request reaching the mediation service.
  virtual float ShowDelay() const { return 0; }
  virtual void RegisterCallback();

  // Handlers run only while the unit lives.
  std::weak_ptr<const bool> Alive() const { return _alive; }

  void OnLoaded(const data::AdInfo& info);
  void OnLoadFailed(const data::AdErrorInfo* error);
  void OnShowSuccess();
  void OnDisplayFailed(const data::AdErrorInfo& error);
  void OnHidden(const data::AdInfo& info);
  void OnClicked(const data::AdInfo& info);
  void InvokeOnClose();

 private:
  std::string _adId, _identifier;
  EAdUnitState _state = EAdUnitState::None;
  double _ecpm = 0;
  data::AdInfo _adInfo;
  bool _isLoading = false;
  double _bidPrice = 0;
  bool _firstLoadSent = false;
  float _editorLoadFailChance = 0;
  InfoCallback _onLoadSuccess, _onShowSuccess;
  ErrorCallback _onLoadFail, _onShowFail;
  std::function<void()> _onClose;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

class AdUnitInterstitial final : public AdUnit {
 public:
  EAdFormat Format() const override { return EAdFormat::Interstitial; }
};

class AdUnitRewarded final : public AdUnit {
 public:
  EAdFormat Format() const override { return EAdFormat::RewardedVideo; }
  // Runs once when the reward is earned; the reward's label and amount are not passed on.
  void SetOnReceived(std::function<void()> onReceived) { _onReceived = std::move(onReceived); }

 protected:
  void RegisterCallback() override;

 private:
  std::function<void()> _onReceived;
};

}  // namespace monetisation
