/*
 * Connects the game to the attribution service and remembers what it reports. OnCreate publishes
 * the component under three interfaces; Start then hooks store purchases and starts the service
 * with the configured tokens. The service's answers come back through callbacks that fill the
 * campaign, the advertising id and the outcome list, which the getters read. Tracking calls look
 * the service up each time and do nothing when none is registered.
 */
#include "data/analytics/SdkAttribution.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cctype>

#include "core/CoreState.h"
#include "core/sdk/SdkLog.h"
#include "core/sdk/SdkPrefs.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "data/analytics/AttributionSettings.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace data {

namespace {
// Keywords must be in lower case, since they are compared with a lower-cased campaign name.
constexpr std::array<std::string_view, 2> IapCampaigns = {"iap", "diversity_iap"};
constexpr std::array<std::string_view, 4> BlendedCampaigns = {"blended", "bld", "hybrid", "diversity_blended"};
constexpr std::array<std::string_view, 2> GoogleCampaigns = {"gg", "diversity_gg"};
constexpr std::array<std::string_view, 1> TapjoyCampaigns = {"tapjoy"};
constexpr std::string_view OrganicCampaign = "organic";
constexpr std::array<std::string_view, 2> GoogleCampaignsExclude = {"br", "mx"};

// A keyword counts anywhere in the text, not only as a whole word: "gg" is found in "us_gg_01".
template <size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& keywords) {
  return std::any_of(keywords.begin(), keywords.end(),
                     [&](std::string_view keyword) { return text.find(keyword) != std::string_view::npos; });
}
}  // namespace

ECampaignType CampaignTypeOf(std::string_view campaign) {
  // all_of is true for an empty range, so this covers empty text as well as blanks.
  if (std::all_of(campaign.begin(), campaign.end(), [](unsigned char c) { return std::isspace(c); }))
    return ECampaignType::Organic;
  std::string lower(campaign);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // The order of these checks decides names that hold several keywords: "blended_iap" is Blended
  // because that list is tried before the Iap one.
  if (ContainsAny(lower, BlendedCampaigns)) return ECampaignType::Blended;
  if (ContainsAny(lower, IapCampaigns)) return ECampaignType::Iap;
  // A Google keyword together with an excluded one falls back to Ads: "gg_us" is Google, "gg_br"
  // is Ads.
  if (ContainsAny(lower, GoogleCampaigns))
    return ContainsAny(lower, GoogleCampaignsExclude) ? ECampaignType::Ads : ECampaignType::Google;
  if (ContainsAny(lower, TapjoyCampaigns)) return ECampaignType::Tapjoy;
  if (lower.find(OrganicCampaign) != std::string::npos) return ECampaignType::Organic;
  // A campaign that has a name but no known keyword counts as Ads, not as Organic.
  return ECampaignType::Ads;
}

// Twelve characters show the last four after eight asterisks, five show only the last one, and two
// show none. The result is as long as the token.
std::string MaskedToken(std::string_view token) {
  // At most four characters, and never more than a third of the token.
  size_t shown = std::min<size_t>(4, token.size() / 3);
  std::string masked(token.size() - shown, '*');
  masked.append(token.substr(token.size() - shown));
  return masked;
}

std::string EventWithStatus::Status() const {
  return IsSuccess ? "<color=#00FF00><b>✓ SUCCESS</b></color>" : "<color=#FF0000><b>✗ FAILURE</b></color>";
}

bool SdkAttribution::IsForceSandboxMode(core::PreferenceStore& store) {
  core::SdkPrefs<bool> flag(store, ForceSandboxKey, false);
  return flag.HasKey() && flag.Value();
}

// The environment is read only while the service is being started, so the running session cannot
// change over; hence the quit. With nothing stored yet, the first call stores true.
void SdkAttribution::SwitchSandboxMode() {
  core::SdkPrefs<bool> flag(core::State().preferences(), ForceSandboxKey, false);
  flag.SetValue(!flag.Value());
  engine::Runtime::Current().Quit();
}

void SdkAttribution::OnCreate() {
  core::GlobalService<IAttributionService>::Register(*this);
  core::GlobalService<SdkAttribution>::Register(*this);
  core::GlobalService<IAttributionEventCallbackListProvider>::Register(*this);
}

void SdkAttribution::Start() {
  // A missing store costs only the purchase events; the attribution service is started either way.
  if (IIapService* store = core::ServiceLocator::Global().TryGet<IIapService>()) {
    engine::Weak<SdkAttribution> self(this);
    // The returned subscription must be kept, because the handler is called only while it lives.
    // The weak reference covers a purchase reported after the component is gone.
    _purchaseHook = store->RegisterOnPurchaseSuccess([self](const CompletedPurchase& purchase) {
      if (SdkAttribution* module = self.Get()) module->TrackEventIap(purchase);
    });
  } else {
    core::SdkLog::Warning("IapService is not exist, please check if you have implemented IIapService.",
                          AttributionLogTag);
  }
  StartService();
}

void SdkAttribution::StartService() {
  const AttributionSettings* settings = core::Setting<AttributionSettings>::Instance();
  // Without settings, or without a service below, the module stays unstarted: the tokens remain
  // empty and IsStarted stays false.
  if (!settings) return;
  IAttributionSdk* sdk = core::GlobalService<IAttributionSdk>::Global();
  if (!sdk) return;
  // AppToken and IapToken return views into the settings, so the module takes copies of its own.
  _appToken = std::string(settings->config.AppToken());
  _iapToken = std::string(settings->config.IapToken());
  // The stored flag can only force the sandbox on. When it is false the configured environment
  // applies, which may itself be the sandbox.
  _environment =
      IsForceSandboxMode(core::State().preferences()) ? AttributionEnvironment::Sandbox : settings->config.environment;
  // Answers come on later frames; this component may be gone by then.
  engine::Weak<SdkAttribution> self(this);
  sdk->Start({.appToken = _appToken, .environment = _environment, .onEventOutcome = [self](const auto& outcome) {
                if (SdkAttribution* module = self.Get()) module->OnEventOutcome(outcome);
              }});
  _started = true;
  sdk->RequestAdvertisingId([self](const std::string& id) {
    if (SdkAttribution* module = self.Get()) module->OnAdvertisingId(id);
  });
  sdk->RequestAttribution([self](const std::string& campaign) {
    if (SdkAttribution* module = self.Get()) module->OnAttribution(campaign);
  });
  core::SdkLog::Info(
      fmt::format("Init: {}", _environment == AttributionEnvironment::Sandbox ? "Sandbox" : "Production"),
      AttributionLogTag);
}

// Only the result and the time are logged, since the token must stay out. The list grows for as
// long as the component lives, and an append may reallocate it, so callers of CallbackEventList
// should not hold iterators or element references across frames.
void SdkAttribution::OnEventOutcome(const AttributionEventOutcome& outcome) {
  engine::LogInfo("{} Event\n{}", outcome.success ? "Attribution Success" : "Attribution Failed", outcome.timestamp);
  _eventWithStatusList.push_back(
      {outcome.token, outcome.timestamp, outcome.success, outcome.message, outcome.jsonResponse});
}

void SdkAttribution::OnAdvertisingId(const std::string& id) {
  // Empty text means "not known" in GetAdid, so an empty answer must not replace an id received
  // earlier.
  if (id.empty()) return;
  _advertisingId = id;
  core::SdkLog::Info("AdId: " + id, AttributionLogTag);
}

void SdkAttribution::OnAttribution(const std::string& campaign) {
  core::SdkLog::Info("Attribution Changed: " + campaign, AttributionLogTag);
  // An empty report is logged but does not erase a campaign that is already known.
  if (campaign.empty()) return;
  _campaignName = campaign;
  core::SdkLog::Info("Campaign: " + _campaignName, AttributionLogTag);
}

void SdkAttribution::TrackEvent(std::string_view token) {
  IAttributionSdk* sdk = core::GlobalService<IAttributionSdk>::Global();
  if (!sdk) return;
  AttributionEvent event;
  // The caller passes nothing but a token, which may not be logged, so all events sent this way
  // share one label.
  event.label = "sdk_event";
  event.token = token;
  sdk->TrackEvent(event);
}

void SdkAttribution::TrackAdRevenue(const AttributionAdRevenue& revenue) {
  if (IAttributionSdk* sdk = core::GlobalService<IAttributionSdk>::Global()) sdk->TrackAdRevenue(revenue);
}

void SdkAttribution::TrackEventIap(const CompletedPurchase& purchase) {
  IAttributionSdk* sdk = core::GlobalService<IAttributionSdk>::Global();
  if (!sdk) return;
  // The revenue token is the copy made in StartService.
  sdk->TrackEvent(PurchaseRevenueEvent(purchase, _iapToken));
  // The receipt and its purchase token prove a purchase: they stay out of the log.
  core::SdkLog::Info(fmt::format("Purchase tracked: {} {} {} ({})", purchase.productId, purchase.localizedPrice,
                                 purchase.isoCurrencyCode, purchase.transactionId),
                     AttributionLogTag);
}

// While no campaign is known this returns nothing, yet GetCampaignType already answers Organic,
// because it classifies the empty name.
std::optional<std::string> SdkAttribution::GetCampaign() const {
  if (_campaignName.empty()) return std::nullopt;
  return _campaignName;
}

std::optional<std::string> SdkAttribution::GetAdid() const {
  if (_advertisingId.empty()) return std::nullopt;
  return _advertisingId;
}

}  // namespace data
