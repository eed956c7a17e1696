// The product half of Constant: pack types to product ids, and the fixed contents that a purchase or a gift code
// grants.
#include <array>

#include "data/definitions/Constant.h"

namespace data {
namespace {

using R = ResourceType;
// Being constexpr, it lets the tables below be built at compile time, and since each entry has the
// same type, std::array can deduce its length from the list.
constexpr ResourceData Entry(ResourceType type, int32_t amount) { return {type, amount}; }

// These arrays live for the whole run. The functions below hand out views of them rather than
// copies, so they must stay at namespace scope; a local array would leave the caller with a
// dangling view.
constexpr std::array boosterPack{Entry(R::FreezerBooster, 3), Entry(R::HammerBooster, 3), Entry(R::BombBooster, 3)};
constexpr std::array keepUpOfferPack{Entry(R::Coin, 3600), Entry(R::FreezerBooster, 1), Entry(R::HammerBooster, 1),
                                     Entry(R::BombBooster, 1)};
constexpr std::array removeAdsBundlePack{Entry(R::Coin, 3000), Entry(R::FreezerBooster, 3), Entry(R::HammerBooster, 3),
                                         Entry(R::BombBooster, 3)};
// Play time is in minutes: the three bundles give 60, 180 and 360, that is one, three and six
// hours.
constexpr std::array beginnerBundlePack{Entry(R::Coin, 9000), Entry(R::UnlimitedPlayTime, 60)};
constexpr std::array greatBundlePack{Entry(R::Coin, 15000), Entry(R::FreezerBooster, 3), Entry(R::HammerBooster, 3),
                                     Entry(R::BombBooster, 3), Entry(R::UnlimitedPlayTime, 180)};
constexpr std::array epicBundlePack{Entry(R::Coin, 24000), Entry(R::FreezerBooster, 6), Entry(R::HammerBooster, 6),
                                    Entry(R::BombBooster, 6), Entry(R::UnlimitedPlayTime, 360)};
constexpr std::array starterPack{Entry(R::Coin, 2000), Entry(R::FreezerBooster, 5), Entry(R::HammerBooster, 5),
                                 Entry(R::BombBooster, 5)};
constexpr std::array limitedPack{Entry(R::Coin, 4000), Entry(R::FreezerBooster, 3), Entry(R::HammerBooster, 3),
                                 Entry(R::BombBooster, 3)};
constexpr std::array halloweenPack{Entry(R::Coin, 5400), Entry(R::FreezerBooster, 3), Entry(R::HammerBooster, 3),
                                   Entry(R::BombBooster, 3), Entry(R::UnlimitedPlayTime, 30)};
constexpr std::array thanksGivingPack{Entry(R::Coin, 9000), Entry(R::FreezerBooster, 5), Entry(R::HammerBooster, 5),
                                      Entry(R::BombBooster, 5), Entry(R::UnlimitedPlayTime, 60)};
// The pinata tiers list the bomb before the hammer, unlike the packs above, so find an entry by
// its type and not by its position.
constexpr std::array pinataTier1{Entry(R::Coin, 1500), Entry(R::FreezerBooster, 1), Entry(R::BombBooster, 1),
                                 Entry(R::HammerBooster, 1), Entry(R::UnlimitedPlayTime, 15)};
constexpr std::array pinataTier2{Entry(R::Coin, 4500), Entry(R::FreezerBooster, 2), Entry(R::BombBooster, 2),
                                 Entry(R::HammerBooster, 2), Entry(R::UnlimitedPlayTime, 30)};
constexpr std::array pinataTier3{Entry(R::Coin, 10000), Entry(R::FreezerBooster, 5), Entry(R::BombBooster, 5),
                                 Entry(R::HammerBooster, 5), Entry(R::UnlimitedPlayTime, 60)};
// The race's stages ask for 5, 7 and 9 wins (300, 420 and 540 coins of level rewards): each pays a little more
// than a third of that again in coins and a booster worth about 25 wins for each stage reached.
constexpr std::array raceStage1{Entry(R::Coin, 100), Entry(R::FreezerBooster, 1)};
constexpr std::array raceStage2{Entry(R::Coin, 200), Entry(R::BombBooster, 1), Entry(R::HammerBooster, 1)};
constexpr std::array raceStage3{Entry(R::Coin, 300), Entry(R::FreezerBooster, 1), Entry(R::BombBooster, 1),
                                Entry(R::HammerBooster, 1)};

// Counted from 0 while the pinata pack numbers count from 1: the contents of Pinata_1 are at index
// 0. Pinata_0 has no tier here.
constexpr std::array<Constant::Resources, 3> pinataTiers{pinataTier1, pinataTier2, pinataTier3};
// In stage order, with the first stage at index 0.
constexpr std::array<Constant::Resources, 3> raceStages{raceStage1, raceStage2, raceStage3};

// Coin packs 1 to 6, and at index 0 the amount of any other number.
constexpr std::array<std::array<ResourceData, 1>, 7> coinPacks{{
    {Entry(R::Coin, 500)},
    {Entry(R::Coin, 1500)},
    {Entry(R::Coin, 7500)},
    {Entry(R::Coin, 15000)},
    {Entry(R::Coin, 37500)},
    {Entry(R::Coin, 75000)},
    {Entry(R::Coin, 150000)},
}};

// One row of the catalogue that ties a pack type to its product id.
struct PackId {
  SellPackType type;
  std::string_view id;
};
// Holds one row for each SellPackType member. Rows are searched by type, so their order is free,
// but a new member needs a row and a larger array size; without the row GetSellPackId has no
// result for it and ListedPackId gives an empty view.
constexpr std::array<PackId, 24> packIds{{
    {SellPackType::RemoveAdsPack, Constant::PACK_REMOVE_ADS},
    {SellPackType::RemoveAdsBundle, Constant::PACK_REMOVE_ADS_BUNDLE},
    {SellPackType::CoinPack_1, Constant::PACK_COIN_1},
    {SellPackType::CoinPack_2, Constant::PACK_COIN_2},
    {SellPackType::CoinPack_3, Constant::PACK_COIN_3},
    {SellPackType::CoinPack_4, Constant::PACK_COIN_4},
    {SellPackType::CoinPack_5, Constant::PACK_COIN_5},
    {SellPackType::CoinPack_6, Constant::PACK_COIN_6},
    {SellPackType::CoinBundle_1, Constant::PACK_COIN_BUNDLE_1},
    {SellPackType::CoinBundle_2, Constant::PACK_COIN_BUNDLE_2},
    {SellPackType::CoinBundle_3, Constant::PACK_COIN_BUNDLE_3},
    {SellPackType::LoseOffer_1, Constant::PACK_LOSE_OFFER_1},
    {SellPackType::Wooden_Pass, Constant::PACK_WOODEN_PASS},
    {SellPackType::StarterPack, Constant::PACK_STARTER},
    {SellPackType::LimitedPack, Constant::PACK_LIMITED},
    {SellPackType::NoTimer, Constant::PACK_NO_TIMER},
    {SellPackType::PiggyBank, Constant::PACK_PIGGY_BANK},
    {SellPackType::BoosterPack, Constant::PACK_BOOSTER_1},
    {SellPackType::Pinata_0, Constant::PACK_PINATA_0},
    {SellPackType::Pinata_1, Constant::PACK_PINATA_1},
    {SellPackType::Pinata_2, Constant::PACK_PINATA_2},
    {SellPackType::Pinata_3, Constant::PACK_PINATA_3},
    {SellPackType::Halloween, Constant::PACK_HALLOWEEN},
    {SellPackType::ThanksGiving, Constant::PACK_THANKS_GIVING},
}};

// Ties a product id to a view of one of the arrays above; the row itself owns no entries.
struct ProductContents {
  std::string_view id;
  Constant::Resources contents;
};
// Lists only products with fixed contents. Packs such as the wooden pass, the piggy bank, NoTimer
// and plain ad removal have no row, so their effect cannot be read from here. The second lose
// offer and the second ad-removal bundle have no pack type of their own, yet they are listed with
// the same contents as the first ones, so that their ids can be resolved too.
constexpr std::array<ProductContents, 21> productContents{{
    {Constant::PACK_COIN_1, coinPacks[1]},
    {Constant::PACK_COIN_2, coinPacks[2]},
    {Constant::PACK_COIN_3, coinPacks[3]},
    {Constant::PACK_COIN_4, coinPacks[4]},
    {Constant::PACK_COIN_5, coinPacks[5]},
    {Constant::PACK_COIN_6, coinPacks[6]},
    {Constant::PACK_COIN_BUNDLE_1, beginnerBundlePack},
    {Constant::PACK_COIN_BUNDLE_2, greatBundlePack},
    {Constant::PACK_COIN_BUNDLE_3, epicBundlePack},
    {Constant::PACK_BOOSTER_1, boosterPack},
    {Constant::PACK_LOSE_OFFER_1, keepUpOfferPack},
    {Constant::PACK_LOSE_OFFER_2, keepUpOfferPack},
    {Constant::PACK_REMOVE_ADS_BUNDLE, removeAdsBundlePack},
    {Constant::PACK_REMOVE_ADS_BUNDLE_2, removeAdsBundlePack},
    {Constant::PACK_STARTER, starterPack},
    {Constant::PACK_LIMITED, limitedPack},
    {Constant::PACK_PINATA_1, pinataTier1},
    {Constant::PACK_PINATA_2, pinataTier2},
    {Constant::PACK_PINATA_3, pinataTier3},
    {Constant::PACK_HALLOWEEN, halloweenPack},
    {Constant::PACK_THANKS_GIVING, thanksGivingPack},
}};

// The id of a pack type that the catalogue always lists; empty should one ever be missing.
std::string_view ListedPackId(SellPackType type) {
  // Turns a missing id into an empty view, so callers get a plain string view and need not handle
  // an optional.
  std::optional<std::string_view> id = Constant::GetSellPackId(type);
  return id ? *id : std::string_view{};
}

}  // namespace

// This and the following accessors return read-only views that stay valid for the whole run. A
// change to an array above also reaches GetProductResourcesData, because both use the same data.
Constant::Resources Constant::BOOSTER_PACK_RESOURCES_DATA() { return boosterPack; }
Constant::Resources Constant::KEEP_UP_OFFER_PACK_RESOURCES_DATA() { return keepUpOfferPack; }
Constant::Resources Constant::REMOVE_ADS_BUNDLE_PACK_RESOURCES_DATA() { return removeAdsBundlePack; }
Constant::Resources Constant::BEGINNER_BUNDLE_PACK_RESOURCES_DATA() { return beginnerBundlePack; }
Constant::Resources Constant::GREAT_BUNDLE_PACK_RESOURCES_DATA() { return greatBundlePack; }
Constant::Resources Constant::EPIC_BUNDLE_PACK_RESOURCES_DATA() { return epicBundlePack; }
Constant::Resources Constant::STARTER_PACK_RESOURCES_DATA() { return starterPack; }
Constant::Resources Constant::LIMITED_PACK_RESOURCES_DATA() { return limitedPack; }
Constant::Resources Constant::HALLOWEEN_PACK_RESOURCES_DATA() { return halloweenPack; }
Constant::Resources Constant::THANKS_GIVING_PACK_RESOURCES_DATA() { return thanksGivingPack; }
// A view of views: the outer span runs over the tiers, each element over the entries of one tier.
// Tier 2 is element 1.
std::span<const Constant::Resources> Constant::PINATAS_RESOURCES_DATA() { return pinataTiers; }
std::span<const Constant::Resources> Constant::MIRROW_RACE_STAGE_RESOURCES_DATA() { return raceStages; }

// Walks the catalogue until the type matches. A value without a row gives nullopt, which a caller
// can tell apart from an id.
std::optional<std::string_view> Constant::GetSellPackIdByUserType(SellPackType sellPackType, bool isNewIAP) {
  for (const auto& pack : packIds) {
    if (pack.type == sellPackType) return isNewIAP ? GetNewIAPProductId(pack.id) : pack.id;
  }
  return std::nullopt;
}

// Returns its argument unchanged, so both values of isNewIAP lead to the same id. The view refers
// to the caller's characters and lives no longer than they do.
std::string_view Constant::GetNewIAPProductId(std::string_view productId) { return productId; }

// Whether the player is a new-IAP user makes no difference to the id, so it is not asked.
std::optional<std::string_view> Constant::GetSellPackId(SellPackType sellPackType) {
  return GetSellPackIdByUserType(sellPackType, false);
}

// Each number outside 1 to 3 gives Pinata_0, so 0 and 4 are treated alike. That pack has an id in
// the catalogue but no row of its own in the product contents.
SellPackType Constant::GetPinataSellPack(int32_t pinataPackId) {
  switch (pinataPackId) {
    case 1:
      return SellPackType::Pinata_1;
    case 2:
      return SellPackType::Pinata_2;
    case 3:
      return SellPackType::Pinata_3;
    default:
      return SellPackType::Pinata_0;
  }
}

// Goes from number to pack type to id, so the fallback to Pinata_0 applies here as well.
std::string_view Constant::GetPinataPackId(int32_t pinataPackId) {
  return ListedPackId(GetPinataSellPack(pinataPackId));
}

SellPackType Constant::GetCoinSellPackType(int32_t coinPackId) {
  // The range test must come first: without it the sum below would run into neighbouring members,
  // as 7 would give 9, which is CoinBundle_1.
  if (coinPackId < 1 || coinPackId > 6) return SellPackType::CoinPack_1;
  // Relies on CoinPack_1 to CoinPack_6 having consecutive values. Number 4 gives 3 + 4 - 1 = 6,
  // which is CoinPack_4.
  return SellPackType(int32_t(SellPackType::CoinPack_1) + coinPackId - 1);
}

std::string_view Constant::GetCoinPackId(int32_t coinPackId) { return ListedPackId(GetCoinSellPackType(coinPackId)); }

// Uses the same fallback as GetBundlePackResourcesData, bundle 1 for an unknown number, so that
// the id and the contents describe the same bundle. Keep the two switches in step.
SellPackType Constant::GetBundleSellPackType(int32_t bundleId) {
  switch (bundleId) {
    case 2:
      return SellPackType::CoinBundle_2;
    case 3:
      return SellPackType::CoinBundle_3;
    default:
      return SellPackType::CoinBundle_1;
  }
}

std::string_view Constant::GetBundlePackId(int32_t bundleId) { return ListedPackId(GetBundleSellPackType(bundleId)); }

std::vector<ResourceData> Constant::GetCoinPackResourcesData(int32_t coinPackId) {
  // The number is cast to an index only once it is known to be 1 to 6, so a negative one never
  // reaches the array. Number 3 gives 7500 coins; 0, 7 or -1 take index 0 and give 500, which is
  // not the amount of pack 1 (1500).
  const auto& pack = coinPacks[coinPackId >= 1 && coinPackId <= 6 ? size_t(coinPackId) : 0];
  // Copies the entries into a vector that the caller owns and may change, unlike the views
  // returned for bundles.
  return {pack.begin(), pack.end()};
}

Constant::Resources Constant::GetBundlePackResourcesData(int32_t bundleId) {
  switch (bundleId) {
    case 2:
      return greatBundlePack;
    case 3:
      return epicBundlePack;
    default:
      return beginnerBundlePack;
  }
}

// Compares the whole id, case included, and returns the contents of the first matching row, so a
// second row with the same id would never be reached. An unlisted id gives nullopt, which means no
// fixed contents are known, not that the product grants nothing.
std::optional<Constant::Resources> Constant::GetProductResourcesData(std::string_view productId) {
  for (const auto& product : productContents) {
    if (product.id == productId) return product.contents;
  }
  return std::nullopt;
}

}  // namespace data
