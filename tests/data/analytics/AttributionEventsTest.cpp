/*
 * Checks the attribution events sent for won levels, purchases and playing time. The fixture
 * parses the project's own settings file and registers a recording service, so the expected tokens
 * are those of assets/config/attribution.json and a change there has to be matched here. Tracking
 * calls look up the settings and the service and append to sdk.events. The playing time tests
 * differ in that they let a component count along with the runtime's clock and send on the hour,
 * on pause and on quit.
 */
#include "data/analytics/AttributionEvents.h"

#include <fstream>
#include <optional>

#include "AnalyticsFakes.h"
#include "core/CoreFixture.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "data/analytics/AttributionSettings.h"

namespace data {
namespace {

using testing::RecordingAttribution;

std::string ShippedSettingsText() {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/assets/config/attribution.json");
  // A file that cannot be opened reads as an empty text, which the parser refuses, so the fixture
  // reports it.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AttributionEventsTest : public core::testing::CoreTest {
 protected:
  AttributionEventsTest() {
    auto settings = ParseAttributionSettings(ShippedSettingsText());
    // An ASSERT cannot be used in a constructor because it returns a value from it, so the check
    // is an EXPECT and the line below guards the access to the value.
    EXPECT_TRUE(settings.Ok()) << settings.Message();
    if (settings) core::ProvideSetting(settings.Value());
    core::GlobalService<IAttributionSdk>::Register(sdk);
  }
  std::vector<std::string> Tokens() const {
    std::vector<std::string> tokens;
    tokens.reserve(sdk.events.size());
    for (const auto& event : sdk.events) tokens.push_back(event.token);
    return tokens;
  }
  RecordingAttribution sdk;
};

TEST_F(AttributionEventsTest, ALevelWonSendsItsRightPaddedLevelThenItsMilestone) {
  struct Case {
    int level;
    const char* achieved;
    // Levels are padded on the right with zeros to four characters: 4 becomes "4000", and -7
    // becomes "-700" because the sign takes a place. Longer numbers stay whole. 200 and 2000 both
    // give "2000", yet only 200 has a milestone, so the milestone follows the number and not the
    // padded text.
    std::optional<std::string> milestone;
  } cases[] = {{4, "4000", "a1qz7w"}, {5, "5000", {}},      {200, "2000", "i4ym2p"}, {2000, "2000", {}},
               {0, "0000", {}},       {12345, "12345", {}}, {-7, "-700", {}},        {1234, "1234", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    sdk.events.clear();
    AttributionEventTracking::TrackLevelWon(c.level);
    ASSERT_EQ(sdk.events.size(), c.milestone ? 2u : 1u);
    EXPECT_EQ(sdk.events[0].token, "r3kw8a");
    EXPECT_EQ(sdk.events[0].partnerParameters, (std::vector<AnalyticsParameter>{{"level_achieved", c.achieved}}));
    if (c.milestone) {
      EXPECT_EQ(sdk.events[1].token, *c.milestone);
      EXPECT_TRUE(sdk.events[1].partnerParameters.empty());
    }
  }
}

TEST_F(AttributionEventsTest, APurchaseSendsItsRevenueThenItsProductEvent) {
  // Three layers of JSON: the receipt's Payload is a text holding JSON, whose "json" is again a
  // text holding JSON, and that one has the purchaseToken. Each layer adds a level of escaping.
  const std::string receipt =
      R"({"Payload":"{\"json\":\"{\\\"purchaseToken\\\":\\\"ptok-1\\\",\\\"orderId\\\":\\\"o\\\"}\"}"})";
  AttributionEventTracking::TrackPurchase(
      {.productId = "coin_pack_1", .localizedPrice = 1.99, .isoCurrencyCode = "EUR", .receipt = receipt});
  ASSERT_EQ(Tokens(), (std::vector<std::string>{"m9ve3r", "h4xs9e"}));
  const AttributionEvent& revenue = sdk.events[0];
  // Leaves the test before the empty optional would be dereferenced below.
  if (!revenue.revenue) FAIL() << "the purchase's event carries no revenue";
  // The factor is 0.65 as a float widened to double. EXPECT_DOUBLE_EQ allows only a few units in
  // the last place, so the double 0.65 would not match.
  EXPECT_DOUBLE_EQ(*revenue.revenue, 1.99 * 0.6499999761581421);
  EXPECT_EQ(revenue.currency, "EUR");
  EXPECT_EQ(revenue.productId, "coin_pack_1");
  EXPECT_EQ(revenue.purchaseToken, "ptok-1");
  EXPECT_EQ(revenue.callbackParameters,
            (std::vector<AnalyticsParameter>{{"tax_included", "TRUE"}, {"tax_amount", "0.65"}}));

  sdk.events.clear();
  for (const char* product : {"booster_pack_1", "lose_offer_1", "lose_offer_2", "vip_pack"})
    AttributionEventTracking::TrackPurchase({.productId = product, .localizedPrice = 4.99, .receipt = "{}"});
  // Four purchases give seven events: the revenue event comes first each time, both lose offers
  // share one product token, and vip_pack has no product event.
  EXPECT_EQ(Tokens(), (std::vector<std::string>{"m9ve3r", "b7nd2q", "m9ve3r", "t2pl6k", "m9ve3r", "t2pl6k", "m9ve3r"}));
}

TEST_F(AttributionEventsTest, AReceiptMissingAnyLayerGivesAnEmptyPurchaseToken) {
  for (const char* receipt :
       {"", "not json", "[]", R"({"Store":"x"})", R"({"Payload":"{}"})", R"({"Payload":"{\"json\":\"broken\"}"})",
        R"({"Payload":7})", R"({"Payload":"{\"json\":\"{\\\"purchaseToken\\\":5}\"}"})"}) {
    SCOPED_TRACE(receipt);
    // The receipts fail at different depths: no JSON object at all, a missing or numeric Payload,
    // a missing or broken inner text, and a token that is not a text.
    EXPECT_EQ(PurchaseTokenOfReceipt(receipt), "");
  }
}

struct EngagementCase {
  const char* label;
  float playSeconds;
  float timeScale;
  std::vector<std::string> sent;  // "engagement_time" of each event, in order
};

TEST_F(AttributionEventsTest, EngagementTimeGoesOutHourlyAndOnPauseAndQuit) {
  const EngagementCase cases[] = {
      {"paused after 59 s, then again at once", 59.0f, 1.0f, {"59"}},
      {"an hour of play without a pause", 3601.5f, 1.0f, {"3600", "1"}},
      {"a stopped game clock counts nothing", 30.0f, 0.0f, {}},
  };
  for (const EngagementCase& c : cases) {
    SCOPED_TRACE(c.label);
    sdk.events.clear();
    engine::GameObject& object = runtime.world().CreateObject("engagement");
    object.Add<CheckTimePush>();
    // One frame at normal speed lets the component start before the time scale changes.
    Frames(1);
    runtime.time().timeScale = c.timeScale;
    Seconds(c.playSeconds);
    runtime.SetPaused(true);
    runtime.SetPaused(false);
    runtime.SetPaused(true);
    runtime.SetPaused(false);
    // The runtime is shared by all cases, so the stopped clock must not carry over into what
    // follows.
    runtime.time().timeScale = 1;
    std::vector<std::string> sent;
    for (const auto& event : sdk.events) {
      EXPECT_EQ(event.token, "j6wb9t");
      sent.push_back(event.partnerParameters.at(0).value);
    }
    EXPECT_EQ(sent, c.sent);
    // Removed before the next case adds its own component; with two of them counting, the time
    // would be reported twice.
    runtime.world().Destroy(object);
    Frames(1);
  }
}

TEST_F(AttributionEventsTest, QuitSendsTheSecondsCounted) {
  runtime.world().CreateObject("engagement").Add<CheckTimePush>();
  Frames(1);
  Seconds(12.0f);
  runtime.Quit();
  ASSERT_EQ(sdk.events.size(), 1u);
  EXPECT_EQ(sdk.events[0].partnerParameters, (std::vector<AnalyticsParameter>{{"engagement_time", "12"}}));
}

using AttributionWithoutServiceTest = core::testing::CoreTest;

// This fixture is the plain CoreTest, so no attribution service is registered and the call ends
// with one logged error.
TEST_F(AttributionWithoutServiceTest, NothingIsSentAndTheLocatorSaysSo) {
  AttributionEventTracking::TrackLevelWon(4);
  EXPECT_EQ(LogCount("IAttributionSdk is null!"), 1u);
}

}  // namespace
}  // namespace data
