// Purchases through the real game and its sandbox store: every product of the catalogue, each outcome of the store
// and of its dialog, a second press, a pass that cannot be granted yet, restore, and a game killed between the
// store's approval and the finish of the purchase.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/core/Event.h"
#include "flow/GameEventDispatcher.h"
#include "monetisation/iap/IapControl.h"
#include "support/DrivenGame.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define STORE_SANITIZED 1
#endif
#endif

namespace app {
namespace {

using data::Constant;
using data::GameActionType;
using data::ResourceType;
using nlohmann::json;
using platform::PurchaseFailureReason;

constexpr std::string_view Product = "coin_pack_1";
constexpr int64_t ProductCoins = 1500;
constexpr int32_t UnlockedLevel = 15;  // past the pass's unlock level of the shipped configuration
constexpr int32_t LockedLevel = 5;

std::filesystem::path FreshFolder(const std::string& name, const std::string& store) {
  auto folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "services.json") << R"({"store": )" << store << "}";
  return folder;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sandbox's unfinished purchases on disk.
size_t UnfinishedOnDisk(const std::filesystem::path& folder) {
  json state = json::parse(ReadAll(folder / "store.json"), nullptr, false);
  return state.is_object() ? state.value("unfinished", json::array()).size() : 0;
}

// The coins saved in the player's records, as the next start reads them; -1 when they cannot be read.
int64_t CoinsOnDisk(const std::filesystem::path& folder) {
  json record = json::parse(ReadAll(folder / "Save" / "PlayerBasicInfoData.qzx"), nullptr, false);
  if (!record.is_object() || !record.contains("2") || !record["2"].is_object()) return -1;
  return record["2"].value("Coin", int64_t(0));
}

struct StoreGame {
  explicit StoreGame(const std::filesystem::path& folder, int32_t startLevel = LockedLevel)
      : made(GameHost::Create({.dataFolder = folder, .headless = true, .startLevel = startLevel})) {
    if (made) driver.emplace(*made.Value());
  }
  ~StoreGame() {
    if (driver) driver->EndOfInput();
  }
  bool Ready() { return made && Run("until ready")["ok"].get<bool>(); }
  json Run(const std::string& command) { return json::parse(testing_support::DriverOf(driver).Execute(command)); }
  void Frames(int count) { Run(fmt::format("wait {:.6f}", count / 60.0)); }
  // Buys the way every buy button does; the callbacks count what the caller is told.
  void Buy(std::string_view product = Product) {
    monetisation::IapControl::Current().PurchaseButtonClick(
        product, [this] { ++bought; },
        [this](const std::string& id, PurchaseFailureReason reason) { failures.emplace_back(id, reason); });
  }
  int64_t Coins() { return data::LocalDataManager::Instance().GetResource(ResourceType::Coin); }
  std::string Button(std::string_view name) {
    const json state = Run("state");
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if (id.ends_with("/" + std::string(name))) return id;
    }
    return {};
  }
  bool Shows(std::string_view text) {
    const json state = Run("state");
    for (const auto& shown : state["texts"])
      if (shown.get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }
  bool Waiting() { return Shows("Please wait"); }
  // Kills the game with no quit step, as a crash or the system would.
  void Kill() {
    Run("kill");
    driver.reset();
    made = platform::Error{"killed"};
  }

  platform::Result<std::unique_ptr<GameHost>> made;
  std::optional<drive::GameDriver> driver;
  int bought = 0;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
};

#define START_OR_SKIP(game)                                                                               \
  if (!(game).made && (game).made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no GL"; \
  ASSERT_TRUE((game).Ready())

TEST(StoreDrive, EachOutcomeGrantsOnlyWhatWasApproved) {
  struct Case {
    const char* name;
    const char* store;
    const char* dialogButton;  // tapped on the sandbox dialog; null: no dialog is expected
    bool granted;
  };
  const Case cases[] = {
      {"approve", R"({"outcome": "approve"})", nullptr, true},
      {"cancel", R"({"outcome": "cancel"})", nullptr, false},
      {"unready", R"({"available": false})", nullptr, false},
      {"dialog-approve", R"({"outcome": "ask"})", "approve", true},
      {"dialog-cancel", R"({"outcome": "ask"})", "cancel", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto folder = FreshFolder(std::string("vantorel-store-") + c.name, c.store);
    StoreGame game(folder);
    START_OR_SKIP(game);
    int64_t before = game.Coins();
    game.Buy();
    game.Run("wait 0.2");
    if (c.dialogButton) {
      EXPECT_TRUE(game.Shows("No money is charged"));
      std::string id = game.Button(c.dialogButton);
      ASSERT_FALSE(id.empty());
      ASSERT_TRUE(game.Run("tap " + id)["ok"].get<bool>());
      game.Run("wait 0.2");
      EXPECT_TRUE(game.Button("approve").empty()) << "the dialog stays after its answer";
    } else {
      EXPECT_TRUE(game.Button("approve").empty());
    }
    EXPECT_EQ(game.Coins(), before + (c.granted ? ProductCoins : 0));
    EXPECT_EQ(game.bought, c.granted ? 1 : 0);
    bool unready = std::string_view(c.name) == "unready";
    // A refused press calls neither callback; a store's answer calls exactly one.
    EXPECT_EQ(game.failures.size(), c.granted || unready ? 0u : 1u);
    EXPECT_FALSE(game.Waiting()) << "the wait screen outlives the purchase";
    EXPECT_FALSE(monetisation::IapControl::Current().IsPurchaseInProgress());
    if (std::filesystem::exists(folder / "store.json")) EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
    std::string log = ReadAll(folder / "logs" / "store.jsonl");
    // A store that never became ready is not asked: the button only says so.
    bool asked = log.find(R"("call":"purchase")") != std::string::npos;
    EXPECT_EQ(asked, !unready) << log;
    // Without the store the base price shows; the sandbox formats the same price alike.
    EXPECT_EQ(monetisation::IapControl::Current().GetLocalizedPriceString(data::SellPackType::CoinPack_2), "$4.99");
  }
}

TEST(StoreDrive, EveryFailureTheDialogOffersReachesOnlyTheCallersFailure) {
  auto folder = FreshFolder("vantorel-store-failures", R"({"outcome": "ask"})");
  StoreGame game(folder);
  START_OR_SKIP(game);
  int64_t before = game.Coins();
  for (int32_t value = 0; value < platform::PurchaseFailureReasonCount; ++value) {
    auto reason = PurchaseFailureReason(value);
    SCOPED_TRACE(platform::NameOf(reason));
    game.failures.clear();
    game.Buy();
    game.Run("wait 0.2");
    EXPECT_TRUE(game.Waiting());
    // A second start of the store while the dialog asks would drop the question and strand the purchase.
    monetisation::IapControl::Current().Initialize();
    game.Run("wait 0.2");
    std::string id = game.Button("fail_" + std::string(platform::NameOf(reason)));
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(game.Run("tap " + id)["ok"].get<bool>());
    game.Run("wait 0.2");
    ASSERT_EQ(game.failures.size(), 1u);
    EXPECT_EQ(game.failures[0].first, Product);
    EXPECT_EQ(game.failures[0].second, reason);
    EXPECT_FALSE(game.Waiting());
  }
  // The failed purchases left nothing behind for the next one: it runs only its own callback, once.
  game.failures.clear();
  game.Buy("coin_pack_2");
  game.Run("wait 0.2");
  ASSERT_TRUE(game.Run("tap " + game.Button("approve"))["ok"].get<bool>());
  game.Run("wait 0.2");
  EXPECT_EQ(game.bought, 1);
  EXPECT_TRUE(game.failures.empty());
  EXPECT_EQ(game.Coins(), before + 7500);
}

TEST(StoreDrive, ASecondPressWhileTheFirstRunsGrantsOnce) {
  auto folder = FreshFolder("vantorel-store-twice", R"({"outcome": "approve"})");
  StoreGame game(folder);
  START_OR_SKIP(game);
  int64_t before = game.Coins();
  game.Buy();
  game.Buy();
  game.Run("wait 0.3");
  EXPECT_EQ(game.Coins(), before + ProductCoins);
  EXPECT_EQ(game.bought, 1);
  EXPECT_TRUE(game.failures.empty());
  game.Buy();  // once the first is done, the product can be bought again
  game.Run("wait 0.3");
  EXPECT_EQ(game.Coins(), before + 2 * ProductCoins);
  EXPECT_FALSE(game.Waiting());
}

// What a purchase may change, read from the player's records.
struct Holdings {
  std::array<int64_t, data::ResourceTypeCount> resources{};
  bool removeAds = false, starter = false, deluxe = false, piggyBroken = false;
  int32_t limited = 0, pinata = 0, halloween = 0, thanksGiving = 0, transactions = 0;
  int64_t noTimerLeft = 0;

  static Holdings Now() {
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    Holdings h;
    for (int32_t type = 0; type < data::ResourceTypeCount; ++type)
      h.resources[type] = local.GetResource(ResourceType(type));
    h.removeAds = local.HasBoughtRemoveAds();
    h.starter = local.HasBoughtStarterPack();
    h.deluxe = local.HasDeluxe();
    h.piggyBroken = local.HasBreakPiggy();
    h.limited = local.LimitedPackBoughtCount();
    h.pinata = local.PinataBoughtCount();
    h.halloween = local.GetSeasonalSalePackBoughtCount(data::SeasonalType::Halloween);
    h.thanksGiving = local.GetSeasonalSalePackBoughtCount(data::SeasonalType::ThanksGiving);
    h.transactions = local.TotalTransactionsCount();
    h.noTimerLeft = local.CheckNoTimerRemainingTime();
    return h;
  }
};

TEST(StoreDrive, EveryProductOfTheCatalogueGrantsItsTableAndItsExtraEffect) {
  enum class Extra { None, RemoveAds, Starter, Limited, Pinata, Halloween, ThanksGiving, NoTimer, Piggy, Pass };
  struct Case {
    data::SellPackType type;
    Constant::Resources contents;
    Extra extra;
  };
  using T = data::SellPackType;
  std::array<std::vector<data::ResourceData>, 7> coins;
  for (int32_t pack = 1; pack <= 6; ++pack) coins[pack] = Constant::GetCoinPackResourcesData(pack);
  const auto pinatas = Constant::PINATAS_RESOURCES_DATA();
  const Case cases[] = {
      {T::RemoveAdsPack, {}, Extra::RemoveAds},
      {T::RemoveAdsBundle, Constant::REMOVE_ADS_BUNDLE_PACK_RESOURCES_DATA(), Extra::RemoveAds},
      {T::CoinPack_1, coins[1], Extra::None},
      {T::CoinPack_2, coins[2], Extra::None},
      {T::CoinPack_3, coins[3], Extra::None},
      {T::CoinPack_4, coins[4], Extra::None},
      {T::CoinPack_5, coins[5], Extra::None},
      {T::CoinPack_6, coins[6], Extra::None},
      {T::CoinBundle_1, Constant::BEGINNER_BUNDLE_PACK_RESOURCES_DATA(), Extra::None},
      {T::CoinBundle_2, Constant::GREAT_BUNDLE_PACK_RESOURCES_DATA(), Extra::None},
      {T::CoinBundle_3, Constant::EPIC_BUNDLE_PACK_RESOURCES_DATA(), Extra::None},
      {T::LoseOffer_1, Constant::KEEP_UP_OFFER_PACK_RESOURCES_DATA(), Extra::None},
      {T::Wooden_Pass, {}, Extra::Pass},
      {T::StarterPack, Constant::STARTER_PACK_RESOURCES_DATA(), Extra::Starter},
      {T::LimitedPack, Constant::LIMITED_PACK_RESOURCES_DATA(), Extra::Limited},
      {T::NoTimer, {}, Extra::NoTimer},
      {T::PiggyBank, {}, Extra::Piggy},
      {T::BoosterPack, Constant::BOOSTER_PACK_RESOURCES_DATA(), Extra::None},
      {T::Pinata_0, {}, Extra::None},
      {T::Pinata_1, pinatas[0], Extra::Pinata},
      {T::Pinata_2, pinatas[1], Extra::Pinata},
      {T::Pinata_3, pinatas[2], Extra::Pinata},
      {T::Halloween, Constant::HALLOWEEN_PACK_RESOURCES_DATA(), Extra::Halloween},
      {T::ThanksGiving, Constant::THANKS_GIVING_PACK_RESOURCES_DATA(), Extra::ThanksGiving},
  };
  ASSERT_EQ(std::size(cases), 24u) << "one case for each pack type";

  auto folder = FreshFolder("vantorel-store-catalogue", R"({"outcome": "approve"})");
  StoreGame game(folder, UnlockedLevel);
  START_OR_SKIP(game);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.AddCoinToPiggyBank(2500);
  const int64_t piggyCoins = local.PiggyBankCoin();
  ASSERT_GT(piggyCoins, 0);
  std::vector<GameActionType> raised;
  engine::SubscriptionBag subscriptions;
  subscriptions += flow::EventDispatcher()->GameActionProceeded.Subscribe([&](GameActionType action) {
    for (GameActionType offer :
         {GameActionType::BuyRemoveAdsPack, GameActionType::OnBoughtStarterPack, GameActionType::OnBoughtLimitedPack,
          GameActionType::OnBoughtPinataPack, GameActionType::OnSeasonalSalePackBought})
      if (action == offer) raised.push_back(action);
  });

  for (const Case& c : cases) {
    const std::string id(*Constant::GetSellPackId(c.type));
    SCOPED_TRACE(id);
    Holdings expected = Holdings::Now();
    for (const auto& entry : c.contents) expected.resources[size_t(entry.resourceType)] += entry.amount;
    ++expected.transactions;
    std::vector<GameActionType> expectedActions;
    switch (c.extra) {
      case Extra::None:
        break;
      case Extra::RemoveAds:
        expected.removeAds = true;
        expectedActions = {GameActionType::BuyRemoveAdsPack};
        break;
      case Extra::Starter:
        expected.starter = true;
        expectedActions = {GameActionType::OnBoughtStarterPack};
        break;
      case Extra::Limited:
        ++expected.limited;
        expectedActions = {GameActionType::OnBoughtLimitedPack};
        break;
      case Extra::Pinata:
        ++expected.pinata;
        expectedActions = {GameActionType::OnBoughtPinataPack};
        break;
      case Extra::Halloween:
        ++expected.halloween;
        expectedActions = {GameActionType::OnSeasonalSalePackBought};
        break;
      case Extra::ThanksGiving:
        ++expected.thanksGiving;
        expectedActions = {GameActionType::OnSeasonalSalePackBought};
        break;
      case Extra::NoTimer:
        expected.noTimerLeft += 172800;  // 48 hours
        break;
      case Extra::Piggy:
        expected.resources[size_t(ResourceType::Coin)] += piggyCoins;
        expected.piggyBroken = true;
        break;
      case Extra::Pass:
        expected.deluxe = true;
        break;
    }
    raised.clear();
    game.bought = 0;
    game.Buy(id);
    game.Frames(3);
    Holdings got = Holdings::Now();
    EXPECT_EQ(got.resources, expected.resources);
    EXPECT_EQ(got.removeAds, expected.removeAds);
    EXPECT_EQ(got.starter, expected.starter);
    EXPECT_EQ(got.deluxe, expected.deluxe);
    EXPECT_EQ(got.piggyBroken, expected.piggyBroken);
    EXPECT_EQ(got.limited, expected.limited);
    EXPECT_EQ(got.pinata, expected.pinata);
    EXPECT_EQ(got.halloween, expected.halloween);
    EXPECT_EQ(got.thanksGiving, expected.thanksGiving);
    EXPECT_EQ(got.transactions, expected.transactions);
    EXPECT_NEAR(double(got.noTimerLeft), double(expected.noTimerLeft), 1.0);
    EXPECT_EQ(raised, expectedActions);
    EXPECT_EQ(game.bought, 1);
    EXPECT_TRUE(game.failures.empty());
    EXPECT_FALSE(game.Waiting());
    EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
  }
}

TEST(StoreDrive, APassBoughtWhileLockedStaysWithTheStoreUntilItCanBeGranted) {
  auto folder = FreshFolder("vantorel-store-pass", R"({"outcome": "ask"})");
  {
    StoreGame game(folder, LockedLevel);
    START_OR_SKIP(game);
    auto answer = [&](std::string_view button) {
      game.Run("wait 0.2");
      ASSERT_TRUE(game.Run("tap " + game.Button(button))["ok"].get<bool>());
      game.Run("wait 0.2");
    };
    game.Buy();
    answer("cancel");
    ASSERT_EQ(game.failures.size(), 1u);
    game.Buy("premium_pass");
    answer("approve");
    EXPECT_FALSE(data::LocalDataManager::Instance().HasDeluxe());
    EXPECT_EQ(game.bought, 0);
    EXPECT_EQ(game.failures.size(), 1u);
    EXPECT_FALSE(game.Waiting());
    EXPECT_FALSE(monetisation::IapControl::Current().IsPurchaseInProgress());
    EXPECT_EQ(UnfinishedOnDisk(folder), 1u);
    // A new start of the store reports the pass again; no callback of an earlier purchase answers it.
    monetisation::IapControl::Current().Initialize();
    game.Run("wait 0.3");
    EXPECT_EQ(game.bought, 0);
    EXPECT_EQ(game.failures.size(), 1u);
    EXPECT_EQ(UnfinishedOnDisk(folder), 1u);
    game.Run("quit");
  }
  // Reported again at each start; granted once the player has reached the pass.
  for (int32_t level : {LockedLevel, UnlockedLevel, UnlockedLevel}) {
    SCOPED_TRACE(level);
    auto recordFile = folder / "Save" / "PlayerBasicInfoData.qzx";
    json record = json::parse(ReadAll(recordFile));
    record["1"] = level;
    std::ofstream(recordFile) << record.dump();
    StoreGame game(folder);
    START_OR_SKIP(game);
    game.Run("wait 0.3");
    bool unlocked = level == UnlockedLevel;
    EXPECT_EQ(data::LocalDataManager::Instance().HasDeluxe(), unlocked);
    EXPECT_EQ(UnfinishedOnDisk(folder), unlocked ? 0u : 1u);
    game.Run("quit");
  }
}

// Kills the first run `first` frames after the approval, and, when the purchase is still with the store, the
// restart after `second` frames; the last start then plays on. Every path must end with the coins granted once.
// Under the sanitizers every few frames of the restart are tried, in the optimised build every one. The restart's
// frames are dealt out over `KillParts` tests that run side by side: part p tries the frames p, p + KillParts, ...
// (in strides), and each part stops at its own first restart that finishes the purchase, so that together they try
// every frame up to the first that finishes it.
constexpr int KillParts = 4;

class StoreDriveKill : public ::testing::TestWithParam<int> {};

TEST_P(StoreDriveKill, AKillAtAnyFrameFromApprovalToFinishGrantsThePurchaseOnce) {
#ifdef STORE_SANITIZED
  constexpr int stride = 8;
#else
  constexpr int stride = 1;
#endif
  const int part = GetParam();
  const std::string name = "vantorel-store-kill-" + std::to_string(part);
  auto origin = FreshFolder(name + "-origin", R"({"outcome": "approve"})");
  int64_t before = 0;
  {
    StoreGame game(origin);
    START_OR_SKIP(game);
    before = game.Coins();
    game.Run("quit");
  }
  auto folder = std::filesystem::path(::testing::TempDir()) / name;
  auto copyOf = [&](const std::filesystem::path& from) {
    std::filesystem::remove_all(folder);
    std::filesystem::copy(from, folder, std::filesystem::copy_options::recursive);
  };
  auto approved = std::filesystem::path(::testing::TempDir()) / (name + "-approved");
  for (int first = 0; first <= 2; ++first) {
    SCOPED_TRACE(fmt::format("first run killed after {} frames", first));
    copyOf(origin);
    {
      StoreGame game(folder);
      START_OR_SKIP(game);
      ASSERT_TRUE(game.Run("buy " + std::string(Product))["started"].get<bool>());
      game.Frames(first);
      game.Kill();
    }
    bool pending = UnfinishedOnDisk(folder) > 0;
    // The store lets go of a purchase only once its coins are on disk.
    if (!pending) EXPECT_EQ(CoinsOnDisk(folder), before + ProductCoins);
    std::filesystem::remove_all(approved);
    std::filesystem::copy(folder, approved, std::filesystem::copy_options::recursive);
    // With the purchase still pending, the restart is killed at each of its frames until it has finished it.
    for (int second = part * stride; pending; second += KillParts * stride) {
      SCOPED_TRACE(fmt::format("restart killed after {} frames", second));
      ASSERT_LT(second, 600) << "the restart never finished the purchase";
      copyOf(approved);
      {
        StoreGame game(folder);
        ASSERT_TRUE(game.made);
        game.Frames(second);
        game.Kill();
      }
      pending = UnfinishedOnDisk(folder) > 0;
      if (!pending) EXPECT_EQ(CoinsOnDisk(folder), before + ProductCoins);
      StoreGame game(folder);
      START_OR_SKIP(game);
      game.Run("wait 0.3");
      EXPECT_EQ(game.Coins(), before + ProductCoins);
      EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
      game.Run("quit");
    }
    StoreGame game(folder);
    START_OR_SKIP(game);
    game.Run("wait 0.3");
    EXPECT_EQ(game.Coins(), before + ProductCoins);
    EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(StoreDrive, StoreDriveKill, ::testing::Range(0, KillParts));

TEST(StoreDrive, APurchaseGrantedBeforeAKillIsFinishedWithoutASecondGrant) {
  auto folder = FreshFolder("vantorel-store-granted", R"({"outcome": "approve"})");
  int64_t granted = 0;
  {
    StoreGame game(folder);
    START_OR_SKIP(game);
    game.Buy();
    game.Run("wait 0.3");
    granted = game.Coins();
    game.Kill();
  }
  // As if the kill fell after the grant was saved and before the store heard of the finish: the store still holds
  // the purchase and the record names it.
  auto recordFile = folder / "Save" / "PlayerBasicInfoData.qzx";
  json record = json::parse(ReadAll(recordFile));
  ASSERT_FALSE(record.contains("32")) << "the key is written only while a purchase waits to be finished";
  record["32"] = "sandbox-1";
  std::ofstream(recordFile) << record.dump();
  json state = json::parse(ReadAll(folder / "store.json"));
  state["unfinished"] = json::array({{{"transaction", "sandbox-1"}, {"product", Product}, {"price", 0.99}}});
  std::ofstream(folder / "store.json") << state.dump();

  StoreGame game(folder);
  START_OR_SKIP(game);
  game.Run("wait 0.3");
  EXPECT_EQ(game.Coins(), granted);
  EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
  EXPECT_FALSE(json::parse(ReadAll(recordFile)).contains("32")) << "the finished transaction is still named";
}

TEST(StoreDrive, RestoreFromTheSettingsGivesBackRemoveAdsOnlyForARemoveAdsReceipt) {
  auto folder = FreshFolder("vantorel-store-restore", R"({"outcome": "approve"})");
  // Taps the menu settings' restore button; answers the toasts it brought.
  auto restore = [](StoreGame& game) {
    EXPECT_TRUE(game.Run("open prefab_modal_menu_settings")["ok"].get<bool>());
    game.Run("wait 1");
    std::string id = game.Button("restore");
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(game.Run("tap " + id)["ok"].get<bool>());
    game.Run("wait 0.2");
    return game.Run("state")["toasts"].dump();
  };
  {
    StoreGame game(folder);
    START_OR_SKIP(game);
    game.Buy();
    game.Run("wait 0.3");
    // A coin pack's receipt gives nothing back.
    EXPECT_EQ(restore(game).find("Purchase Restored"), std::string::npos);
    EXPECT_FALSE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
    game.Run("quit");
  }
  {
    StoreGame game(folder);
    START_OR_SKIP(game);
    game.Buy("remove_ads_pack");
    game.Run("wait 0.3");
    EXPECT_TRUE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
    game.Kill();
  }
  auto recordFile = folder / "Save" / "PlayerBasicInfoData.qzx";
  json record = json::parse(ReadAll(recordFile));
  record["5"] = false;  // as on a new install that kept the store's receipts
  std::ofstream(recordFile) << record.dump();
  StoreGame game(folder);
  START_OR_SKIP(game);
  EXPECT_FALSE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
  std::string toasts = restore(game);
  EXPECT_NE(toasts.find("Purchase Restored"), std::string::npos) << toasts;
  EXPECT_TRUE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
}

}  // namespace
}  // namespace app

#undef STORE_SANITIZED
#undef START_OR_SKIP
