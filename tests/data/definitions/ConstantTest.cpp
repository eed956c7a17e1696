/*
 * Pins down the values and small rules in Constant: schedules by level, asset keys, rotation
 * checks, the built-in segment rows, and the products with their contents. Most tests walk a table
 * of inputs chosen around the edges of a rule, so the rows themselves document where it starts,
 * stops or falls back. The DataProducts tests follow a purchase from pack type to product id to
 * resources, and also check which resource tables are shared and which are built for each call.
 */
#include "data/definitions/Constant.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace data {
namespace {

TEST(DataConstant, StoredTimesCountFromTheFifthOfJanuary) {
  // The method's name says 1 January, but the value is 5 January 1970, 00:00 UTC: 4 * 86400 =
  // 345600 seconds after the Unix epoch. A count of seconds from this date is four days short of
  // Unix time, so the two must not be mixed.
  auto epoch = Constant::JAN1St1970();
  EXPECT_EQ(epoch.Kind(), platform::DateTimeKind::Utc);
  EXPECT_EQ(epoch.UnixSeconds(), 4 * 86400);
  EXPECT_EQ(Constant::TIME_OF_A_DAY_IN_SECONDS * 7, Constant::TIME_OF_A_WEEK_IN_SECONDS);
  EXPECT_EQ(Constant::OBJECT_LAYER_MASK_BLOCK, 64);
  EXPECT_EQ(Constant::DATA_SAVE_PATH_FORMAT, "/Save/{0}.qzx");
}

TEST(DataConstant, RateUsAndRemoveAdsSchedules) {
  struct Case {
    int32_t level;
    bool rateUs;
    bool removeAds;
  };
  // In these rows rate-us comes up at levels ending in 1, from 11 on. Remove-ads runs in steps of
  // 12 from 34 up to 70, then in steps of 30 from 72: 82 would continue the first series and 84
  // would be 72 + 12, and both are false. -26 is 34 - 60, five steps below the start, so a bare
  // remainder test would wrongly accept it.
  const Case cases[] = {
      {10, false, false}, {11, true, false},  {12, false, false}, {21, true, false},   {33, false, false},
      {34, false, true},  {35, false, false}, {46, false, true},  {58, false, true},   {70, false, true},
      {71, true, false},  {72, false, true},  {82, false, false}, {84, false, false},  {102, false, true},
      {132, false, true}, {391, true, false}, {0, false, false},  {-26, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Constant::CheckIsAtLevelCanShowRateUs(c.level), c.rateUs) << c.level;
    EXPECT_EQ(Constant::CheckIsAtLevelCanShowRemoveAds(c.level), c.removeAds) << c.level;
  }
}

TEST(DataConstant, BlockTemplateKeys) {
  // The tutorial flag changes the key for Three, while Two keeps its plain key even with the flag
  // set.
  EXPECT_EQ(Constant::GetAddressableBlockEntityKey(BlockType::Three, true), "Three_Tut");
  EXPECT_EQ(Constant::GetAddressableBlockEntityKey(BlockType::Three, false), "Three");
  EXPECT_EQ(Constant::GetAddressableBlockEntityKey(BlockType::Two, true), "Two");
  EXPECT_EQ(Constant::GetAddressableBlockEntityKey(BlockType::U, false), "U");
  EXPECT_EQ(Constant::GetAddressableToastKey(3), "toast_text");
}

TEST(DataConstant, InvertedDirectionRoundsHalvesToEven) {
  struct Case {
    float rotation;
    bool z;
    bool y;
  };
  // The angle is rounded to a whole degree before it is compared. Halves go to the even neighbour,
  // so 89.5 and 90.5 both become 90, and 179.5 and 180.5 both become 180; rounding halves away
  // from zero would turn 90.5 into 91 and fail. 181.5 becomes 182 and matches nothing. Quarter
  // turns in either direction count for Z, half turns for Y. 1e30 fits no integer type, where a
  // plain cast would be undefined, and has to give false.
  const Case cases[] = {
      {90.0f, true, false},  {89.5f, true, false},   {90.5f, true, false},   {-270.2f, true, false},
      {-90.0f, true, false}, {270.0f, true, false},  {89.4f, false, false},  {180.0f, false, true},
      {179.5f, false, true}, {180.5f, false, true},  {-180.0f, false, true}, {181.5f, false, false},
      {0.0f, false, false},  {360.0f, false, false}, {1e30f, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Constant::IsBlockInvertedDirectionZ(c.rotation), c.z) << c.rotation;
    EXPECT_EQ(Constant::IsBlockInvertedDirectionY(c.rotation), c.y) << c.rotation;
  }
}

TEST(DataConstant, SmallOperations) {
  EXPECT_EQ(Constant::GetMaxLive(false), 5);
  EXPECT_EQ(Constant::GetMaxLive(true), 8);
  // Takes minutes: 15 * 60 = 900.
  EXPECT_EQ(Constant::GetUnlimitedDurationInSeconds(15), 900);
  EXPECT_EQ(Constant::GetSlotCountFromType(BlockType::ThreeSquare), 9);
  EXPECT_EQ(Constant::GetSlotCountFromType(BlockType::Rectangle), 6);
  EXPECT_EQ(Constant::GetSlotCountFromType(BlockType::U), 5);
  // A value outside the known block types throws; it does not return a count of 0.
  EXPECT_THROW(Constant::GetSlotCountFromType(BlockType(14)), std::out_of_range);
  // Event 1 selects the names ending in _hlw. The other ids tried here, 0, 2 and -1, get the
  // standard modal, so an unknown event still opens something.
  EXPECT_EQ(Constant::GetBattlePassModal(1), "prefab_modal_bp_hlw");
  EXPECT_EQ(Constant::GetBattlePassModal(0), "prefab_modal_bp");
  EXPECT_EQ(Constant::GetBattlePassDeluxeModal(1), "prefab_modal_deluxe_pass_hlw");
  EXPECT_EQ(Constant::GetBattlePassBoughtModal(2), "prefab_modal_bought_bp");
  EXPECT_EQ(Constant::GetBattlePassEndModal(1), "prefab_modal_end_bp_hlw");
  EXPECT_EQ(Constant::GetBattlePassStartModal(-1), "prefab_modal_start_bp");
}

// Until the first fetch, every segment question is answered from these rows.
TEST(DataConstant, BuiltInSegmentRows) {
  // ordered_json keeps the keys as they stand in the text. The default json type sorts them by
  // name, and the check below that "id" comes first would then fail.
  auto rows = nlohmann::ordered_json::parse(Constant::DEFAULT_USER_SEGMENTATION_CONFIG_JSON_VALUE);
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), 6u);
  // id, inter_lv, inter_cd, reward_endgame_lv, reward_revive_lv, reward_coin, quit_inter_lv, revive_cost
  const std::array<std::array<int, 8>, 6> expected{{
      {1, 20, 120, 10, 3, -1, 20, 1350},
      {2, 5, 90, 3, 3, 900, 5, 1800},
      {3, 20, 120, 10, 3, -1, 20, 1350},
      {4, 20, 120, 10, -1, -1, 20, 1350},
      {5, 20, 120, 10, 3, -1, 20, 1800},
      {6, 20, 90, 3, 3, -1, 5, 1350},
  }};
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const auto& e = expected[i];
    EXPECT_EQ(row["id"], e[0]);
    EXPECT_EQ(row["inter_lv"], e[1]);
    EXPECT_EQ(row["inter_cd"], e[2]);
    EXPECT_EQ(row["reward_endgame_lv"], e[3]);
    EXPECT_EQ(row["reward_revive_lv"], e[4]);
    EXPECT_EQ(row["reward_coin"], e[5]);
    // One expected column covers three keys, which are equal within each row. It is separate from
    // inter_lv because row 6 has 20 there and 5 here.
    EXPECT_EQ(row["retry_inter_lv"], e[6]);
    EXPECT_EQ(row["lose_inter_lv"], e[6]);
    EXPECT_EQ(row["quit_inter_lv"], e[6]);
    EXPECT_EQ(row["revive_cost"], e[7]);
    EXPECT_EQ(row["tile_ads_lv"], -1);
    EXPECT_EQ(row["booster_hammer_cost"], 1800);
    EXPECT_EQ(row["feature_unlocked_values"], "1-8|2-13|3-10|4-16|5-21|8-15");
    EXPECT_FALSE(row.contains("revive_once_per_play"));
    // An exact size, so a key added to or dropped from the built-in rows fails the test even if no
    // line here mentions it.
    EXPECT_EQ(row.size(), 25u);
    EXPECT_EQ(row.begin().key(), "id");
  }
  EXPECT_EQ(rows[1]["multiple_stage_lv"], 1);
  EXPECT_EQ(rows[4]["booster_freeze_count"], 4);
  EXPECT_EQ(rows[0]["booster_freeze_count"], 3);
}

TEST(DataProducts, PackTypesToProductIds) {
  const std::pair<int32_t, const char*> ids[] = {
      {1, "remove_ads_pack"},    {2, "remove_ads_bundle"}, {3, "coin_pack_1"},   {8, "coin_pack_6"},
      {9, "coin_bundle_1"},      {11, "coin_bundle_3"},    {12, "lose_offer_1"}, {13, "premium_pass"},
      {14, "starter_pack"},      {15, "limited_pack"},     {16, "no_timer"},     {17, "piggy_bank"},
      {18, "booster_pack_1"},    {19, "pinata_0"},         {22, "pinata_3"},     {23, "halloween_sale"},
      {24, "thanksgiving_sale"},
  };
  for (auto [type, id] : ids) {
    // The user type has no influence on the id: both flags and the call without one must agree.
    EXPECT_EQ(Constant::GetSellPackIdByUserType(SellPackType(type), true), id) << type;
    EXPECT_EQ(Constant::GetSellPackIdByUserType(SellPackType(type), false), id) << type;
    EXPECT_EQ(Constant::GetSellPackId(SellPackType(type)), id) << type;
  }
  // 0 and 25 lie just outside the numbered types and give no id at all, unlike the numbered packs
  // below, which fall back to a first one.
  EXPECT_EQ(Constant::GetSellPackId(SellPackType(0)), std::nullopt);
  EXPECT_EQ(Constant::GetSellPackId(SellPackType(25)), std::nullopt);
}

TEST(DataProducts, NumberedPacksFallBackToTheFirst) {
  // Coin packs and bundles count from 1, so 7 and 9 are past the last coin pack and 0 is before
  // the first bundle; all of these give pack 1.
  EXPECT_EQ(Constant::GetCoinPackId(7), "coin_pack_1");
  EXPECT_EQ(Constant::GetCoinPackId(4), "coin_pack_4");
  EXPECT_EQ(Constant::GetCoinSellPackType(1), SellPackType::CoinPack_1);
  EXPECT_EQ(Constant::GetCoinSellPackType(9), SellPackType::CoinPack_1);
  EXPECT_EQ(Constant::GetCoinSellPackType(6), SellPackType::CoinPack_6);
  EXPECT_EQ(Constant::GetBundlePackId(3), "coin_bundle_3");
  EXPECT_EQ(Constant::GetBundlePackId(0), "coin_bundle_1");
  EXPECT_EQ(Constant::GetBundleSellPackType(2), SellPackType::CoinBundle_2);
  EXPECT_EQ(Constant::GetPinataSellPack(3), SellPackType::Pinata_3);
  // Pinatas count from 0, so their fallback is number 0, not 1.
  EXPECT_EQ(Constant::GetPinataSellPack(4), SellPackType::Pinata_0);
  EXPECT_EQ(Constant::GetPinataPackId(2), "pinata_2");
  EXPECT_EQ(Constant::GetPinataPackId(0), "pinata_0");
}

TEST(DataProducts, ContentsByProductId) {
  using R = ResourceType;
  // Copies the found table into a vector so that contents can be compared by value. An id without
  // resources becomes an empty vector here; the loop below checks for nullopt directly.
  auto contents = [](std::string_view id) {
    auto found = Constant::GetProductResourcesData(id);
    return found ? std::vector<ResourceData>(found->begin(), found->end()) : std::vector<ResourceData>{};
  };
  EXPECT_EQ(contents("coin_pack_2"), (std::vector<ResourceData>{{R::Coin, 7500}}));
  EXPECT_EQ(contents("coin_pack_6"), (std::vector<ResourceData>{{R::Coin, 150000}}));
  EXPECT_EQ(contents("coin_bundle_1"), (std::vector<ResourceData>{{R::Coin, 9000}, {R::UnlimitedPlayTime, 60}}));
  EXPECT_EQ(contents("lose_offer_2"), contents("lose_offer_1"));
  EXPECT_EQ(contents("remove_ads_bundle_2"), contents("remove_ads_bundle"));
  EXPECT_EQ(contents("pinata_1"), (std::vector<ResourceData>{{R::Coin, 1500},
                                                             {R::FreezerBooster, 1},
                                                             {R::BombBooster, 1},
                                                             {R::HammerBooster, 1},
                                                             {R::UnlimitedPlayTime, 15}}));
  EXPECT_EQ(contents("thanksgiving_sale").front(), (ResourceData{R::Coin, 9000}));
  EXPECT_EQ(contents("coin_bundle_3").back(), (ResourceData{R::UnlimitedPlayTime, 360}));

  // Some of these are ids of real packs that carry no resources, and they must give nullopt, not
  // an empty table. The last few show that the match is exact: a capital letter or a trailing
  // space is enough to miss.
  for (const char* none :
       {"remove_ads_pack", "remove_ads_pack_2", "premium_pass", "pinata_0", "no_timer", "no_timer_trailer",
        "no_timer_duration", "piggy_bank", "Starter_Pack", "starter_pack ", ""}) {
    EXPECT_EQ(Constant::GetProductResourcesData(none), std::nullopt) << none;
  }
  // The tables are shared: each lookup hands out the same one.
  const auto starter = Constant::GetProductResourcesData("starter_pack");
  const auto pinata = Constant::GetProductResourcesData("pinata_3");
  // FAIL ends the test here, so the optionals below are not read while empty.
  if (!starter || !pinata) FAIL() << "the starter pack and the third pinata give resources";
  // Compares addresses, not contents: the look-up has to return the stored table itself, not a
  // copy of it.
  EXPECT_EQ(starter->data(), Constant::STARTER_PACK_RESOURCES_DATA().data());
  // The stored tables start with pinata_1 at index 0, so pinata_3 is at index 2; pinata_0 has no
  // table.
  EXPECT_EQ(pinata->data(), Constant::PINATAS_RESOURCES_DATA()[2].data());
}

TEST(DataProducts, CoinPacksAreBuiltAnew) {
  auto first = Constant::GetCoinPackResourcesData(2);
  auto second = Constant::GetCoinPackResourcesData(2);
  EXPECT_EQ(first, second);
  // Both vectors are alive at this point, so different addresses mean separate storage, and a
  // caller may change its own copy without touching another's.
  EXPECT_NE(first.data(), second.data());
  // Numbers below and above the coin packs still pay 500 coins instead of returning nothing.
  EXPECT_EQ(Constant::GetCoinPackResourcesData(0), (std::vector<ResourceData>{{ResourceType::Coin, 500}}));
  EXPECT_EQ(Constant::GetCoinPackResourcesData(7), (std::vector<ResourceData>{{ResourceType::Coin, 500}}));
  EXPECT_EQ(Constant::GetCoinPackResourcesData(5), (std::vector<ResourceData>{{ResourceType::Coin, 75000}}));
  // In contrast to the coin packs, bundles hand out shared tables. An unknown number such as 9
  // gives the beginner bundle.
  EXPECT_EQ(Constant::GetBundlePackResourcesData(3).data(), Constant::EPIC_BUNDLE_PACK_RESOURCES_DATA().data());
  EXPECT_EQ(Constant::GetBundlePackResourcesData(9).data(), Constant::BEGINNER_BUNDLE_PACK_RESOURCES_DATA().data());
}

TEST(DataProducts, RaceTables) {
  auto stages = Constant::MIRROW_RACE_STAGE_RESOURCES_DATA();
  ASSERT_EQ(stages.size(), 3u);
  // Each stage asks for more wins than the one before and pays more coins and more boosters.
  for (size_t stage = 1; stage < stages.size(); ++stage) {
    // The comparison of amounts reads only the first resource, so coins have to come first in each
    // stage for it to mean anything.
    EXPECT_EQ(stages[stage][0].resourceType, ResourceType::Coin);
    EXPECT_GT(stages[stage][0].amount, stages[stage - 1][0].amount) << stage;
    EXPECT_GT(stages[stage].size(), stages[stage - 1].size()) << stage;
  }
  // Both arrays have one entry per race stage: the level counts rise 5, 7, 9 while the drivers
  // fall 4, 3, 2. A new stage needs an entry in each of them and in the resource table.
  EXPECT_EQ(Constant::MIRROW_RACE_LEVEL_COUNT, (std::array<int32_t, 3>{5, 7, 9}));
  EXPECT_EQ(Constant::MIRROW_RACE_DRIVERS, (std::array<int32_t, 3>{4, 3, 2}));
}

}  // namespace
}  // namespace data
