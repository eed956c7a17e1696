#pragma once
// One fullscreen format of the bid-floor ad mode. A default unit (no floor) is kept loaded at all times, with
// a retry back-off and a reload every minute. Once it has loaded, a round tries to load one more ad from the
// ladder of bid-floor units whose floors lie above the default ad's eCPM: it starts `BidFloorLoadCount` floors
// up and steps one floor down on each failure. A show picks the ready unit that pays most.
//
// Generic over the unit type and the opportunity-tracking base it derives from. The unit offers IsReady,
// IsLoading, Ecpm, BidPrice, AdId, Load(onSuccess, onFail), Show and the per-show callbacks; the base offers
// StartOpportunity, OpportunitySuccess, OpportunityShowSuccess and OpportunityShowFail.
//
// Every wait runs on the SDK host in scaled game time and ends with the provider. Only one retry of the default
// unit is pending at a time, the minute reload skips a unit whose retry is pending, and only one round runs at a
// time, so the request rate stays flat however long loads keep failing. Main thread only.
#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/sdk/AdEvents.h"
#include "core/sdk/SdkHost.h"
#include "core/sdk/SdkLog.h"
#include "monetisation/ads/bidfloor/BidfloorConfig.h"
#include "monetisation/ads/bidfloor/Segments.h"

namespace monetisation {

namespace bidfloor_detail {
// "Interstitial", "RewardedVideo": the format's name in unit names.
inline std::string_view FormatName(core::AdFormat format) {
  return format == core::AdFormat::Interstitial ? "Interstitial" : "RewardedVideo";
}
}  // namespace bidfloor_detail

template <class Unit, class Base>
class AdUnitProviderBase : public Base {
 public:
  static constexpr float AUTO_LOAD_INTERVAL_SECONDS = 60;
  static constexpr float BIDFLOOR_CHECK_DELAY_SECONDS = 2;
  static constexpr int MAX_RETRY_ATTEMPTS = 6;
  static constexpr float CLEAR_FLAG_BIDFLOOR_LOADING_DELAY = 600;

  // Validates the configuration, makes the units and starts loading. Throws std::invalid_argument (after an
  // "Ads" error log) when the configuration is missing or its DefaultId is empty.
  void Init(const BFSuperAdUnitConfig* config) {
    if (!config) {
      core::AdLogError("[Provider] Config is null");
      throw std::invalid_argument("Configuration cannot be null (config)");
    }
    if (config->DefaultId.empty()) {
      core::AdLogError("[Provider] DefaultId is null or empty");
      throw std::invalid_argument("Default ad unit ID cannot be null or empty (config)");
    }
    _configuration = *config;
    const core::AdFormat format = this->Format();
    const std::string formatName(bidfloor_detail::FormatName(format));
    _defaultAdUnit = MakeUnit(formatName + "Default", _configuration->DefaultId, 0, 0);

    struct Priced {
      std::string id;
      double floor;
    };
    std::vector<Priced> priced;
    for (const std::string& id : _configuration->BidfloorIds)
      if (!id.empty()) priced.push_back({id, MaxSegmentManager::GetFloor(id, format)});
    bidfloor_text::StableSort(priced, [](const Priced& a, const Priced& b) { return a.floor < b.floor; });
    for (size_t i = 0; i < priced.size(); ++i) {
      const float failChance = float(i) / float(priced.size()) * 0.5f + 0.5f;
      std::string name = fmt::format("{}Bidfloor{}_{:.2f}", formatName, i, priced[i].floor);
      if (Unit* unit = MakeUnit(std::move(name), priced[i].id, failChance, priced[i].floor))
        _bidfloorAdUnits.push_back(unit);
    }
    if (!_configuration->BidFloorAutoRetry)
      for (Unit* unit : _bidfloorAdUnits) DisableAutoRetry(unit->AdId());

    IsBidfloorLoadingAllowed = true;
    this->StartOpportunity();
    AutoLoadTick();
    if (_configuration->AutoReloadConfig.Enable) {
      RemainingAutoReloadCount = _configuration->AutoReloadConfig.ReloadCount;
      EnsureAutoReloadWait();
    }
  }

  // Whether any unit holds a loaded ad.
  bool IsReady() const {
    return std::any_of(_allIds.begin(), _allIds.end(), [](const Unit* unit) { return unit->IsReady(); });
  }
  bool IsAnyBidfloorAdReady() const {
    return std::any_of(_bidfloorAdUnits.begin(), _bidfloorAdUnits.end(),
                       [](const Unit* unit) { return unit->IsReady(); });
  }

  // Shows the ready unit with the highest eCPM (the earlier one on a tie) and answers it; with none ready, or
  // when the unit refuses the show, runs onClose at once and answers null. Otherwise onClose runs when the ad
  // closes or fails to display.
  Unit* Show(std::function<void()> onClose) {
    Unit* best = nullptr;
    for (Unit* unit : _allIds)
      if (unit->IsReady() && (!best || unit->Ecpm() > best->Ecpm())) best = unit;
    if (!best) {
      if (onClose) onClose();
      return nullptr;
    }
    std::function<void()> earlier = std::exchange(_onClose, std::move(onClose));
    best->SetOnClose([this, alive = Alive()] {
      if (alive.lock()) OnClosed();
    });
    best->SetOnShowSuccess([this, alive = Alive()](const auto&... info) {
      if (alive.lock()) this->OnShown(info...);
    });
    best->SetOnShowFail([this, alive = Alive()](const auto&... error) {
      if (alive.lock()) this->OpportunityShowFail(error...);
    });
    if (best->Show()) return best;
    // The unit refused (its ad is already on its way to the screen): the show in progress keeps its close, and
    // this caller is told at once that nothing was shown.
    if (auto refused = std::exchange(_onClose, std::move(earlier))) refused();
    return nullptr;
  }

  // The default unit, then the bid-floor units, lowest floor first.
  const std::vector<Unit*>& AllIds() const { return _allIds; }
  Unit* DefaultAdUnit() const { return _defaultAdUnit; }
  const std::vector<Unit*>& BidfloorAdUnits() const { return _bidfloorAdUnits; }
  const std::optional<BFSuperAdUnitConfig>& Configuration() const { return _configuration; }
  int LoadCount() const { return _configuration ? _configuration->BidFloorLoadCount : 0; }

  // The gates of a round, readable for the SDK debugger and tests.
  bool IsBidfloorLoadingAllowed = true;
  bool IsBidfloorLoading = false;
  bool IsBidfloorRoundInProgress = false;
  int CurrentBidfloorBottomIndex = 0;
  int RetryAttemptCount = 0;
  int RemainingAutoReloadCount = -1;

 protected:
  bool IsOpportunitySuccess() override { return IsReady(); }
  // Whether the host lets this format load now; false counts as a load failure of the default unit.
  virtual bool CanLoad() = 0;
  // Turns off the mediation service's own retries for one bid-floor unit.
  virtual void DisableAutoRetry(const std::string& adId) = 0;
  // A new unit of the provider's type; the provider sets its id, name and floor.
  virtual std::unique_ptr<Unit> NewUnit() { return std::make_unique<Unit>(); }

 private:
  std::weak_ptr<int> Alive() const { return _alive; }

  // Runs action after `seconds` of game time, unless this provider is gone by then.
  void After(float seconds, std::function<void()> action) {
    core::SdkHost::Instance().InvokeDelay(
        [alive = Alive(), action = std::move(action)] {
          if (alive.lock()) action();
        },
        seconds);
  }

  Unit* MakeUnit(std::string identifier, const std::string& adId, float failChance, double bidPrice) {
    if (adId.empty()) {
      core::AdLogError("Ad unit ID is null or empty for identifier: " + identifier);
      return nullptr;
    }
    std::unique_ptr<Unit> unit = NewUnit();
    unit->SetIdentifier(std::move(identifier));
    unit->SetAdId(adId);
    unit->SetEditorLoadFailChange(failChance);
    unit->SetBidPrice(bidPrice);
    unit->Init();
    Unit* made = unit.get();
    _units.push_back(std::move(unit));
    _allIds.push_back(made);
    return made;
  }

  // A pending retry will load soon enough: the minute reload leaves the unit to it.
  void AutoLoadTick() {
    if (!_retryPending) TryLoadDefaultAd();
    After(AUTO_LOAD_INTERVAL_SECONDS, [this] { AutoLoadTick(); });
  }

  void TryLoadDefaultAd() {
    if (!_defaultAdUnit) {
      core::AdLogError("[Default] DefaultAdUnit is null. Cannot proceed.");
      return;
    }
    if (_defaultAdUnit->IsReady()) return;
    if (!CanLoad()) {
      OnDefaultLoadFailed();
      return;
    }
    _defaultAdUnit->Load(
        [this, alive = Alive()](const auto&... info) {
          if (alive.lock()) this->OnDefaultLoaded(info...);
        },
        [this, alive = Alive()](const auto&...) {
          if (alive.lock()) OnDefaultLoadFailed();
        });
  }

  template <class... Info>
  void OnDefaultLoaded(const Info&... info) {
    RetryAttemptCount = 0;
    if (!_roundCheckPending) {
      _roundCheckPending = true;
      After(BIDFLOOR_CHECK_DELAY_SECONDS, [this] {
        _roundCheckPending = false;
        TryLoadBidfloorAds();
      });
    }
    this->OpportunitySuccess(info...);
  }

  // One retry chain per unit: a failure while a retry waits leaves that wait to do the work.
  void OnDefaultLoadFailed() {
    RetryAttemptCount = std::min(RetryAttemptCount + 1, MAX_RETRY_ATTEMPTS);
    if (_retryPending) return;
    _retryPending = true;
    After(float(std::exp2(RetryAttemptCount)), [this] {
      _retryPending = false;
      TryLoadDefaultAd();
    });
  }

  double DefaultRevenue() const { return _defaultAdUnit && _defaultAdUnit->IsReady() ? _defaultAdUnit->Ecpm() : 0; }

  void TryLoadBidfloorAds() {
    if (IsBidfloorLoading || !IsBidfloorLoadingAllowed || !_configuration) return;
    const int cacheLimit = std::max(_configuration->AutoReloadConfig.MaxCacheCount, 0);
    const auto readyCount = std::count_if(_bidfloorAdUnits.begin(), _bidfloorAdUnits.end(),
                                          [](const Unit* unit) { return unit->IsReady(); });
    if (readyCount >= cacheLimit) return;
    const double revenue = DefaultRevenue();
    auto above = std::find_if(_bidfloorAdUnits.begin(), _bidfloorAdUnits.end(),
                              [&](const Unit* unit) { return unit->BidPrice() > revenue; });
    if (above == _bidfloorAdUnits.end()) return;
    const int bottom = int(above - _bidfloorAdUnits.begin());
    const int top = std::min(bottom + _configuration->BidFloorLoadCount - 1, int(_bidfloorAdUnits.size()) - 1);

    IsBidfloorLoading = true;
    const int timeout = ++_loadingTimeoutGeneration;
    After(CLEAR_FLAG_BIDFLOOR_LOADING_DELAY, [this, timeout] {
      if (timeout == _loadingTimeoutGeneration) IsBidfloorLoading = false;
    });
    IsBidfloorLoadingAllowed = false;
    IsBidfloorRoundInProgress = true;
    CurrentBidfloorBottomIndex = bottom;
    LoadBidfloorAdAtIndex(top);
  }

  void LoadBidfloorAdAtIndex(int index) {
    if (!CanLoad() || index < CurrentBidfloorBottomIndex) return EndRound();
    if (index < 0 || index >= int(_bidfloorAdUnits.size())) {
      core::AdLogError(
          fmt::format("[Bidfloor] Invalid access: BidfloorAdUnits is null or index {} is out of bounds", index));
      return EndRound();
    }
    Unit* unit = _bidfloorAdUnits[size_t(index)];
    if (unit->IsLoading() || unit->IsReady() || !(unit->BidPrice() > DefaultRevenue())) return EndRound();
    unit->Load(
        [this, alive = Alive()](const auto&... info) {
          if (!alive.lock()) return;
          this->OpportunitySuccess(info...);
          EndRound();
        },
        [this, alive = Alive(), index](const auto&...) {
          if (!alive.lock()) return;
          if (CurrentBidfloorBottomIndex < index) {
            LoadBidfloorAdAtIndex(index - 1);
          } else {
            EndRound();
          }
        });
  }

  void EndRound() {
    IsBidfloorRoundInProgress = false;
    IsBidfloorLoadingAllowed = true;
    IsBidfloorLoading = false;
    EnsureAutoReloadWait();
  }

  void OnClosed() {
    if (auto onClose = std::exchange(_onClose, nullptr)) onClose();
    IsBidfloorLoadingAllowed = true;
    if (_defaultAdUnit && _defaultAdUnit->IsReady()) {
      TryLoadBidfloorAds();
    } else {
      TryLoadDefaultAd();
    }
  }

  template <class... Info>
  void OnShown(const Info&... info) {
    if (_configuration && _configuration->AutoReloadConfig.Enable) {
      RemainingAutoReloadCount = _configuration->AutoReloadConfig.ReloadCount;
      ++_autoReloadGeneration;  // stops the running wait
    }
    this->OpportunityShowSuccess(info...);
  }

  void EnsureAutoReloadWait() {
    if (!_configuration || !_configuration->AutoReloadConfig.Enable || RemainingAutoReloadCount == 0) return;
    const int wait = ++_autoReloadGeneration;
    After(float(_configuration->AutoReloadConfig.ReloadInterval), [this, wait] {
      if (wait != _autoReloadGeneration) return;
      if (RemainingAutoReloadCount > 0) --RemainingAutoReloadCount;
      if (!IsBidfloorRoundInProgress) {
        IsBidfloorLoadingAllowed = true;
        TryLoadBidfloorAds();
      }
    });
  }

  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  std::optional<BFSuperAdUnitConfig> _configuration;
  std::vector<std::unique_ptr<Unit>> _units;
  std::vector<Unit*> _allIds;
  std::vector<Unit*> _bidfloorAdUnits;
  Unit* _defaultAdUnit = nullptr;
  std::function<void()> _onClose;
  bool _retryPending = false;
  bool _roundCheckPending = false;
  int _loadingTimeoutGeneration = 0;
  int _autoReloadGeneration = 0;
};

}  // namespace monetisation
