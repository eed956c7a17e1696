#pragma once
// The ad-mediation service as the game's ad layer calls it: one service that loads and shows interstitial,
// rewarded and banner ads by ad-unit id and reports every event with that id. No call answers inside itself:
// every report is queued and delivered by Pump, which the owner calls once a frame on the main thread, so a
// listener may call back into the service from any report.
//
// Revenues are in currency units per impression (not per thousand), as the service reports them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MediationFormat { Interstitial, Rewarded, Banner };

// The format's name as logs write it: "interstitial", "rewarded", "banner".
std::string_view NameOf(MediationFormat format);

// What the service knows of a loaded or shown ad.
struct MediationAdInfo {
  std::string adUnitId;
  MediationFormat format = MediationFormat::Interstitial;
  std::string networkName;  // the ad network that filled it
  std::string placement;    // the placement given to Show, empty for none
  double revenue = 0;       // what the impression pays, in currency units
};

// The codes of the failures the service reports.
struct MediationErrorCode {
  static constexpr int32_t NoFill = 204;             // no network had an ad for the unit
  static constexpr int32_t NoNetwork = -1009;        // the device is offline or the request failed
  static constexpr int32_t NotInitialized = -5601;   // a load before Initialize
  static constexpr int32_t DisplayFailed = -23;      // a ready ad could not be put on screen
  static constexpr int32_t AdNotReady = -24;         // Show of a unit with no loaded ad
  static constexpr int32_t FullscreenShowing = -25;  // Show while another fullscreen ad is on screen
};

// Why a load or a display failed.
struct MediationError {
  int32_t code = 0;
  std::string message;
  std::string mediatedNetworkMessage;  // the filling network's own words, empty when none
};

struct MediationReward {
  std::string label;
  int32_t amount = 0;
};

// One audience segment: an integer key with integer values. The collection is handed over before Initialize.
struct MediationSegment {
  int32_t key = 0;
  std::vector<int32_t> values;
};

enum class BannerPosition { BottomCenter, TopCenter };

// Receives the service's reports; every member has an empty default. A listener stays registered until removed
// and must outlive its registration.
class MediationListener {
 public:
  virtual ~MediationListener() = default;
  virtual void OnInitialized() {}
  virtual void OnAdLoaded(const MediationAdInfo& info) { (void)info; }
  virtual void OnAdLoadFailed(MediationFormat format, const std::string& adUnitId, const MediationError& error) {
    (void)format, (void)adUnitId, (void)error;
  }
  // Fullscreen formats only: the ad is on screen.
  virtual void OnAdDisplayed(const MediationAdInfo& info) { (void)info; }
  // Fullscreen formats only: the ad could not be shown; no hidden report follows.
  virtual void OnAdDisplayFailed(const MediationAdInfo& info, const MediationError& error) { (void)info, (void)error; }
  // Fullscreen formats only: the ad has closed.
  virtual void OnAdHidden(const MediationAdInfo& info) { (void)info; }
  virtual void OnAdClicked(const MediationAdInfo& info) { (void)info; }
  virtual void OnAdRevenuePaid(const MediationAdInfo& info) { (void)info; }
  // Rewarded only: the reward was earned; it comes before the ad's hidden report.
  virtual void OnRewardReceived(const MediationAdInfo& info, const MediationReward& reward) {
    (void)info, (void)reward;
  }
  // Banners only: the banner opened to full screen after a tap, and closed again.
  virtual void OnBannerExpanded(const MediationAdInfo& info) { (void)info; }
  virtual void OnBannerCollapsed(const MediationAdInfo& info) { (void)info; }
};

class Mediation {
 public:
  virtual ~Mediation() = default;

  void AddListener(MediationListener& listener);
  void RemoveListener(MediationListener& listener);

  // Set before Initialize; later calls are kept for the next run only.
  virtual void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) = 0;
  virtual void SetSegments(std::vector<MediationSegment> segments) = 0;
  // A parameter of the whole service ("disable_b2b_ad_unit_ids").
  virtual void SetExtraParameter(std::string_view key, std::string_view value) = 0;
  // Starts the service; OnInitialized follows. A second call is ignored.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  // Fullscreen ads. Load answers OnAdLoaded or OnAdLoadFailed; Show answers OnAdDisplayed then (for rewarded,
  // OnRewardReceived when earned, then) OnAdHidden, or OnAdDisplayFailed. Showing a unit that is not ready
  // fails its display.
  virtual void LoadAd(MediationFormat format, std::string_view adUnitId) = 0;
  virtual bool IsAdReady(MediationFormat format, std::string_view adUnitId) const = 0;
  virtual void ShowAd(MediationFormat format, std::string_view adUnitId, std::string_view placement = {},
                      std::string_view customData = {}) = 0;
  // A parameter of one unit ("disable_auto_retries", "adaptive_banner").
  virtual void SetAdUnitExtraParameter(MediationFormat format, std::string_view adUnitId, std::string_view key,
                                       std::string_view value) = 0;

  // The banner of a unit: created (and loading itself) once, then shown and hidden; destroyed until created again.
  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void ShowBanner(std::string_view adUnitId) = 0;
  virtual void HideBanner(std::string_view adUnitId) = 0;
  virtual void DestroyBanner(std::string_view adUnitId) = 0;
  // The height, in density-independent points, of an adaptive banner for a screen width in the same points.
  virtual float AdaptiveBannerHeight(float widthPoints) const = 0;

  // The service's own screen of its units, networks and state.
  virtual void ShowMediationDebugger() = 0;

  // Delivers the reports queued before this call; reports queued meanwhile wait for the next Pump.
  virtual void Pump() = 0;

 protected:
  // The listeners, in registration order, copied so that one may be added or removed during a report.
  std::vector<MediationListener*> Listeners() const { return _listeners; }

 private:
  std::vector<MediationListener*> _listeners;
};

}  // namespace platform
