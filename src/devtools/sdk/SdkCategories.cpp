/*
 * Supplies the buttons and values of the ad service, mediation and attribution pages of the SDK
 * debugger, and formats JSON for the last of them. Values are read when a getter is called, while
 * button actions find their service at the press or call a static function, so none of them keeps
 * a service pointer. Without its service the ad page shrinks to one row, whereas the attribution
 * page throws. Attribution events run from Fields through EventListText to PrettyFormatJson, whose
 * recursive writer relies on EscapeString and AppendIndent.
 */
#include "devtools/sdk/SdkCategories.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "core/CoreState.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "data/analytics/AttributionSettings.h"
#include "devtools/sdk/PanelAdMaxDebugger.h"
#include "devtools/sdk/SdkDebugger.h"
#include "devtools/sdk/SdkFieldLists.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/bidfloor/Segments.h"
#include "monetisation/ads/bidfloor/Waterfall.h"
#include "monetisation/ads/mediation/AdConfig.h"
#include "platform/Mediation.h"

namespace devtools {

namespace {

using monetisation::IAdService;

std::string TrueOrFalse(bool value) { return value ? "True" : "False"; }

// A token's last characters, or that there is none (a build for no store has none).
std::string TokenShown(std::string_view token) { return token.empty() ? "(none)" : data::MaskedToken(token); }

// Runs `call` on the ad service registered at the moment of the press; without one the locator logs it.
template <class Call>
std::function<void()> OnService(Call call) {
  // Captures a copy of the callable, since the button's action runs long after Buttons has
  // returned.
  return [call] {
    if (IAdService* service = core::GlobalService<IAdService>::Global()) call(*service);
  };
}

}  // namespace

// ---- AdServiceDebugger --------------------------------------------------------------------------------------------

std::vector<DebuggerButton> AdServiceDebugger::Buttons() {
  // Without a service the whole list is empty, including the two Raise buttons, whose actions do
  // not use the service themselves.
  if (!core::GlobalService<IAdService>::Exist()) return {};
  using monetisation::AdStatic;
  using monetisation::EAdFormat;
  return {
      {"Show Interstitial", OnService([](IAdService& ads) { ads.ShowInterstitial("test", [] {}); })},
      {"Raise Interstitial NotReady", [] { AdStatic::RaiseAdShowFailNotReady("debugger", EAdFormat::Interstitial); }},
      {"Show Rewarded Video", OnService([](IAdService& ads) { ads.ShowRewardedVideo("test", [] {}); })},
      {"Raise Rewarded Video NotReady",
       [] { AdStatic::RaiseAdShowFailNotReady("debugger", EAdFormat::RewardedVideo); }},
      {"Show Banner", OnService([](IAdService& ads) { ads.ShowBanner(); })},
      {"Hide Banner", OnService([](IAdService& ads) { ads.HideBanner(); })},
      {"Destroy Banner", OnService([](IAdService& ads) { ads.DestroyBanner(); })},
  };
}

std::vector<DebuggerField> AdServiceDebugger::Fields() {
  IAdService* service = core::ServiceLocator::Global().TryGet<IAdService>();
  // Ends here with a single row, because the readiness values below all need the service.
  if (!service) return {{"AdService", "Not Exist"}};
  return {{"Is Interstitial Ready", TrueOrFalse(service->IsInterstitialReady())},
          {"Is Rewarded Video Ready", TrueOrFalse(service->IsRewardedVideoReady())},
          {"Is Banner Showing", TrueOrFalse(service->IsBannerShowing())}};
}

std::vector<DebuggerObjectField> AdServiceDebugger::ObjectFields() {
  return {{"AdService", Describe(core::GlobalService<IAdService>::Global())}};
}

// ---- AdMaxDebugger ------------------------------------------------------------------------------------------------

std::vector<DebuggerButton> AdMaxDebugger::Buttons() {
  using monetisation::WaterfallManager;
  // These buttons are listed whether or not mediation is registered; the one that needs it checks
  // when pressed.
  return {
      {"Show Debugger Panel", [] { PanelAdMaxDebugger::Show(); }},
      {"Show Max Debugger",
       [] {
         if (auto* mediation = core::GlobalService<platform::Mediation>::Global()) mediation->ShowMediationDebugger();
       }},
      {"Force Refresh Waterfall Sorting", [] { WaterfallManager::ForceRefreshSorting(); }},
      {"Check Sorting Status",
       [] {
         // The sorting is checked at the press, so pressing this after a forced refresh reports
         // the order as it is then.
         SdkDebugger::ShowStringInfo("Check Sorting Status", SortingStatusText(WaterfallManager::IsSortingWorking()));
       }},
  };
}

std::string AdMaxDebugger::SortingStatusText(bool working) {
  return working ? "Sorting works: every waterfall lists its floors from the highest to the lowest."
                 : "Sorting is broken: a waterfall lists a lower floor before a higher one.";
}

std::vector<DebuggerField> AdMaxDebugger::Fields() {
  return {{"SDK Version", GetSdkVersion()},
          {"Segment Info", monetisation::MaxSegmentManager::GetDebugInfo()},
          {"Ads Loaded Value Info", monetisation::AdRevenueLoadedProvider::GetDebugInfo()},
          {"Waterfall Info", monetisation::WaterfallManager::GetDebugInfo()}};
}

std::vector<DebuggerObjectField> AdMaxDebugger::ObjectFields() {
  return {{"AdConfigMax", Describe(core::Setting<monetisation::AdConfigMax>::Instance())}};
}

std::string AdMaxDebugger::GetSdkVersion() { return std::string(monetisation::SdkVersionProvider::SdkVersion); }

// ---- AdjustDebugger -----------------------------------------------------------------------------------------------

std::vector<DebuggerButton> AdjustDebugger::Buttons() {
  return {{"Switch Sandbox Mode", [] { data::SdkAttribution::SwitchSandboxMode(); }}};
}

std::vector<DebuggerField> AdjustDebugger::Fields() {
  data::SdkAttribution* attribution = core::ServiceLocator::Global().TryGet<data::SdkAttribution>();
  // No field at all comes out in this case, not even those that do not need the module, and the
  // caller has to handle the exception.
  if (!attribution) throw std::runtime_error("the attribution module is not registered");
  const data::AttributionSettings* settings = core::Setting<data::AttributionSettings>::Instance();
  // Missing settings leave the token empty, which TokenShown turns into "(none)", the same as a
  // token that is itself empty.
  std::string iapToken = settings ? std::string(settings->config.IapToken()) : std::string();
  auto* events = core::ServiceLocator::Global().TryGet<data::IAttributionEventCallbackListProvider>();
  return {
      {"AppToken:", TokenShown(attribution->AppToken())},
      {"Environment", std::string(EnvironmentName(attribution->Environment()))},
      {"IapToken", TokenShown(iapToken)},
      {"Adjust Id", attribution->GetAdid().value_or("")},
      {"Campaign Name", attribution->CampaignName()},
      {"Campaign Type", std::string(CampaignTypeName(attribution->GetCampaignType()))},
      {"Cheat Sandbox Mode", TrueOrFalse(data::SdkAttribution::IsForceSandboxMode(core::State().preferences()))},
      {"Event List (Success & Failure)", EventListText(events)},
  };
}

std::string AdjustDebugger::EventListText(const data::IAttributionEventCallbackListProvider* provider) {
  // The same word the debugger shows for a field without a value; a provider with no events gets
  // its own sentence below.
  if (!provider) return "NULL";
  const std::vector<data::EventWithStatus>& events = provider->CallbackEventList();
  if (events.empty()) return "No events found";
  std::string text = "<size=14><b>Event Summary</b></size>\n";
  text += fmt::format("<color=#FFFFFF>Total Events: <b>{}</b></color>\n", events.size());
  text += "<color=#CCCCCC>" + std::string(60, '=') + "</color>\n";
  for (size_t i = 0; i < events.size(); ++i) {
    // Walks the list from its end while numbering from 1: with three events, i = 0 reads index 2
    // and is labelled [1]. The index cannot wrap below zero, as i stays under the size.
    const data::EventWithStatus& event = events[events.size() - 1 - i];
    text += fmt::format("<color=#FFFF00><b>[{}]</b></color> {}\n", i + 1, event.Status());
    text += "  • " + event.TokenFormatted() + "\n";
    text += "  • " + event.TimeFormatted() + "\n";
    text += "  • " + event.MessageFormatted() + "\n";
    // A response that is not a JSON object shows as "{}". The JSON is formatted from indent 0, so
    // its later lines start at the left edge and not under the bullet.
    text += "  • <color=#FFFFFF>Json: " + JsonUtility::PrettyFormatJson(event.JsonResponse) + "</color>\n";
    // Goes between events only: three events get two separators.
    if (i + 1 < events.size()) text += "<color=#666666>" + std::string(40, '-') + "</color>\n";
  }
  return text;
}

std::string_view AdjustDebugger::EnvironmentName(data::AttributionEnvironment environment) {
  // Every value other than Sandbox reads "Production".
  return environment == data::AttributionEnvironment::Sandbox ? "Sandbox" : "Production";
}

std::string_view AdjustDebugger::CampaignTypeName(data::ECampaignType type) {
  using data::ECampaignType;
  switch (type) {
    case ECampaignType::None:
      return "None";
    case ECampaignType::Ads:
      return "Ads";
    case ECampaignType::Blended:
      return "Blended";
    case ECampaignType::Iap:
      return "Iap";
    case ECampaignType::Google:
      return "Google";
    case ECampaignType::Organic:
      return "Organic";
    case ECampaignType::Tapjoy:
      return "Tapjoy";
  }
  // Reached only by a number that matches none of the cases above, for example one cast from an
  // integer.
  return "Unknown";
}

// ---- JsonUtility --------------------------------------------------------------------------------------------------

namespace {

// Writes a value without indenting its first line, because that line continues after a key or
// after an indent the caller has written. It indents only its children and its closing bracket. An
// object whose member "a" is the array [1], written at indent 0, puts "a" at two spaces, the 1 at
// four, the closing square bracket at two and the closing brace at none.
void AppendPrettyJson(std::string& builder, const nlohmann::ordered_json& value, int indent) {
  if (value.is_null()) {
    builder += "null";
  } else if (value.is_string()) {
    // Parsing has already resolved the escapes, so they have to be put back for the output to be
    // valid text between quotes.
    builder += "\"" + JsonUtility::EscapeString(value.get<std::string>()) + "\"";
  } else if (value.is_boolean()) {
    builder += value.get<bool>() ? "true" : "false";
  } else if (value.is_object()) {
    builder += "{\n";
    // Counts the members still to come, to leave the comma off the last: with two members the
    // first step leaves 1 and writes a comma, the second leaves 0 and writes only the line break.
    size_t left = value.size();
    for (const auto& [key, member] : value.items()) {
      JsonUtility::AppendIndent(builder, indent + 2);
      builder += "\"" + JsonUtility::EscapeString(key) + "\": ";
      AppendPrettyJson(builder, member, indent + 2);
      builder += --left ? ",\n" : "\n";
    }
    // Back at the object's own indent, so the brace lines up with the line that opened it. An
    // empty nested object also gets its closing brace on a new line.
    JsonUtility::AppendIndent(builder, indent);
    builder += "}";
  } else if (value.is_array()) {
    builder += "[\n";
    size_t left = value.size();
    for (const auto& item : value) {
      JsonUtility::AppendIndent(builder, indent + 2);
      AppendPrettyJson(builder, item, indent + 2);
      builder += --left ? ",\n" : "\n";
    }
    JsonUtility::AppendIndent(builder, indent);
    builder += "]";
  } else {
    // Numbers end up here and are written by the library.
    builder += value.dump();
  }
}

}  // namespace

std::string JsonUtility::PrettyFormatJson(std::string_view jsonObject) {
  // The last argument turns exceptions off: malformed or empty input gives a discarded value,
  // which is not an object and so fails the next check. The ordered variant keeps the members in
  // the order of the input, where the plain one would sort them by key.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(jsonObject, nullptr, false);
  // An array or a bare value at the top level also gives "{}", even when it is valid JSON.
  if (!parsed.is_object() || parsed.empty()) return "{}";
  std::string builder;
  AppendPrettyJson(builder, parsed, 0);
  return builder;
}

std::string JsonUtility::EscapeString(std::string_view input) {
  // Builds a new string in one pass, so a backslash added here is never escaped again. A quote
  // becomes a backslash and a quote, and a line break becomes a backslash and an n. Bytes without
  // a case of their own are copied as they are, which leaves multi-byte characters whole.
  std::string escaped;
  for (char c : input) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '"':
        escaped += "\\\"";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The clamp comes before the cast because a negative count, such as -1, would turn into a huge
// size; it appends nothing instead.
void JsonUtility::AppendIndent(std::string& builder, int count) { builder.append(size_t(std::max(count, 0)), ' '); }

}  // namespace devtools
