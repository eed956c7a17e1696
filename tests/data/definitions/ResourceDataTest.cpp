/*
 * Checks how a resource amount is shown as text and how it is stored as JSON. Two label functions
 * are covered, and they format the same resource differently.
 */
#include "data/definitions/ResourceData.h"

#include <gtest/gtest.h>

namespace data {
namespace {

TEST(DataResource, Descriptions) {
  using R = ResourceType;
  // Play time counts in minutes and shows whole hours from 60 on, dropping the rest: 119 / 60
  // gives "1h".
  const std::pair<ResourceData, const char*> cases[] = {
      {{R::Coin, 1500}, "1500"},
      {{R::Coin, 0}, "0"},
      {{R::UnlimitedPlayTime, 59}, "59m"},
      {{R::UnlimitedPlayTime, 60}, "1h"},
      {{R::UnlimitedPlayTime, 119}, "1h"},
      {{R::UnlimitedPlayTime, 180}, "3h"},
      {{R::Lives, 2}, "x2"},
      {{R::ProgressLevel, 12}, "x12"},
      {{R::PreBoosterTimer, 1}, "x1"},
  };
  for (const auto& [resource, text] : cases) EXPECT_EQ(resource.GetDescription(), text) << text;
}

TEST(DataResource, RowLabels) {
  // Unlike GetDescription, this label puts "x" only before boosters: 90 of play time stays "90"
  // instead of "1h".
  EXPECT_EQ(ResourceAmountLabel(ResourceType::Coin, 4000), "4000");
  EXPECT_EQ(ResourceAmountLabel(ResourceType::BombBooster, 3), "x3");
  EXPECT_EQ(ResourceAmountLabel(ResourceType::FreezerBooster, 1), "x1");
  EXPECT_EQ(ResourceAmountLabel(ResourceType::PreBoosterTimer, 1), "1");  // pre-boosters are not boosters here
  EXPECT_EQ(ResourceAmountLabel(ResourceType::UnlimitedPlayTime, 90), "90");
}

TEST(DataResource, Json) {
  EXPECT_EQ(ToJsonText({ResourceType::Coin, 60}), R"({"resource_type":0,"resource_amount":60})");
  // A negative amount must survive the round trip unchanged.
  auto back = ResourceDataFromJsonText(ToJsonText({ResourceType::PreBoosterRocket, -3}));
  ASSERT_TRUE(back) << back.Message();
  EXPECT_EQ(back.Value(), (ResourceData{ResourceType::PreBoosterRocket, -3}));

  // 4294967296 is 2^32 and would become 0 if cut to 32 bits, so it must be refused, as must
  // fractions and missing members.
  for (const char* bad :
       {"", "[]", R"({"resource_type":9,"resource_amount":1})", R"({"resource_type":"Coin","resource_amount":1})",
        R"({"resource_type":0})", R"({"resource_type":0,"resource_amount":4294967296})",
        R"({"resource_type":0,"resource_amount":1.5})"}) {
    EXPECT_FALSE(ResourceDataFromJsonText(bad)) << bad;
  }
}

}  // namespace
}  // namespace data
