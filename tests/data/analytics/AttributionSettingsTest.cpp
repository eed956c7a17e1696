/*
 * Checks the settings parser with one complete text and a list of texts it must refuse.
 */
#include "data/analytics/AttributionSettings.h"

#include <gtest/gtest.h>

namespace data {
namespace {

TEST(AttributionSettingsTest, ReadsTokensPerPlatformAndRefusesWhatItCannotUse) {
  // The tokens differ by letter and case, so a mix-up between platforms or between app and
  // purchase tokens would show.
  auto settings = ParseAttributionSettings(R"({
    "events": {"level_won": "L", "milestones": {"4": "M4"}, "products": {"coin_pack_1": "C"}},
    "sdk": {"app_token_android": "A", "iap_token_android": "I", "app_token_ios": "a", "iap_token_ios": "i",
            "environment": "sandbox"}})");
  ASSERT_TRUE(settings.Ok()) << settings.Message();
  const AttributionSettings& read = settings.Value();
  EXPECT_EQ(read.tokens.levelWon, "L");
  EXPECT_EQ(read.tokens.purchaseRevenue, "");  // left out: empty
  EXPECT_EQ(read.tokens.levelMilestones.at(4), "M4");
  EXPECT_EQ(read.tokens.productEvents.at("coin_pack_1"), "C");
  EXPECT_EQ(read.config.environment, AttributionEnvironment::Sandbox);
  EXPECT_EQ(read.config.AppToken(core::SdkPlatform::Android), "A");
  EXPECT_EQ(read.config.IapToken(core::SdkPlatform::Ios), "i");
  // A platform without tokens of its own gets an empty text, not those of another platform.
  EXPECT_EQ(read.config.AppToken(core::SdkPlatform::Windows), "");
  EXPECT_EQ(read.config.IapToken(core::SdkPlatform::Windows), "");

  // Refused are an empty text, a wrong root type, events that are no object, a milestone key that
  // is no number, a milestone token that is no text, and an unknown environment.
  for (const char* bad : {"", "[1]", R"({"events": 3})", R"({"events": {"milestones": {"four": "x"}}})",
                          R"({"events": {"milestones": {"4": 7}}})", R"({"sdk": {"environment": "staging"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseAttributionSettings(bad).Ok());
  }
}

}  // namespace
}  // namespace data
