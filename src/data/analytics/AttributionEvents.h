#pragma once
// The game's own attribution events (sent straight to the attribution service found in the global locator,
// with the tokens of the provided AttributionSettings), the engagement-time component and the counter
// of play days and sessions.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PreferenceStore.h"
#include "data/analytics/AttributionSdk.h"
#include "engine/scene/Component.h"
#include "platform/Clock.h"

namespace data {

// A purchase the store reports as completed, as far as attribution needs it.
struct CompletedPurchase {
  std::string productId{};
  double localizedPrice = 0;
  std::string isoCurrencyCode{};
  std::string transactionId{};
  std::string receipt{};  // the store's receipt text (JSON)
};

// The purchase token inside a store receipt: receipt → "Payload" → "json" → "purchaseToken", each member a text
// that is itself JSON. Anything missing or malformed gives the empty text.
std::string PurchaseTokenOfReceipt(std::string_view receipt);
// The revenue event of a completed purchase under token: price, currency, product, purchase token and the tax
// callback parameters.
AttributionEvent PurchaseRevenueEvent(const CompletedPurchase& purchase, std::string token);

// "level_achieved": the level's decimal digits, then "0" up to four characters (7 → "7000", 12345 → "12345").
std::string LevelAchievedText(int level);

// The share of a purchase price reported as revenue: the single-precision 0.65 widened, as the backend's
// reports have always used it.
inline constexpr float RevenueMultiplier = 0.65f;

struct AttributionEventTracking {
  // A level was won (called before the level advances): the level event, then its milestone event if any.
  static void TrackLevelWon(int level);
  // A completed store purchase: the revenue event, then the product's own event if it has one. A failure is
  // logged as "Error IAP push event <reason>"; what was tracked before it stays tracked.
  static void TrackPurchase(const CompletedPurchase& purchase);
  // The product's own event, when the settings name one.
  static void TrackProductEvent(std::string_view productId);
};

// Counts seconds of game time (standing still at time scale 0) and reports them as engagement time: every 3600
// seconds, and when the app is paused or quits.
class CheckTimePush final : public engine::Component {
 public:
  static constexpr int ReportSeconds = 3600;
  int timeRun() const { return _timeRun; }

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { Flush(); }

 private:
  void Flush();
  void Send(int seconds);
  int _timeRun = 0;
  float _fraction = 0;
};

// What the preference store holds after a start is counted.
struct SessionCounts {
  int days = 0;
  int sessions = 0;
  int todaySession = 0;
};

// Counts one app start made at `utcNow`: a session, and a play day when this UTC day comes after the last
// counted one. A clock set back to an earlier day counts a session of the last counted day, so moving the
// clock back and forth does not make up days. Keys "days", "sessions", "todaySession", "last_Session_Day".
SessionCounts CountSession(core::PreferenceStore& store, platform::DateTime utcNow);

// Counts the app start at its first frame, with the runtime's clock and preference store.
class DaysAndSessionsCounter final : public engine::Component {
 public:
  // Forgets the stored counts before counting (set before the first frame).
  bool clearOnStart = false;
  const SessionCounts& counts() const { return _counts; }

 protected:
  void Start() override;

 private:
  SessionCounts _counts;
};

}  // namespace data
