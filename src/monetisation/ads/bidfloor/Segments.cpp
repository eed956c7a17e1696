/*
 * Picks a waterfall type for each fullscreen format from the revenue of its last loaded ad, sends
 * the matching segments to the mediation service, and looks up unit floors under the picked types.
 * A load callback writes the revenue to preferences, and the next segment update reads it from
 * there. Floors depend on the types held in the shared segment state, so the update has to run
 * before floors are asked for. The bidding-id list is separate and is read again from remote
 * config on each query.
 */
#include "monetisation/ads/bidfloor/Segments.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <limits>
#include <stdexcept>

#include "core/CoreState.h"
#include "core/sdk/SdkPrefs.h"
#include "core/sdk/ServiceLocator.h"
#include "data/remote/RemoteConfig.h"
#include "monetisation/ads/units/AdCallback.h"

namespace monetisation {

namespace {

// The types change on each permitted update, while collection holds the last set actually sent and
// stays empty until there is one.
struct SegmentState {
  EWaterfallType interstitialType = EWaterfallType::None;
  EWaterfallType rewardedType = EWaterfallType::None;
  std::optional<std::vector<platform::MediationSegment>> collection;
};

SegmentState& Segments() { return core::Of<SegmentState>(); }

// Lowest is what an unwritten preference reads as. GetLastRevenueLoaded checks for the key first,
// so this placeholder never takes part in choosing a type.
struct RevenueState {
  static constexpr double Lowest = std::numeric_limits<double>::lowest();
  core::SdkPrefs<double> interstitial{core::State().preferences(),
                                      std::string(AdRevenueLoadedProvider::InterstitialKey), Lowest};
  core::SdkPrefs<double> rewarded{core::State().preferences(), std::string(AdRevenueLoadedProvider::RewardedKey),
                                  Lowest};
  bool listening = false;
};

RevenueState& Revenues() { return core::Of<RevenueState>(); }

// Null for formats whose revenue is not kept, which lets OnAdLoaded receive banner and app-open
// loads without storing them.
core::SdkPrefs<double>* RevenuePreference(core::AdFormat format) {
  if (format == core::AdFormat::Interstitial) return &Revenues().interstitial;
  if (format == core::AdFormat::RewardedVideo) return &Revenues().rewarded;
  return nullptr;
}

[[maybe_unused]] std::string_view FormatName(core::AdFormat format) {
  switch (format) {
    case core::AdFormat::Interstitial:
      return "Interstitial";
    case core::AdFormat::RewardedVideo:
      return "RewardedVideo";
    case core::AdFormat::Banner:
      return "Banner";
    case core::AdFormat::AppOpen:
      return "AppOpen";
    case core::AdFormat::None:
      break;
  }
  return "None";
}

// Picks the format's type and adds its segment when there is one; answers whether it added.
bool ChooseType(core::AdFormat format, EWaterfallType defaultType, EWaterfallType& chosen,
                std::vector<platform::MediationSegment>& collection) {
  // chosen refers into the segment state, so the type is kept for GetFloor even when the function
  // answers false. The default stands only while no revenue has been recorded.
  chosen = defaultType;
  if (auto revenue = AdRevenueLoadedProvider::GetLastRevenueLoaded(format))
    chosen = WaterfallManager::GetWaterFall(format, float(*revenue));
  // These two types have no segment value, and GetMaxSegment would throw for them.
  if (chosen == EWaterfallType::None || chosen == EWaterfallType::Default) return false;
  collection.push_back(MaxSegmentManager::GetMaxSegment(format, chosen));
  return true;
}

}  // namespace

// Without the permission value "1" the types stay as they were, which is None if no update has
// gone through yet.
void MaxSegmentManager::UpdateSegmentCollection(platform::Mediation& mediation) {
  if (data::RemoteConfigUtility::GetRemoteConfigData(RemoteConfigHelper::MAX_SEGMENT_PERMISSION_KEY, "0") != "1")
    return;
  EWaterfallType defaultType = RemoteConfigHelper::GetDefaultWaterFallType();
  std::vector<platform::MediationSegment> collection;
  SegmentState& state = Segments();
  bool added = ChooseType(core::AdFormat::Interstitial, defaultType, state.interstitialType, collection);
  // ChooseType stands left of || so that it runs even when the interstitial already added a
  // segment; the other way round, short-circuiting would leave the rewarded type unchosen.
  added = ChooseType(core::AdFormat::RewardedVideo, defaultType, state.rewardedType, collection) || added;
  if (!added) return;
  // A copy is kept for the debug text and SegmentCollection, since the local vector is moved into
  // the mediation service next.
  state.collection = collection;
  mediation.SetSegments(std::move(collection));
}

// Uses the type picked by the last update, so the same unit id can have another floor after a new
// update. Formats without a waterfall answer -1.
double MaxSegmentManager::GetFloor(std::string_view adUnitId, core::AdFormat adFormat) {
  if (adFormat == core::AdFormat::Interstitial)
    return WaterfallManager::GetFloor(adUnitId, Segments().interstitialType);
  if (adFormat == core::AdFormat::RewardedVideo) return WaterfallManager::GetFloor(adUnitId, Segments().rewardedType);
  return -1;
}

// Default1 and Wf1 both carry the value 1 and differ by key: Default1 goes under the format's
// default key, every other type under its bid-floor key. None, Default and unsupported formats
// throw std::out_of_range.
platform::MediationSegment MaxSegmentManager::GetMaxSegment(core::AdFormat adFormat, EWaterfallType waterfallType) {
  int32_t key;
  if (adFormat == core::AdFormat::Interstitial) {
    key = waterfallType == EWaterfallType::Default1 ? INTER_DEFAULT_SEGMENT_KEY : INTER_BIDFLOOR_SEGMENT_KEY;
  } else if (adFormat == core::AdFormat::RewardedVideo) {
    key = waterfallType == EWaterfallType::Default1 ? REWARDED_DEFAULT_SEGMENT_KEY : REWARDED_BIDFLOOR_SEGMENT_KEY;
  } else {
    throw std::out_of_range("adFormat");
  }
  int32_t value;
  switch (waterfallType) {
    case EWaterfallType::Default1:
    case EWaterfallType::Wf1:
      value = 1;
      break;
    case EWaterfallType::Wf2:
      value = 2;
      break;
    case EWaterfallType::Wf3:
      value = 3;
      break;
    case EWaterfallType::Wf4:
      value = 4;
      break;
    case EWaterfallType::Wf5:
      value = 5;
      break;
    case EWaterfallType::Wf6:
      value = 6;
      break;
    default:
      throw std::out_of_range("no segment value for waterfall type " + std::string(WaterfallTypeName(waterfallType)));
  }
  return {.key = key, .values = {value}};
}

std::string MaxSegmentManager::GetDebugInfo() {
  const SegmentState& state = Segments();
  std::string text = fmt::format("Interstitial Waterfall Type: {}\nRewarded Waterfall Type: {}\nSegment Collection: ",
                                 WaterfallTypeName(state.interstitialType), WaterfallTypeName(state.rewardedType));
  if (!state.collection) return text + "null";
  text += "{segments: [";
  for (size_t i = 0; i < state.collection->size(); ++i) {
    const platform::MediationSegment& segment = (*state.collection)[i];
    // Doubled braces are fmt escapes for literal ones, so a segment with key 7 and value 3 prints
    // as {key: 7, values: [3]}.
    text += fmt::format("{}{{key: {}, values: [{}]}}", i ? ", " : "", segment.key, fmt::join(segment.values, ", "));
  }
  return text + "]}";
}

EWaterfallType MaxSegmentManager::InterstitialWaterfallType() { return Segments().interstitialType; }
EWaterfallType MaxSegmentManager::RewardedWaterfallType() { return Segments().rewardedType; }
const std::optional<std::vector<platform::MediationSegment>>& MaxSegmentManager::SegmentCollection() {
  return Segments().collection;
}

void AdRevenueLoadedProvider::Init() {
  // The exchange sets the flag and answers its old value, so a repeated Init does not register a
  // second callback.
  if (std::exchange(Revenues().listening, true)) return;
  AdCallback::RegisterOnAdLoadedEvent(
      AdCallback::ANY_ID, [](EAdFormat format, const data::AdInfo& info) { OnAdLoaded(format, info.revenue); });
}

void AdRevenueLoadedProvider::OnAdLoaded(core::AdFormat adFormat, double revenue) {
  VANTOREL_AD_LOG_INFO(
      fmt::format("AdRevenueLoadedProvider: OnAdLoaded: {} revenue: {}", FormatName(adFormat), revenue));
  // Stored per thousand ads, the scale GetWaterFall is given: a load worth 0.0125 is kept as 12.5.
  // Each load replaces the value before it, with no averaging.
  if (auto* preference = RevenuePreference(adFormat)) preference->SetValue(revenue * 1000);
  VANTOREL_AD_LOG_INFO(fmt::format("AdRevenueLoadedProvider: rewarded {}", Revenues().rewarded.Value()));
}

std::optional<double> AdRevenueLoadedProvider::GetLastRevenueLoaded(core::AdFormat adFormat) {
  auto* preference = RevenuePreference(adFormat);
  // The key check separates "nothing loaded yet" from a recorded revenue of 0, which is a real
  // value and does choose a type.
  if (!preference || !preference->HasKey()) return std::nullopt;
  return preference->Value();
}

std::string AdRevenueLoadedProvider::GetDebugInfo() {
  VANTOREL_AD_LOG_INFO("AdRevenueLoadedProvider: GetDebugInfo");
  VANTOREL_AD_LOG_INFO(fmt::format("AdRevenueLoadedProvider: rewarded {}", Revenues().rewarded.Value()));
  auto shown = [](core::AdFormat format) {
    auto value = GetLastRevenueLoaded(format);
    return value ? fmt::format("{}", *value) : std::string("N/A");
  };
  return fmt::format("Interstitial: {}\nRewarded: {}\n", shown(core::AdFormat::Interstitial),
                     shown(core::AdFormat::RewardedVideo));
}

// With no remote service the ids read earlier stay, while an empty text clears them. Spaces are
// removed everywhere and empty pieces dropped, so "a | b||c" gives a, b and c. A text of
// separators alone gives an empty list, not nullopt.
void AdmobBiddingIdsProvider::CheckAdmobBiddingIds() {
  auto* remote = core::GlobalService<data::IRemoteConfig>::Global();
  if (!remote) return;
  std::string text = remote->GetRemoteConfigData(KEY_ADMOB_BIDDING_IDS, "");
  std::erase(text, ' ');
  if (text.empty()) {
    _admobBiddingIds.reset();
    return;
  }
  std::vector<std::string> ids;
  for (std::string_view piece : bidfloor_text::Split(text, '|'))
    if (!piece.empty()) ids.emplace_back(piece);
  _admobBiddingIds = std::move(ids);
}

std::optional<std::vector<std::string>> AdmobBiddingIdsProvider::Ids() {
  CheckAdmobBiddingIds();
  return _admobBiddingIds;
}

// The list is refreshed first, so the answer follows remote changes; letter case is ignored, and
// no list means no match.
bool AdmobBiddingIdsProvider::ContainsId(std::string_view id) {
  CheckAdmobBiddingIds();
  if (!_admobBiddingIds) return false;
  for (const std::string& entry : *_admobBiddingIds)
    if (bidfloor_text::EqualsIgnoringCase(entry, id)) return true;
  return false;
}

}  // namespace monetisation
