// What the cheat pages compute by themselves: the hidden token and the scenario of a segment.
#include <gtest/gtest.h>

#include <string>

#include "devtools/cheats/CheatPages.h"

namespace devtools {
namespace {

TEST(CheatRules, ShowsOnlyTheLastCharactersOfAToken) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"abc", "****"}, {"abcd", "****"}, {"abcde", "****bcde"}, {"2fm9gkqubvpc", "****bvpc"}};
  for (auto [token, shown] : cases) EXPECT_EQ(MaskedToken(token), shown) << token;
}

TEST(CheatRules, NumbersTheScenarioOfEachSegment) {
  using enum data::UserSegmentedType;
  const std::pair<data::UserSegmentedType, int32_t> cases[] = {
      {Blended, 1},    {OrganicAds, 1},      {Ads, 2}, {OrganicAdsPurchase, 3}, {AdsPurchase, 5},
      {BlendedAds, 6}, {BlendedPurchase, 3}, {IAP, 4}};
  for (auto [segment, scenario] : cases) EXPECT_EQ(ScenarioOf(segment), scenario) << int(segment);
}

}  // namespace
}  // namespace devtools
