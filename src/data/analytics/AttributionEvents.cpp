/*
 * Builds attribution events from game moments and keeps the counts of play time, days and
 * sessions. Senders first call Find for the service and the tokens and return without sending if
 * either is null. A won level or a purchase may send two events, the general one first and then
 * one looked up by level or product. CheckTimePush gathers frame time into whole seconds and sends
 * them in portions, while CountSession works only on the preference store and the time it is
 * given.
 */
#include "data/analytics/AttributionEvents.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "core/CoreState.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "data/analytics/AttributionSdk.h"
#include "data/analytics/AttributionSettings.h"
#include "engine/core/Log.h"

namespace data {

namespace {
// The JSON object inside `text`, or null.
nlohmann::json ObjectIn(std::string_view text) {
  if (text.empty()) return nullptr;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends as null below.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  return value.is_object() ? value : nlohmann::json(nullptr);
}

std::string TextMember(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return {};
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Callers unpack this by position as [sdk, tokens], so the order of the members matters. Both
// pointers are borrowed; the tokens live inside the settings object.
struct Services {
  IAttributionSdk* sdk;
  const AttributionTokens* tokens;
};

// The service and tokens, or nulls after logging which is missing.
Services Find() {
  IAttributionSdk* sdk = core::GlobalService<IAttributionSdk>::Global();
  const AttributionSettings* settings = core::Setting<AttributionSettings>::Instance();
  return {sdk, settings ? &settings->tokens : nullptr};
}

void TrackPlain(IAttributionSdk& sdk, std::string label, const std::string& token) {
  AttributionEvent event;
  event.label = std::move(label);
  event.token = token;
  sdk.TrackEvent(event);
}
}  // namespace

// Each step accepts the empty result of the one before, so no checks are needed between them:
// without "Payload" the text is empty, the next object null, and the result empty.
std::string PurchaseTokenOfReceipt(std::string_view receipt) {
  nlohmann::json outer = ObjectIn(receipt);
  nlohmann::json payload = ObjectIn(TextMember(outer, "Payload"));
  nlohmann::json inner = ObjectIn(TextMember(payload, "json"));
  return TextMember(inner, "purchaseToken");
}

std::string LevelAchievedText(int level) {
  std::string text = std::to_string(level);
  // The size test also protects the subtraction, which is unsigned: for the five characters of
  // 12345, 4 - 5 would wrap to a huge count.
  if (text.size() < 4) text.append(4 - text.size(), '0');
  return text;
}

void AttributionEventTracking::TrackLevelWon(int level) {
  auto [sdk, tokens] = Find();
  if (!sdk || !tokens) return;
  AttributionEvent event;
  event.label = "level_won";
  event.token = tokens->levelWon;
  event.partnerParameters.push_back({"level_achieved", LevelAchievedText(level)});
  sdk->TrackEvent(event);
  // Milestones match the exact level; a level without an entry sends only the event above.
  if (auto milestone = tokens->levelMilestones.find(level); milestone != tokens->levelMilestones.end())
    TrackPlain(*sdk, "level_milestone_" + std::to_string(level), milestone->second);
}

AttributionEvent PurchaseRevenueEvent(const CompletedPurchase& purchase, std::string token) {
  AttributionEvent event;
  event.label = "purchase_revenue";
  event.token = std::move(token);
  // The widened factor lies slightly below 0.65, so a price of 10 gives about 6.4999998 and not
  // 6.5.
  event.revenue = purchase.localizedPrice * double(RevenueMultiplier);
  event.currency = purchase.isoCurrencyCode;
  event.productId = purchase.productId;
  event.purchaseToken = PurchaseTokenOfReceipt(purchase.receipt);
  event.callbackParameters = {{"tax_included", "TRUE"}, {"tax_amount", "0.65"}};
  return event;
}

void AttributionEventTracking::TrackPurchase(const CompletedPurchase& purchase) {
  try {
    auto [sdk, tokens] = Find();
    if (!sdk || !tokens) return;
    // A malformed receipt does not stop this event; it only leaves the purchase token empty.
    sdk->TrackEvent(PurchaseRevenueEvent(purchase, tokens->purchaseRevenue));
    TrackProductEvent(purchase.productId);
  } catch (const std::exception& failure) {
    engine::LogError("Error IAP push event {}", failure.what());
  }
}

void AttributionEventTracking::TrackProductEvent(std::string_view productId) {
  auto [sdk, tokens] = Find();
  if (!sdk || !tokens) return;
  if (auto found = tokens->productEvents.find(productId); found != tokens->productEvents.end())
    TrackPlain(*sdk, "product_" + std::string(productId), found->second);
}

void CheckTimePush::Start() {
  _timeRun = 0;
  _fraction = 0;
}

void CheckTimePush::Update() {
  _fraction += engine::Time().deltaTime;
  // A loop, because one long frame can hold several seconds: 0.25 carried over plus a frame of 2.5
  // counts 2 seconds and keeps 0.75.
  while (_fraction >= 1.0f) {
    _fraction -= 1.0f;
    if (++_timeRun >= ReportSeconds) {
      _timeRun = 0;
      Send(ReportSeconds);
    }
  }
}

void CheckTimePush::OnApplicationPause(bool paused) {
  if (paused) Flush();
}

// Clearing the count keeps a pause followed by a quit from reporting the same seconds twice. The
// fraction stays and counts towards the next second.
void CheckTimePush::Flush() {
  if (_timeRun <= 0) return;
  Send(_timeRun);
  _timeRun = 0;
}

void CheckTimePush::Send(int seconds) {
  auto [sdk, tokens] = Find();
  if (!sdk || !tokens) return;
  AttributionEvent event;
  event.label = "engagement_time";
  event.token = tokens->engagementTime;
  event.partnerParameters.push_back({"engagement_time", std::to_string(seconds)});
  sdk->TrackEvent(event);
}

namespace {
// These texts are the stored keys, so changing one would make its saved value unreachable and
// restart it from the default.
constexpr const char* DaysKey = "days";
constexpr const char* SessionsKey = "sessions";
constexpr const char* TodaySessionKey = "todaySession";
constexpr const char* LastDayKey = "last_Session_Day";

// "2026-03-04": the UTC calendar day, which orders as text.
std::string DayText(platform::DateTime utcNow) { return utcNow.ToUtc().ToIso8601().substr(0, 10); }

// The length is tested first, so the default "N/A" is refused without being parsed.
bool IsDayText(std::string_view text) { return text.size() == 10 && platform::DateTime::ParseIso8601(text).Ok(); }
}  // namespace

// With 3 days, 10 sessions and 2 today, a start on the next day gives 4, 11 and 1; another start
// on the same day as the last gives 3, 11 and 3.
SessionCounts CountSession(core::PreferenceStore& store, platform::DateTime utcNow) {
  SessionCounts counts{store.GetInt(DaysKey, 0), store.GetInt(SessionsKey, 0), store.GetInt(TodaySessionKey, 0)};
  std::string today = DayText(utcNow);
  std::string lastDay = store.GetString(LastDayKey, "N/A");
  // A last day that is not a date (none yet, or written by an older build) starts a new day.
  if (!IsDayText(lastDay) || today > lastDay) {
    counts.todaySession = 0;
    counts.days += 1;
    store.SetInt(DaysKey, counts.days);
    store.SetString(LastDayKey, today);
    store.SetInt(TodaySessionKey, 0);
  }
  counts.sessions += 1;
  counts.todaySession += 1;
  store.SetInt(TodaySessionKey, counts.todaySession);
  store.SetInt(SessionsKey, counts.sessions);
  return counts;
}

void DaysAndSessionsCounter::Start() {
  core::PreferenceStore& store = core::State().preferences();
  // The counts are deleted before counting, so this start yields 1, 1 and 1. The last day has to
  // go as well: if it still held today, the days would stay at 0.
  if (clearOnStart)
    for (const char* key : {DaysKey, SessionsKey, LastDayKey, TodaySessionKey}) store.Delete(key);
  _counts = CountSession(store, core::State().clock().UtcNow());
}

}  // namespace data
