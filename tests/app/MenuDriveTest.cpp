// The menu through the real game and the real pointer: giving a level up leads home, the tabs, a swipe and the
// header's buy-coins button move between the pages, and only the page in view can be tapped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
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

}  // namespace
}  // namespace app
