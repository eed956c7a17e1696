#pragma once
// The SDK's attribution module: a component placed in the first scene that starts the attribution service
// with the configured app token, keeps the advertising id and the campaign it reports, sorts the campaign into
// a type, sends events and keeps every event outcome the service reports (for the developer tools). It can
// switch the service into its sandbox for the next start.
//
// Tokens are never written to a log: not the app token, not the purchase-revenue token, not purchase tokens.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PreferenceStore.h"
#include "data/analytics/AttributionEvents.h"
#include "data/analytics/AttributionSdk.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace data {

// The tag of the module's SDK log lines.
inline constexpr const char* AttributionLogTag = "Attribution";

enum class ECampaignType { None = 0, Ads = 1, Blended = 2, Iap = 3, Google = 4, Organic = 5, Tapjoy = 6 };

// The campaign's type by the keywords it contains (any letter case); empty or blank is Organic.
ECampaignType CampaignTypeOf(std::string_view campaign);

// A token as the developer tools show it: an asterisk for each character but the last few (a third of them, at
// most four). Empty stays empty.
std::string MaskedToken(std::string_view token);

// One event outcome the service reported.
struct EventWithStatus {
  std::string EventToken;
  std::string Timestamp;
  bool IsSuccess = false;
  std::string Message;
  std::string JsonResponse;

  // Rich text for the developer tools' attribution page.
  std::string Status() const;
  std::string TokenFormatted() const { return "<color=#FFFFFF>Token: " + MaskedToken(EventToken) + "</color>"; }
  std::string TimeFormatted() const { return "<color=#FFFFFF>Time: " + Timestamp + "</color>"; }
  std::string MessageFormatted() const { return "<color=#FFFFFF>Message: " + Message + "</color>"; }
};

// The store's purchase notifications, as the SDK needs them.
class IIapService {
 public:
  virtual ~IIapService() = default;
  virtual void PurchaseIap(std::string_view productId) = 0;
  // `handler` is called for every completed purchase while the subscription lives.
  [[nodiscard]] virtual engine::Subscription RegisterOnPurchaseSuccess(
      std::function<void(const CompletedPurchase&)> handler) = 0;
};

class IAttributionService {
 public:
  virtual ~IAttributionService() = default;
  virtual void TrackEvent(std::string_view token) = 0;
  virtual void TrackEventIap(const CompletedPurchase& purchase) = 0;
  // The reported campaign, or nothing while none is known.
  virtual std::optional<std::string> GetCampaign() const = 0;
  // The reported advertising id, or nothing while none is known.
  virtual std::optional<std::string> GetAdid() const = 0;
  virtual ECampaignType GetCampaignType() const = 0;
};

class IAttributionEventCallbackListProvider {
 public:
  virtual ~IAttributionEventCallbackListProvider() = default;
  // Every reported outcome, oldest first.
  virtual const std::vector<EventWithStatus>& CallbackEventList() const = 0;
};

class SdkAttribution final : public engine::Component,
                             public IAttributionService,
                             public IAttributionEventCallbackListProvider {
 public:
  static constexpr const char* ForceSandboxKey = "sdk_attribution_force_sandbox_mode";

  // Whether the next start uses the sandbox: the stored flag, false when none is stored.
  static bool IsForceSandboxMode(core::PreferenceStore& store);
  // Stores the other choice and quits the app; it takes effect at the next start.
  static void SwitchSandboxMode();

  void TrackEvent(std::string_view token) override;
  void TrackEventIap(const CompletedPurchase& purchase) override;
  void TrackAdRevenue(const AttributionAdRevenue& revenue);
  std::optional<std::string> GetCampaign() const override;
  std::optional<std::string> GetAdid() const override;
  ECampaignType GetCampaignType() const override { return CampaignTypeOf(_campaignName); }
  const std::vector<EventWithStatus>& CallbackEventList() const override { return _eventWithStatusList; }

  // What the service was started with (empty until then).
  const std::string& AppToken() const { return _appToken; }
  AttributionEnvironment Environment() const { return _environment; }
  bool IsStarted() const { return _started; }
  const std::string& CampaignName() const { return _campaignName; }
  const std::string& AdvertisingId() const { return _advertisingId; }

 protected:
  // Registers as IAttributionService, SdkAttribution and IAttributionEventCallbackListProvider.
  void OnCreate() override;
  void Start() override;

 private:
  void StartService();
  void OnEventOutcome(const AttributionEventOutcome& outcome);
  void OnAdvertisingId(const std::string& id);
  void OnAttribution(const std::string& campaign);

  std::string _appToken;
  std::string _iapToken;
  AttributionEnvironment _environment = AttributionEnvironment::Production;
  bool _started = false;
  std::vector<EventWithStatus> _eventWithStatusList;
  std::string _campaignName;
  std::string _advertisingId;
  engine::Subscription _purchaseHook;
};

}  // namespace data
