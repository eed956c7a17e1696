// Purchases through the real game and its sandbox store: each outcome of the store and of its dialog, a second
// press, and a game killed between the store's approval and the finish of the purchase.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "levelui/ResultModals.h"
#include "monetisation/iap/IapControl.h"

namespace app {
namespace {

using nlohmann::json;

constexpr std::string_view Product = "coin_pack_1";
constexpr int64_t ProductCoins = 1500;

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

struct Game {
  explicit Game(const std::filesystem::path& folder)
      : made(GameHost::Create({.dataFolder = folder, .headless = true, .startLevel = 5})) {
    if (made) driver.emplace(*made.Value());
  }
  ~Game() {
    if (driver) driver->EndOfInput();
  }
  bool Ready() { return made && Run("until level")["ok"].get<bool>(); }
  json Run(const std::string& command) { return json::parse(driver->Execute(command)); }
  // The way the lose modal's offer buys: onBought counts the grants the caller is told of.
  void Buy(std::string_view product = Product) {
    levelui::LoseModalServices::Current().purchase(product, [this] { ++bought; });
  }
  int64_t Coins() { return data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin); }
  std::string DialogButton(std::string_view name) {
    const json state = Run("state");
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if (id.ends_with("/" + std::string(name))) return id;
    }
    return {};
  }
  // Kills the game with no quit step, as a crash or the system would.
  void Kill() {
    Run("kill");
    driver.reset();
    made = platform::Error{"killed"};
  }

  platform::Result<std::unique_ptr<GameHost>> made;
  std::optional<drive::GameDriver> driver;
  int bought = 0;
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
      {"dialog-declined", R"({"outcome": "ask"})", "fail_PaymentDeclined", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto folder = FreshFolder(std::string("vantorel-store-") + c.name, c.store);
    Game game(folder);
    START_OR_SKIP(game);
    int64_t before = game.Coins();
    game.Buy();
    game.Run("wait 0.2");
    if (c.dialogButton) {
      json state = game.Run("state");
      EXPECT_NE(state.dump().find("No money is charged"), std::string::npos);
      std::string id = game.DialogButton(c.dialogButton);
      ASSERT_FALSE(id.empty());
      ASSERT_TRUE(game.Run("tap " + id)["ok"].get<bool>());
      game.Run("wait 0.2");
      EXPECT_TRUE(game.DialogButton("approve").empty()) << "the dialog stays after its answer";
    } else {
      EXPECT_TRUE(game.DialogButton("approve").empty());
    }
    EXPECT_EQ(game.Coins(), before + (c.granted ? ProductCoins : 0));
    EXPECT_EQ(game.bought, c.granted ? 1 : 0);
    auto& control = monetisation::IapControl::Current();
    EXPECT_FALSE(control.IsPurchaseInProgress()) << "a failed purchase leaves the next one blocked";
    if (std::filesystem::exists(folder / "store.json")) EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
    std::string log = ReadAll(folder / "logs" / "store.jsonl");
    // A store that never became ready is not asked: the button only says so.
    bool asked = log.find(R"("call":"purchase")") != std::string::npos;
    EXPECT_EQ(asked, std::string_view(c.name) != "unready") << log;
  }
}

TEST(StoreDrive, ASecondPressWhileTheFirstRunsGrantsOnce) {
  auto folder = FreshFolder("vantorel-store-twice", R"({"outcome": "approve"})");
  Game game(folder);
  START_OR_SKIP(game);
  int64_t before = game.Coins();
  game.Buy();
  game.Buy();
  game.Run("wait 0.3");
  EXPECT_EQ(game.Coins(), before + ProductCoins);
  EXPECT_EQ(game.bought, 1);
  game.Buy();  // once the first is done, the product can be bought again
  game.Run("wait 0.3");
  EXPECT_EQ(game.Coins(), before + 2 * ProductCoins);
}

TEST(StoreDrive, AGameKilledBeforeTheFinishGrantsThePurchaseOnceAfterARestart) {
  auto folder = FreshFolder("vantorel-store-killed", R"({"outcome": "approve"})");
  int64_t before = 0;
  {
    Game game(folder);
    START_OR_SKIP(game);
    before = game.Coins();
    game.Buy();  // approved and on the store's disk, not yet reported to the game
    game.Kill();
  }
  ASSERT_EQ(UnfinishedOnDisk(folder), 1u);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Game game(folder);
    START_OR_SKIP(game);
    game.Run("wait 0.3");
    EXPECT_EQ(game.Coins(), before + ProductCoins);
    EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
    game.Kill();
  }
}

TEST(StoreDrive, APurchaseGrantedBeforeAKillIsFinishedWithoutASecondGrant) {
  auto folder = FreshFolder("vantorel-store-granted", R"({"outcome": "approve"})");
  int64_t granted = 0;
  {
    Game game(folder);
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

  Game game(folder);
  START_OR_SKIP(game);
  game.Run("wait 0.3");
  EXPECT_EQ(game.Coins(), granted);
  EXPECT_EQ(UnfinishedOnDisk(folder), 0u);
  game.Run("wait 1");  // a save step
  EXPECT_FALSE(json::parse(ReadAll(recordFile)).contains("32"));
}

TEST(StoreDrive, RestoreGivesBackRemoveAdsOnlyForARemoveAdsReceipt) {
  auto folder = FreshFolder("vantorel-store-restore", R"({"outcome": "approve"})");
  {
    Game game(folder);
    START_OR_SKIP(game);
    game.Buy();
    game.Run("wait 0.3");
    monetisation::IapControl::Current().RestorePurchases();  // a coin pack's receipt gives nothing back
    EXPECT_FALSE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
    game.Buy("remove_ads_pack");
    game.Run("wait 0.3");
    EXPECT_TRUE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
    game.Kill();
  }
  auto recordFile = folder / "Save" / "PlayerBasicInfoData.qzx";
  json record = json::parse(ReadAll(recordFile));
  record["5"] = false;  // as on a new install that kept the store's receipts
  std::ofstream(recordFile) << record.dump();
  Game game(folder);
  START_OR_SKIP(game);
  EXPECT_FALSE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
  monetisation::IapControl::Current().RestorePurchases();
  EXPECT_TRUE(data::LocalDataManager::Instance().HasBoughtRemoveAds());
}

}  // namespace
}  // namespace app
