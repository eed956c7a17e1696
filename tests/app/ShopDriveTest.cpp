// The shop through the real game, its pointer and its sandbox store: every pack bought from the shop modal and from
// the menu's shop page grants exactly what the catalogue lists for it, once; a cancel grants nothing and leaves no
// wait screen; a second press while the store asks buys once; short of coins, the booster shops open the shop, and
// the in-level one sells the store's booster pack.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/scene/GameObject.h"
#include "monetisation/iap/IapControl.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {
namespace {

using data::ResourceType;
using nlohmann::json;

constexpr std::array<ResourceType, 4> counted{ResourceType::Coin, ResourceType::FreezerBooster,
                                              ResourceType::HammerBooster, ResourceType::BombBooster};

std::filesystem::path FreshFolder(const std::string& name, const std::string& store) {
  auto folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "services.json") << R"({"store": )" << store << "}";
  return folder;
}

struct ShopGame {
  explicit ShopGame(const std::filesystem::path& folder, std::optional<platform::DateTime> clock = std::nullopt,
                    int32_t startLevel = 5)
      : folder(folder),
        made(GameHost::Create({.dataFolder = folder, .headless = true, .clock = clock, .startLevel = startLevel})) {
    if (made) driver.emplace(*made.Value());
  }
  ~ShopGame() {
    if (driver) driver->EndOfInput();
  }
  bool Ready() { return made && Run("until level")["ok"].get<bool>(); }
  json Run(const std::string& command) { return json::parse(testing_support::DriverOf(driver).Execute(command)); }
  bool Ok(const std::string& command) { return Run(command)["ok"].get<bool>(); }

  // The id of the first button a finger could hit whose id ends with /suffix, or empty.
  std::string Button(std::string_view suffix) {
    const json state = Run("state");
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if (id.ends_with("/" + std::string(suffix))) return id;
    }
    return {};
  }
  // Scrolls the open shop list down until the button shows, by dragging on the cards' pictures.
  std::string ScrollTo(std::string_view suffix) {
    for (int drags = 0; drags < 30; ++drags) {
      if (std::string id = Button(suffix); !id.empty()) return id;
      Run("drag 90 600 90 480");
      Run("wait 1.5");
    }
    return Button(suffix);
  }
  // Scrolls back to the top of the list.
  void ScrollHome() {
    for (int drags = 0; drags < 12; ++drags) Run("drag 90 300 90 900");
    Run("wait 2");
  }

  // Gives the level up and waits for the menu.
  bool GoHome() {
    if (!Ok("tap " + Button("give_up")) || !Ok("until modal prefab_modal_warning_lose_a_life_give_up_level") ||
        !Ok("tap " + Button("give_up")) || !Ok("until menu"))
      return false;
    Run("wait 1");
    testing_support::CloseMenuPopups(testing_support::DriverOf(driver));  // the offers the menu pops up
    return true;
  }

  std::array<int64_t, counted.size()> Resources() const {
    std::array<int64_t, counted.size()> amounts{};
    for (size_t i = 0; i < counted.size(); ++i) amounts[i] = data::LocalDataManager::Instance().GetResource(counted[i]);
    return amounts;
  }
  bool Waiting() const {
    engine::GameObject* wait = ui::ScreenNavigator::Instance()._waitScreen.Get();
    return wait && wait->ActiveSelf();
  }

  std::filesystem::path folder;
  platform::Result<std::unique_ptr<GameHost>> made;
  std::optional<drive::GameDriver> driver;
};

#define START_OR_SKIP(game)                                                                               \
  if (!(game).made && (game).made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no GL"; \
  ASSERT_TRUE((game).Ready())

// What the catalogue says a product adds to each counted resource.
std::array<int64_t, counted.size()> Table(std::string_view product) {
  std::array<int64_t, counted.size()> amounts{};
  if (auto contents = data::Constant::GetProductResourcesData(product))
    for (const auto& entry : *contents)
      for (size_t i = 0; i < counted.size(); ++i)
        if (entry.resourceType == counted[i]) amounts[i] += entry.amount;
  return amounts;
}

std::vector<std::string> AnalyticsLines(const std::filesystem::path& folder, std::string_view event) {
  std::ifstream in(folder / "logs" / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.find(std::string(R"("event":")") + std::string(event) + "\"") != std::string::npos) lines.push_back(line);
  return lines;
}

// Buys product through the buy button of its card (named as the product unless given) and checks that exactly its
// table arrived, once.
void BuyAndCheck(ShopGame& game, std::string_view product, std::string_view card = {}) {
  SCOPED_TRACE(std::string(product));
  std::string buy = game.ScrollTo(std::string(card.empty() ? product : card) + "/buy");
  ASSERT_FALSE(buy.empty()) << "no card to buy " << product;
  auto before = game.Resources();
  ASSERT_TRUE(game.Ok("double " + buy + " 0.08"));  // a double tap buys once
  game.Run("wait 0.5");
  auto after = game.Resources();
  auto table = Table(product);
  for (size_t i = 0; i < counted.size(); ++i)
    EXPECT_EQ(after[i] - before[i], table[i]) << "resource " << int(counted[i]);
  EXPECT_FALSE(game.Waiting());
  EXPECT_FALSE(monetisation::IapControl::Current().IsPurchaseInProgress());
}

const std::array<std::string_view, 9> coinsAndBundles{
    data::Constant::PACK_COIN_BUNDLE_1, data::Constant::PACK_COIN_BUNDLE_2, data::Constant::PACK_COIN_BUNDLE_3,
    data::Constant::PACK_COIN_1,        data::Constant::PACK_COIN_2,        data::Constant::PACK_COIN_3,
    data::Constant::PACK_COIN_4,        data::Constant::PACK_COIN_5,        data::Constant::PACK_COIN_6,
};

TEST(ShopDrive, EveryPackFromTheModalAndThePageGrantsItsTableOnce) {
  ShopGame game(FreshFolder("vantorel-shop-every-pack", R"({"outcome": "approve"})"));
  START_OR_SKIP(game);
  ASSERT_TRUE(game.GoHome());

  // The modal, over the menu: the coin pill follows each purchase.
  ASSERT_TRUE(game.Ok("open prefab_modal_shop"));
  ASSERT_TRUE(game.Ok("until modal prefab_modal_shop"));
  for (std::string_view product : coinsAndBundles) {
    BuyAndCheck(game, product);
    json texts = game.Run("state")["texts"];
    std::string coins = std::to_string(game.Resources()[0]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), coins), texts.end()) << "the coin pill shows " << coins;
  }
  // The ad-removal bundle last: with ads gone both ad-removal cards leave the list at once.
  game.ScrollHome();
  BuyAndCheck(game, data::Constant::PACK_REMOVE_ADS_BUNDLE);
  EXPECT_TRUE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
  EXPECT_TRUE(game.Button(std::string(data::Constant::PACK_REMOVE_ADS_BUNDLE) + "/buy").empty());
  EXPECT_TRUE(game.Button(std::string(data::Constant::PACK_REMOVE_ADS) + "/buy").empty());
  ASSERT_TRUE(game.Ok("tap " + game.Button("close")));
  game.Run("wait 1");

  // Every purchase in the modal wrote its click and success records as the popup's.
  size_t clicks = 0, successes = 0;
  for (const std::string& line : AnalyticsLines(game.folder, "iap_track")) {
    json record = json::parse(line)["params"];
    if (record["action_name"] == "_click_button_iap") ++clicks;
    if (record["action_name"] == "_purchase_success") {
      ++successes;
      EXPECT_EQ(record["placement"], "_shop_popup");
      EXPECT_EQ(record["type_shop"], "_shop");
    }
  }
  EXPECT_EQ(successes, coinsAndBundles.size() + 1);
  EXPECT_EQ(clicks, successes) << "a double tap is one press";

  // The menu's shop page.
  ASSERT_TRUE(game.Ok("tap " + game.Button("tab_shop")));
  game.Run("wait 1.5");
  EXPECT_TRUE(game.Button(std::string(data::Constant::PACK_REMOVE_ADS) + "/buy").empty());
  for (std::string_view product : coinsAndBundles) BuyAndCheck(game, product);
  EXPECT_EQ(game.Run("state")["faults"], json::array());
}

TEST(ShopDrive, ACancelGrantsNothingAndASecondPressWhileTheStoreAsksBuysOnce) {
  ShopGame game(FreshFolder("vantorel-shop-cancel", R"({"outcome": "ask"})"));
  START_OR_SKIP(game);
  ASSERT_TRUE(game.Ok("open prefab_modal_shop"));
  ASSERT_TRUE(game.Ok("until modal prefab_modal_shop"));
  std::string buy = game.ScrollTo(std::string(data::Constant::PACK_REMOVE_ADS) + "/buy");
  ASSERT_FALSE(buy.empty());
  auto before = game.Resources();

  ASSERT_TRUE(game.Ok("tap " + buy));
  game.Run("wait 0.3");
  ASSERT_TRUE(game.Ok("tap " + game.Button("cancel")));
  game.Run("wait 0.3");
  json state = game.Run("state");
  EXPECT_EQ(game.Resources(), before);
  EXPECT_FALSE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
  EXPECT_FALSE(game.Waiting());
  EXPECT_NE(state["toasts"].dump().find("Failed to buy the purchase!"), std::string::npos) << state.dump();

  ASSERT_TRUE(game.Ok("tap " + buy));
  game.Run("wait 0.3");
  game.Run("tap " + buy);  // under the store's dialog: not hit, and not bought again
  game.Run("wait 0.3");
  ASSERT_TRUE(game.Ok("tap " + game.Button("approve")));
  game.Run("wait 0.5");
  EXPECT_TRUE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
  EXPECT_EQ(game.Resources(), before) << "the plain pack holds no resources";
  EXPECT_TRUE(game.Button("approve").empty()) << "the store asked a second time";
  EXPECT_TRUE(game.Button(std::string(data::Constant::PACK_REMOVE_ADS) + "/buy").empty());
  EXPECT_FALSE(game.Waiting());
}

TEST(ShopDrive, TheWeekendPinataCountsItsBuysDownAndLeavesTheShopWhenTheyAreUsedUp) {
  // A Saturday: the pinata is on sale until Monday.
  ShopGame game(FreshFolder("vantorel-shop-pinata", R"({"outcome": "approve"})"),
                platform::DateTime::Utc(2026, 3, 7, 12, 0, 0));
  START_OR_SKIP(game);
  ASSERT_TRUE(game.GoHome());
  ASSERT_TRUE(game.Ok("open prefab_modal_shop"));
  ASSERT_TRUE(game.Ok("until modal prefab_modal_shop"));
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  const int max = 3;
  for (int bought = 0; bought < max; ++bought) {
    SCOPED_TRACE(bought);
    json texts = game.Run("state")["texts"];
    auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has(std::to_string(max - bought) + "/" + std::to_string(max))) << texts.dump();
    EXPECT_TRUE(has(local.CurrentPinataId() == 1 ? "80%" : "40%")) << texts.dump();
    EXPECT_TRUE(has("1d 11h")) << "the countdown to Monday 00:00 UTC: " << texts.dump();
    BuyAndCheck(game, data::Constant::GetPinataPackId(local.CurrentPinataId()), "pinata_pack");
    EXPECT_EQ(local.PinataBoughtCount(), bought + 1);
  }
  EXPECT_TRUE(game.Button("pinata_pack/buy").empty()) << "the pinata stays after its last buy";
}

TEST(ShopDrive, TheDeluxePassEntryShowsOnceThePassIsOpenAndLeavesWhenBought) {
  // A player past the pass's unlock level starts at home.
  ShopGame game(FreshFolder("vantorel-shop-pass", R"({"outcome": "approve"})"), std::nullopt, 20);
  if (!game.made && game.made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no GL";
  ASSERT_TRUE(game.made && game.Ok("until menu"));
  testing_support::CloseMenuPopups(testing_support::DriverOf(game.driver));  // the pass's own start popup among them
  ASSERT_TRUE(game.Ok("open prefab_modal_shop"));
  ASSERT_TRUE(game.Ok("until modal prefab_modal_shop"));
  std::string buy = game.ScrollTo("deluxe_pass/buy");
  ASSERT_FALSE(buy.empty()) << game.Run("state").dump();
  EXPECT_TRUE(game.Button("deluxe_pass_halloween/buy").empty()) << "only the running pass's entry shows";
  // The entry opens the deluxe popup, where the pass is bought; a thank-you follows.
  ASSERT_TRUE(game.Ok("tap " + buy));
  ASSERT_TRUE(game.Ok("until modal prefab_modal_deluxe_pass 5"));
  ASSERT_TRUE(game.Ok("tap " + game.Button("prefab_modal_deluxe_pass/Dialog/Panel/buy")));
  ASSERT_TRUE(game.Ok("until modal prefab_modal_bought_bp 5"));
  EXPECT_TRUE(data::LocalDataManager::Instance().HasDeluxe());
  ASSERT_TRUE(game.Ok("tap " + game.Button("prefab_modal_bought_bp/Dialog/Panel/ok")));
  game.Run("wait 1");
  EXPECT_TRUE(game.Button("deluxe_pass/buy").empty());
  EXPECT_FALSE(game.Waiting());
}

TEST(ShopDrive, ShortOfCoinsTheBoosterShopsOpenTheShopAndItsCloseIsLoggedWithItsDuration) {
  ShopGame game(FreshFolder("vantorel-shop-short", R"({"outcome": "approve"})"));
  START_OR_SKIP(game);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.RemoveResource(ResourceType::Coin, local.GetResource(ResourceType::Coin),
                       data::ResourceSpendSourceType::BuyBooster, true, false);
  // The in-level booster shop pauses the level; the pre-level one opens from the menu.
  for (std::string_view key : {data::Constant::MODAL_BOOSTER_FREEZER, data::Constant::MODAL_PRE_BOOSTER_TIMER}) {
    SCOPED_TRACE(std::string(key));
    if (key == data::Constant::MODAL_PRE_BOOSTER_TIMER) ASSERT_TRUE(game.GoHome());
    ASSERT_TRUE(game.Ok("open " + std::string(key)));
    ASSERT_TRUE(game.Ok("until modal " + std::string(key)));
    if (key == data::Constant::MODAL_BOOSTER_FREEZER) {
      // The store's booster pack beside it: its three boosters, a word of thanks, and the shop stays open.
      auto before = game.Resources();
      ASSERT_TRUE(game.Ok("tap " + game.Button("booster_pack_1/buy_pack")));
      game.Run("wait 0.5");
      auto after = game.Resources(), table = Table(data::Constant::PACK_BOOSTER_1);
      for (size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(after[i] - before[i], table[i]);
      json state = game.Run("state");
      EXPECT_NE(state["toasts"].dump().find("Purchase Success!"), std::string::npos) << state.dump();
      ASSERT_FALSE(state["modals"].empty());
      EXPECT_EQ(state["modals"].back(), key);
    }
    ASSERT_TRUE(game.Ok("tap " + game.Button("buy")));
    ASSERT_TRUE(game.Ok("until modal prefab_modal_shop 5"));
    game.Run("wait 12.5");
    ASSERT_TRUE(game.Ok("tap " + game.Button("close")));
    game.Run("wait 1");
    json state = game.Run("state");
    ASSERT_FALSE(state["modals"].empty());
    EXPECT_EQ(state["modals"].back(), key) << "closing the shop returns to the booster shop";
    EXPECT_EQ(state["faults"], json::array());
    ASSERT_TRUE(game.Ok("tap " + game.Button("close")));
    game.Run("wait 1");
  }
  std::vector<float> durations;
  for (const std::string& line : AnalyticsLines(game.folder, "iap_track")) {
    json record = json::parse(line)["params"];
    if (record["action_name"] == "_end" && record["placement"] == "_shop_popup")
      durations.push_back(std::stof(record["duration"].get<std::string>()));
  }
  ASSERT_EQ(durations.size(), 2u);
  // The 12.5 seconds open, the tap on close and the exit transition before the clean-up.
  for (float duration : durations) {
    EXPECT_GE(duration, 12.5f);
    EXPECT_LT(duration, 13.5f);
  }
}

}  // namespace
}  // namespace app

#undef START_OR_SKIP
