/*
 * Builds and sends the ad events and keeps the current opportunity of each format in the shared
 * AdTrackState. StartOpportunity stores a new id there, and later events of that format look it
 * up, so it has to run before the request and load events that should carry it. Records are filled
 * field by field and turned into parameters by Parameters, which leaves out most unset fields.
 * Revenue goes a separate way, through AnalyticsTracker and the attribution service.
 */
#include "data/analytics/AdTracking.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "core/CoreState.h"
#include "core/sdk/SdkLog.h"
#include "core/sdk/ServiceLocator.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/analytics/AttributionSdk.h"
#include "engine/Runtime.h"

namespace data {

namespace {
using Action = AdTrackScript::ACTION_NAME;

// Indexed by the numeric value of ACTION_NAME, so both lists must keep the same order; a new
// action needs its text at the same position.
constexpr std::string_view ActionNames[] = {"opportunity", "request",   "load_fail",    "sdk_success", "load_success",
                                            "show",        "show_fail", "show_success", "show_end",    "click"};

std::string_view ActionName(Action action) {
  auto index = size_t(action);
  return index < std::size(ActionNames) ? ActionNames[index] : std::string_view("unknown");
}

// The default format gives the shortest text that reads back as the same double, so 0.0125 stays
// "0.0125".
std::string Number(double value) { return fmt::format("{}", value); }

AdTrackState& TrackState() { return core::Of<AdTrackState>(); }

// A random version-4 id in its 36-character lower-case form, from the runtime's random source.
std::string NewOpportunityId() {
  engine::Random& random = engine::Runtime::Current().random();
  uint32_t words[4];
  for (uint32_t& word : words) word = random.NextUInt();
  // Puts the version digit 4 at the head of the third group: 0x1234abcd becomes 0x12344bcd,
  // printed as "1234-4bcd".
  words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;
  // Sets the top two bits to binary 10, the variant mark, so the fourth group starts with 8, 9, a
  // or b: 0xffff0000 becomes 0xbfff0000.
  words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", words[0], words[1] >> 16, words[1] & 0xFFFF,
                     words[2] >> 16, words[2] & 0xFFFF, words[3]);
}

std::string CurrentId(core::AdFormat format) {
  auto found = TrackState().OptMap.find(format);
  // A format that never had an opportunity gives an empty id, which Parameters then omits. The
  // lookup uses find so that asking does not create an entry.
  return found == TrackState().OptMap.end() ? std::string() : found->second.ID;
}

std::string CurrentPlacement(core::AdFormat format) {
  // Other formats, such as banners, have no placement here and the callback is not asked about
  // them.
  if (format != core::AdFormat::Interstitial && format != core::AdFormat::RewardedVideo) return {};
  return TrackState().currentPlacement ? TrackState().currentPlacement(format) : std::string();
}

void Send(const AdTrackScript& record) { record.Track(); }

// Shared path for events that carry ad info. A show asks for both the opportunity id and the
// placement; show_end and click ask for neither, so those records go out without them.
void TrackWithInfo(core::AdFormat format, Action action, const AdInfo* adInfo, bool withOpportunity,
                   bool withPlacement) {
  AdTrackScript record = AdTrackMax::CreateNew(format, action);
  if (withOpportunity) record.opportunity_id = CurrentId(format);
  if (withPlacement) record.placement = CurrentPlacement(format);
  AdTrackMax::AddAdInfo(record, adInfo);
  Send(record);
}
}  // namespace

std::string_view AdFormatTrackingText(core::AdFormat format) {
  switch (format) {
    case core::AdFormat::Interstitial:
      return "interstitial";
    case core::AdFormat::RewardedVideo:
      return "rewarded_video";
    case core::AdFormat::Banner:
      return "banner";
    case core::AdFormat::AppOpen:
      return "open_ad";
    case core::AdFormat::None:
      // None leaves the switch and shares "unknown" with values outside the enum.
      break;
  }
  return "unknown";
}

std::vector<AnalyticsParameter> AdTrackScript::Parameters() const {
  std::vector<AnalyticsParameter> parameters;
  parameters.push_back({"action_name", std::string(ActionName(action_name))});
  parameters.push_back({"ad_format", std::string(AdFormatTrackingText(ad_format))});
  // Only Admob is written; for the mediation platform the parameter is absent rather than zero.
  if (ad_platform == EAdPlatform::Admob) parameters.push_back({"ad_platform", "Admob"});
  const std::pair<const char*, const std::string*> texts[] = {{"ad_unit_id", &ad_unit_id},
                                                              {"ad_network", &ad_network},
                                                              {"placement", &placement},
                                                              {"opportunity_id", &opportunity_id},
                                                              {"network_error_info", &network_error_info},
                                                              {"mediation_error_info", &mediation_error_info}};
  // Empty texts are skipped, so a field left unset never reaches the event as an empty string.
  for (const auto& [name, text] : texts)
    if (!text->empty()) parameters.push_back({name, *text});
  // Connectivity is read when the parameters are built, not when the record was created.
  bool online = TrackState().isOnline && TrackState().isOnline();
  parameters.push_back({"status_internet", online ? "1" : "0"});
  // Zero means not set here, so an ad with zero revenue sends no value at all.
  if (value > 0) parameters.push_back({"value", Number(value)});
  if (bid_price > 0) parameters.push_back({"bid_price", Number(bid_price)});
  if (!waterfall_name.empty()) parameters.push_back({"waterfall_name", waterfall_name});
  for (const auto& [key, text] : additional_info) parameters.push_back({key, text});
  return parameters;
}

void AdTrackScript::AddAdInfo(core::AdFormat adFormat, std::string adUnitId, std::string placementName,
                              EAdPlatform adPlatform, std::string adNetwork) {
  ad_format = adFormat;
  ad_unit_id = std::move(adUnitId);
  placement = std::move(placementName);
  ad_platform = adPlatform;
  ad_network = std::move(adNetwork);
}

AdTrackScript& AdTrackScript::AddAdditionalInfo(std::string_view key, std::string_view text) {
  // A linear search over a vector keeps the pairs in insertion order, which a map would lose.
  auto found =
      std::find_if(additional_info.begin(), additional_info.end(), [&](const auto& pair) { return pair.first == key; });
  if (found == additional_info.end()) {
    additional_info.emplace_back(key, text);
  } else {
    core::SdkLog::Error("Additional info already contains key: " + std::string(key));
    found->second = text;
  }
  return *this;
}

void AdTrack::StartOpportunity(core::AdFormat adFormat) {
  OptData& opportunity = TrackState().OptMap[adFormat];
  // Overwrites id and status together. Going back to Loading is what lets OpportunitySuccess
  // report again for the new opportunity.
  opportunity = {NewOpportunityId(), EOptStatus::Loading};
  AdTrackScript record = AdTrackMax::CreateNew(adFormat, Action::opportunity);
  record.opportunity_id = opportunity.ID;
  Send(record);
}

void AdTrack::OpportunitySuccess(core::AdFormat adFormat) {
  auto found = TrackState().OptMap.find(adFormat);
  // Several loads can succeed within one opportunity; only the first gets past this check. Without
  // an opportunity nothing is sent.
  if (found == TrackState().OptMap.end() || found->second.Status == EOptStatus::LoadSuccess) return;
  found->second.Status = EOptStatus::LoadSuccess;
  AdTrackScript record = AdTrackMax::CreateNew(adFormat, Action::sdk_success);
  record.opportunity_id = found->second.ID;
  Send(record);
}

void AdTrack::TrackAdShowFailNotReadyEvent(std::string_view position, core::AdFormat adFormat) {
  auto found = TrackState().OptMap.find(adFormat);
  if (found == TrackState().OptMap.end()) return;
  AdTrackScript record = AdTrackMax::CreateNew(adFormat, Action::show_fail);
  record.opportunity_id = found->second.ID;
  // The placement is the caller's position, not the one from the currentPlacement callback.
  record.placement = position;
  // No SDK error exists in this case, so both error fields get the same fixed text.
  record.network_error_info = "not_ready";
  record.mediation_error_info = "not_ready";
  Send(record);
}

AdTrackScript AdTrackMax::CreateNew(core::AdFormat format, Action actionName) {
  AdTrackScript record;
  record.ad_format = format;
  // Records start as mediation, so they carry no ad_platform parameter unless a caller changes it.
  record.ad_platform = EAdPlatform::Mediation;
  record.action_name = actionName;
  return record;
}

void AdTrackMax::AddAdInfo(AdTrackScript& input, const AdInfo* adInfo) {
  // The record keeps its defaults, so the event can still be sent, only without unit, network,
  // value and waterfall.
  if (!adInfo) return;
  input.ad_unit_id = adInfo->adUnitId;
  input.ad_network = adInfo->networkName;
  input.value = adInfo->revenue;
  input.waterfall_name = adInfo->waterfallName;
}

void AdTrackMax::TrackAdRequestEvent(core::AdFormat adFormat, std::string_view adUnitId) {
  AdTrackScript record = CreateNew(adFormat, Action::request);
  record.opportunity_id = CurrentId(adFormat);
  record.ad_unit_id = adUnitId;
  Send(record);
}

void AdTrackMax::TrackAdLoadSuccessEvent(core::AdFormat adFormat, const AdInfo* adInfo, double bidPrice) {
  AdTrackScript record = CreateNew(adFormat, Action::load_success);
  record.opportunity_id = CurrentId(adFormat);
  AddAdInfo(record, adInfo);
  // A bid price of 0 is stored but left out of the event by Parameters.
  record.AddBidPrice(bidPrice);
  Send(record);
}

void AdTrackMax::TrackAdLoadFailEvent(core::AdFormat adFormat, std::string_view adUnitId,
                                      const AdErrorInfo* errorInfo) {
  AdTrackScript record = CreateNew(adFormat, Action::load_fail);
  record.opportunity_id = CurrentId(adFormat);
  // The unit id comes from the caller, as a failed load has no AdInfo to take it from.
  record.ad_unit_id = adUnitId;
  // Without error details the failure is still reported, just without the two error texts.
  if (errorInfo) {
    record.network_error_info = errorInfo->message;
    record.mediation_error_info = errorInfo->mediatedNetworkErrorMessage;
  }
  Send(record);
}

void AdTrackMax::TrackAdShowEvent(core::AdFormat format, const AdInfo* adInfo) {
  TrackWithInfo(format, Action::show, adInfo, true, true);
}

void AdTrackMax::TrackAdShowFailEvent(core::AdFormat adFormat, const AdErrorInfo* errorInfo) {
  AdTrackScript record = CreateNew(adFormat, Action::show_fail);
  record.opportunity_id = CurrentId(adFormat);
  if (errorInfo) {
    record.network_error_info = errorInfo->message;
    record.mediation_error_info = errorInfo->mediatedNetworkErrorMessage;
  }
  Send(record);
}

void AdTrackMax::TrackAdShowEndEvent(core::AdFormat adFormat, const AdInfo* adInfo) {
  TrackWithInfo(adFormat, Action::show_end, adInfo, false, false);
}

void AdTrackMax::TrackAdClickEvent(core::AdFormat adFormat, const AdInfo* adInfo) {
  TrackWithInfo(adFormat, Action::click, adInfo, false, false);
}

void AdRevenueTracking::ImpressionSuccessEvent(const AdInfo* adInfo, core::AdFormat adFormat) {
  if (!adInfo) return;
  std::string platformName = TrackState().mediationPlatformName;
  std::transform(platformName.begin(), platformName.end(), platformName.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  std::string_view formatText = AdFormatTrackingText(adFormat);
  // Replaces the previous event's parameters, so parameters() shows the latest impression only.
  // Unlike the ad_track record, this list keeps empty texts and a zero revenue.
  _parameters = {{"ad_platform", platformName},
                 {"currency", "usd"},
                 {"value", Number(adInfo->revenue)},
                 {"ad_unit_name", adInfo->adUnitId},
                 {"ad_network", adInfo->networkName},
                 {"ad_format", std::string(formatText)},
                 {"placement", CurrentPlacement(adFormat)},
                 {"ad_unit_network_id", adInfo->networkPlacement}};
  AnalyticsTracker& tracker = core::Of<AnalyticsTracker>();
  // Both events carry the same parameters, and analytics gets them before the attribution service
  // is called.
  tracker.LogEvent("paid_ad_impression", _parameters);
  tracker.LogEvent("ad_impression", _parameters);
  // The attribution service is optional; when none is registered, the analytics events have still
  // been logged.
  if (IAttributionSdk* sdk = core::GlobalService<IAttributionSdk>::Global())
    sdk->TrackAdRevenue({.source = TrackState().attributionRevenueSource,
                         .revenue = adInfo->revenue,
                         .currency = "USD",
                         .network = adInfo->networkName,
                         .unit = adInfo->adUnitId,
                         .placement = std::string(formatText)});
}

void AdProviderPropertyTracking::TrackAdProvider(EAdProvider adProvider) {
  // Indexed by the value of EAdProvider, so the order must follow that enum.
  static constexpr std::string_view Names[] = {"Default", "MaxDefault", "MaxBidfloor", "Admob", "MaxBidfloorSuper"};
  auto index = size_t(adProvider);
  // A provider beyond the table is reported by its number, so 7 gives "7".
  std::string name = index < std::size(Names) ? core::PascalCaseToSnakeCase(Names[index]) : std::to_string(index);
  FirebaseTrackingUtility::SetUserProperty(AD_PROVIDER_PROPERTY, name);
}

}  // namespace data
