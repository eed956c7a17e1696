// The settings and gift-code modals played through the real game, with a claim service on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "presentation/audio/AudioController.h"
#include "support/DrivenGame.h"
#include "support/LoopbackServer.h"
#include "support/ReachLevel.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using SettingsDrive = testing_support::DrivenGame;
using testing_support::FreshDataFolder;

// The settings opened by the menu's button, once the menu is up.
bool OpenSettings(SettingsDrive& game) {
  // Each step needs the one before it. The first failure returns false, so a caller's ASSERT_TRUE
  // stops there and taps nothing on a screen that isn't up. The popups must go before the tap
  // because they lie over the menu that holds the button.
  if (!game.Run("until menu 60")["ok"].get<bool>()) return false;
  testing_support::CloseMenuPopups(game.Driver());  // the offers the menu popped up
  return game.Tap("", "settings") && game.Run("until modal prefab_modal_menu_settings 5")["ok"].get<bool>();
}

TEST(SettingsDrive, TypedGiftCodeIsRedeemedOnceAgainstTheClaimService) {
  // The handler runs on the server's own threads while the test body runs on this one, so both
  // sides take this mutex whenever they touch bodies.
  std::mutex mutex;
  std::vector<std::string> bodies;
  testing_support::LoopbackServer server;  // after what its handler uses, so it stops first
  server.routes.Post("/claim", [&](const httplib::Request& request, httplib::Response& response) {
    {
      const std::lock_guard lock(mutex);
      bodies.push_back(request.body);
    }
    response.set_content(R"({"code":200,"data":{"resources":[{"resource_type":0,"resource_amount":777}]}})",
                         "application/json");
  });
  server.Start(true);

  // The game learns the claim address from its configuration, so the folder holding it has to be
  // written before the game is made.
  auto folder =
      FreshDataFolder("vantorel-settings-giftcode", json{{"gift_code", {{"endpoint", server.Url("/claim")}}}}.dump());
  SettingsDrive game({.dataFolder = folder, .headless = true, .startLevel = 16});
  // Checked before the assertion on made, so that a machine without GL skips the test and doesn't
  // fail it.
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(OpenSettings(game));
  ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "giftcode"));
  ASSERT_TRUE(game.Run("until modal prefab_modal_giftcode 5")["ok"].get<bool>());

  // A tap on the field, then the driver's typing.
  std::vector<engine::InputField*> fields;
  game.made.Value()->runtime().world().FindObjectsOfType(fields);
  // Exactly one field may exist, because fields[0] is what gets tapped and read back below. With
  // two, the typing could land in the other one.
  ASSERT_EQ(fields.size(), 1u);
  engine::Vec2 centre = fields[0]->gameObject().GetOrAdd<engine::RectTransform>().ScreenRect().Center();
  ASSERT_TRUE(game.Run(fmt::format("tap {} {}", int(centre.x), int(centre.y)))["ok"].get<bool>());
  ASSERT_TRUE(game.Run("type SUMMER-26")["ok"].get<bool>());
  game.Run("wait 0.1");
  EXPECT_EQ(fields[0]->Text(), "SUMMER-26");

  // Read before redeeming, so the check further down compares a difference and holds whatever
  // amount the player starts with.
  int64_t coins = data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin);
  // The id is looked up once and used for both taps. Neither tap's answer is checked, since the
  // second may find the button already unavailable. What counts is that one request and one grant
  // of 777 come out of the two presses.
  std::string redeem = game.ButtonOf(game.Run("state"), "prefab_modal_giftcode", "redeem");
  ASSERT_FALSE(redeem.empty());
  game.Run("tap " + redeem);
  game.Run("tap " + redeem);
  bool claimed = false;
  // The reply crosses a real socket while the game moves on through its wait commands, so each
  // round spends both kinds of time: 2 ms asleep and 0.016 in the game. All 400 rounds give at
  // least 0.8 s of real time and 6.4 s of game time. The toasts are read in every round, as one
  // could be gone by a later look.
  for (int i = 0; i < 400 && !claimed; ++i) {
    std::this_thread::sleep_for(2ms);
    game.Run("wait 0.016");
    json state = game.Run("state");
    for (const auto& toast : state["toasts"]) claimed = claimed || toast == "Gift claimed successfully!";
  }
  EXPECT_TRUE(claimed);
  EXPECT_EQ(data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin) - coins, 777);
  const std::lock_guard lock(mutex);
  ASSERT_EQ(bodies.size(), 1u);
  // Compared as parsed JSON, so spacing in the body doesn't matter, but an extra field would fail.
  EXPECT_EQ(json::parse(bodies[0]), (json{{"code_id", "SUMMER-26"}}));
}

TEST(SettingsDrive, SwitchesSurviveARestart) {
  auto folder = FreshDataFolder("vantorel-settings-restart");
  {
    // The inner scope destroys the first game before the second one opens the same folder. Only
    // what was saved there can carry the switches over.
    SettingsDrive game({.dataFolder = folder, .headless = true, .startLevel = 16});
    if (game.NoGl()) GTEST_SKIP() << "no headless GL";
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(OpenSettings(game));
    ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "music"));
    ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "sound"));
    EXPECT_FALSE(presentation::AudioController::Instance().IsMusicOn());
    ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "close"));
    // Gives the closing modal time to leave before the list is expected to be empty.
    game.Run("wait 0.5");
    EXPECT_TRUE(game.Run("state")["modals"].empty());
  }
  SettingsDrive again({.dataFolder = folder, .headless = true});
  ASSERT_TRUE(again.made) << again.made.Message();
  ASSERT_TRUE(again.Run("until menu 60")["ok"].get<bool>());
  // The stored settings and the audio controller are checked separately: a switch could be saved
  // correctly and still not be applied at start-up.
  EXPECT_FALSE(data::LocalDataManager::Instance().IsMusicEnabled());
  EXPECT_FALSE(data::LocalDataManager::Instance().IsSFXEnabled());
  EXPECT_FALSE(presentation::AudioController::Instance().IsMusicOn());
  EXPECT_FALSE(presentation::AudioController::Instance().IsSoundEffectOn());
}

}  // namespace
}  // namespace app
