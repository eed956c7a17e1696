// The menu through the real game and the real pointer: giving a level up leads home, the tabs, a swipe and the
// header's buy-coins button move between the pages, and only the page in view can be tapped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "core/ui/InputBlocker.h"
#include "engine/render/Camera.h"
#include "flow/CameraManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "support/DrivenGame.h"

namespace app {
namespace {

using nlohmann::json;

using testing_support::FreshDataFolder;

// The id of the first listed button whose id ends with /name, or empty.
std::string Button(const json& state, std::string_view name) {
  for (const auto& button : state["buttons"]) {
    std::string id = button["id"];
    if (id.ends_with("/" + std::string(name))) return id;
  }
  return {};
}

TEST(MenuDrive, TabsSwipesAndBuyCoinsMoveBetweenThePages) {
  auto host =
      GameHost::Create({.dataFolder = FreshDataFolder("vantorel-menu-drive"), .headless = true, .startLevel = 5});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
  ASSERT_TRUE(run("until level")["ok"].get<bool>());
  json state = run("state");
  ASSERT_TRUE(run("tap " + Button(state, "give_up"))["ok"].get<bool>());
  ASSERT_TRUE(run("until modal prefab_modal_warning_lose_a_life_give_up_level")["ok"].get<bool>());  // it asks first
  ASSERT_TRUE(run("tap " + Button(run("state"), "give_up"))["ok"].get<bool>());
  ASSERT_TRUE(run("until menu")["ok"].get<bool>());
  run("wait 1");

  // Home: the play button, and none of the shop's.
  state = run("state");
  EXPECT_FALSE(Button(state, "play").empty()) << state.dump();
  EXPECT_TRUE(Button(state, "buy").empty());

  run("tap " + Button(state, "tab_shop"));
  run("wait 1.5");
  state = run("state");
  EXPECT_FALSE(Button(state, "buy").empty()) << state.dump();
  EXPECT_TRUE(Button(state, "play").empty());

  // A quick swipe from right to left brings the next page, home.
  run("drag 420 500 120 500");
  run("wait 1.5");
  state = run("state");
  EXPECT_FALSE(Button(state, "play").empty()) << state.dump();

  run("tap " + Button(state, "buy_coins"));
  run("wait 1.5");
  state = run("state");
  EXPECT_FALSE(Button(state, "buy").empty()) << state.dump();
  EXPECT_EQ(state["faults"], json::array()) << state.dump();
  driver.EndOfInput();
}

// A returning player's menu builds its level's board behind it once it is up (a monkey pressed Play at that
// moment): pressed before the board is done, the level waits for it, and in every frame from the press on, every
// box rests on cells the board holds, or the board is still being built. The board camera holds its picture while
// the level is put together and draws again once it has started.
TEST(MenuDrive, PlayPressedWhileTheMenusBoardIsBuiltWaitsForIt) {
  auto host = GameHost::Create(
      {.dataFolder = FreshDataFolder("vantorel-menu-play-at-once"), .headless = true, .startLevel = 284});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
  auto building = [] {
    flow::GridManager* grids = flow::GameDirector::Exists() ? flow::GameDirector::GetGridManager() : nullptr;
    return grids && grids->IsBuildingGrid();
  };
  for (int frame = 0; frame < 600 && !building(); ++frame) run("wait 0.0334");
  ASSERT_TRUE(building());
  flow::GameDirector::Instance().LoadLevelAndSwitchContext();  // what Play does
  auto held = [] {
    flow::CameraManager* cameras = flow::GameDirector::GetCameraManager();
    engine::Camera* camera = cameras ? cameras->camera() : nullptr;
    return camera && camera->HoldsPicture();
  };
  // Ten seconds from the press: the level is in and has started by then.
  bool playing = false, wasHeld = false;
  for (int frame = 0; frame < 300; ++frame) {
    wasHeld = wasHeld || held();
    std::vector<std::string> broken = host.Value()->BrokenInvariants(false);
    ASSERT_TRUE(broken.empty()) << "frame " << frame << ": " << broken.front();
    json state = run("state");
    playing = state["context"] == "level" && state["board"].is_object() && !state["board"]["starting"].get<bool>() &&
              !state["blocked"].get<bool>();
    run("wait 0.0334");
  }
  EXPECT_TRUE(playing);
  EXPECT_FALSE(building());
  EXPECT_TRUE(wasHeld);
  EXPECT_FALSE(held());
}

// While the game holds the screen's input blocker up (a bomb going off, a stage loading, rewards flying), the
// state says so and a tap on the level's settings button reaches nothing; once it is down, the same tap opens them.
TEST(MenuDrive, TheScreensInputBlockerSwallowsTapsWhileItIsUp) {
  testing_support::DrivenGame game(
      {.dataFolder = FreshDataFolder("vantorel-menu-blocker"), .headless = true, .startLevel = 5});
  if (game.NoGl()) GTEST_SKIP() << "no headless OpenGL ES here";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(game.Run("until level")["ok"].get<bool>());
  json state =
      game.AwaitState([](const json& s) { return !Button(s, "settings").empty() && s["modals"].empty(); }, 5, 0.25);
  std::string settings = Button(state, "settings");
  ASSERT_FALSE(settings.empty()) << state.dump();
  auto open = [&] { return game.IsOpen(game.Run("state"), "prefab_modal_settings"); };

  core::ScreenInteractionBlocker::Instance().Block();
  EXPECT_TRUE(game.Run("state")["blocked"].get<bool>());
  EXPECT_FALSE(game.Run("until level 0.2")["ok"].get<bool>());
  game.Run("tap " + settings);
  game.Run("wait 0.5");
  EXPECT_FALSE(open());

  core::ScreenInteractionBlocker::Instance().Unblock();
  EXPECT_FALSE(game.Run("state")["blocked"].get<bool>());
  ASSERT_TRUE(game.Run("tap " + settings)["ok"].get<bool>());
  game.Run("wait 0.5");
  EXPECT_TRUE(open());
}

}  // namespace
}  // namespace app
