/*
 * Checks campaign classification and the attribution module running on the local service. Begin()
 * sets up the service, the settings and then the module; the first frame starts the service, and
 * answers to requests and event reports arrive on a later frame, which is why the tests count
 * frames. What was sent is read back from a log file in a temporary folder, together with the
 * captured log lines.
 */
#include "data/analytics/SdkAttribution.h"

#include <fstream>

#include "core/CoreFixture.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "data/analytics/AttributionSettings.h"
#include "data/analytics/LocalAttributionSdk.h"
#include "platform/TestFolder.h"

namespace data {
namespace {

TEST(CampaignTypeTest, KeywordsAreTriedInOrderOnTheLowerCasedCampaign) {
  struct Case {
    const char* campaign;
    ECampaignType type;
  } cases[] = {
      {"blended_gg_br", ECampaignType::Blended}, {"spring_diversity_iap", ECampaignType::Iap},
      {"gg_mx_2026", ECampaignType::Ads},        {"gg_us", ECampaignType::Google},
      {"TapJoy_wall", ECampaignType::Tapjoy},    {"ORGANIC", ECampaignType::Organic},
      {"facebook_ua", ECampaignType::Ads},       {"", ECampaignType::Organic},
      {" \t ", ECampaignType::Organic},          {"HYBRID_iap", ECampaignType::Blended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.campaign);
    EXPECT_EQ(CampaignTypeOf(c.campaign), c.type);
  }
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SdkAttributionTest : public core::testing::CoreTest {
 protected:
  void Begin(platform::local::AttributionOptions options) {
    // The runtime keeps the system; local is only a pointer to it.
    local = &runtime.AddSystem<LocalAttributionSdk>(std::move(options), clock, folder / "logs/attribution.jsonl");
    core::GlobalService<IAttributionSdk>::Register(*local);
    AttributionSettings settings;
    // All test tokens contain the word "secret", so a single search of the logs finds any that
    // leaks.
    settings.config.appTokenAndroid = "app-secret-123";
    settings.config.iapTokenAndroid = "iap-secret-456";
    core::ProvideSetting(settings);
    // Added last, because the module uses the registered service and the settings when it starts.
    module = &runtime.world().CreateObject("attribution").Add<SdkAttribution>();
  }
  std::string Logs() const {
    // Joins the service's file with the captured log lines, so a search covers both outputs.
    std::string all = ReadAll(folder / "logs/attribution.jsonl");
    for (const auto& line : log.lines) all += line + "\n";
    return all;
  }
  platform::test::TestFolder folder;
  LocalAttributionSdk* local = nullptr;
  SdkAttribution* module = nullptr;
};

TEST_F(SdkAttributionTest, StartsAndLearnsTheCampaignAndAdvertisingIdOnLaterFrames) {
  Begin({.campaign = "Spring_GG_US", .advertisingId = "ad-1"});
  // Both interfaces lead to the module as soon as it is added, before any frame has run.
  EXPECT_EQ(core::ServiceLocator::Global().TryGet<IAttributionService>(), module);
  EXPECT_EQ(core::ServiceLocator::Global().TryGet<IAttributionEventCallbackListProvider>(), module);
  EXPECT_EQ(module->GetCampaign(), std::nullopt);
  Frames(1);  // the first frame starts the service
  EXPECT_TRUE(module->IsStarted());
  EXPECT_EQ(module->AppToken(), "app-secret-123");
  EXPECT_EQ(module->Environment(), AttributionEnvironment::Production);
  EXPECT_EQ(module->GetCampaign(), std::nullopt);  // not inside the call
  EXPECT_EQ(LogCount("IapService is not exist"), 1u);
  Frames(1);
  // The campaign keeps its original case; lower-casing happens only for the classification, where
  // "gg" makes it Google.
  EXPECT_EQ(module->GetCampaign(), "Spring_GG_US");
  EXPECT_EQ(module->GetAdid(), "ad-1");
  EXPECT_EQ(module->GetCampaignType(), ECampaignType::Google);
}

TEST_F(SdkAttributionTest, NoAttributionAnsweredLeavesTheCampaignUnknownAndOrganic) {
  // With an answer this campaign would be classified as Blended, so Organic below shows that the
  // unanswered one is not used.
  Begin({.answer = false, .campaign = "blended"});
  Frames(5);
  EXPECT_EQ(module->GetCampaign(), std::nullopt);
  EXPECT_EQ(module->GetCampaignType(), ECampaignType::Organic);
}

TEST_F(SdkAttributionTest, AnEmptyCampaignIsNoCampaign) {
  Begin({});
  Frames(3);
  EXPECT_EQ(module->GetCampaign(), std::nullopt);
  EXPECT_EQ(module->CampaignName(), "");
}

TEST_F(SdkAttributionTest, EveryReportedOutcomeIsKeptInOrderAndNoTokenIsEverLogged) {
  Begin({});
  // One frame for the start and one for the answers, so the reports below belong to the two
  // tracked events.
  Frames(2);
  module->TrackEvent("event-secret-789");
  module->TrackEventIap({.productId = "coin_pack_1",
                         .localizedPrice = 2.0,
                         .isoCurrencyCode = "USD",
                         .transactionId = "T-1",
                         .receipt = R"({"Payload":"{\"json\":\"{\\\"purchaseToken\\\":\\\"purchase-secret\\\"}\"}"})"});
  // Outcomes are not delivered inside the tracking call; they need the next frame.
  EXPECT_TRUE(module->CallbackEventList().empty());
  Frames(1);
  ASSERT_EQ(module->CallbackEventList().size(), 2u);
  EXPECT_EQ(module->CallbackEventList()[0].EventToken, "event-secret-789");
  // The purchase goes out under the token from the settings, as the call itself passes none.
  EXPECT_EQ(module->CallbackEventList()[1].EventToken, "iap-secret-456");
  EXPECT_TRUE(module->CallbackEventList()[1].IsSuccess);
  std::string logs = Logs();
  // These two finds show that the purchase was logged at all; without them the search for "secret"
  // would also pass on an empty log.
  EXPECT_NE(logs.find("\"purchase_revenue\""), std::string::npos);
  EXPECT_NE(logs.find("coin_pack_1"), std::string::npos);
  EXPECT_EQ(logs.find("secret"), std::string::npos) << logs;
}

TEST_F(SdkAttributionTest, TheSandboxSwitchTakesEffectAtTheNextStart) {
  EXPECT_FALSE(SdkAttribution::IsForceSandboxMode(preferences));
  // Stores the switch in the preferences and quits, since the environment is chosen when the
  // service starts.
  SdkAttribution::SwitchSandboxMode();
  EXPECT_TRUE(runtime.HasQuit());
  EXPECT_TRUE(SdkAttribution::IsForceSandboxMode(preferences));
  Begin({});
  Frames(1);
  // The settings from Begin() lead to Production in the first test, so Sandbox can only come from
  // the stored switch.
  EXPECT_EQ(module->Environment(), AttributionEnvironment::Sandbox);
}

}  // namespace
}  // namespace data
