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
#include "support/ReachLevel.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

struct Drive {
  explicit Drive(const HostOptions& options) : made(GameHost::Create(options)) {
    if (made) driver.emplace(*made.Value());
  }
  ~Drive() {
    if (driver) driver->EndOfInput();
  }
  json Run(const std::string& command) { return json::parse(driver->Execute(command)); }
  std::string ButtonOf(std::string_view modal, std::string_view name) {
    const json state = Run("state");
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if (id.find(std::string(modal)) != std::string::npos && id.ends_with("/" + std::string(name))) return id;
    }
    return {};
  }
  bool Tap(std::string_view modal, std::string_view name) {
    std::string id = ButtonOf(modal, name);
    return !id.empty() && Run("tap " + id)["ok"].get<bool>();
  }
  static bool HasText(const json& state, std::string_view text) {
    return std::any_of(state["texts"].begin(), state["texts"].end(),
                       [&](const json& t) { return t.get<std::string>() == text; });
  }

  platform::Result<std::unique_ptr<GameHost>> made;
  std::optional<drive::GameDriver> driver;
};

std::filesystem::path FreshFolder(const char* name) {
  auto folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(SettingsDrive, TypedGiftCodeIsRedeemedOnceAgainstTheClaimService) {
  httplib::Server server;
  std::mutex mutex;
  std::vector<std::string> bodies;
  server.Post("/claim", [&](const httplib::Request& request, httplib::Response& response) {
    {
      const std::lock_guard lock(mutex);
      bodies.push_back(request.body);
    }
    response.set_content(R"({"code":200,"data":{"resources":[{"resource_type":0,"resource_amount":777}]}})",
                         "application/json");
  });
  server.set_keep_alive_max_count(1);
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  struct Stop {
    httplib::Server& server;
    std::thread& thread;
    ~Stop() {
      server.stop();
      thread.join();
    }
  } stop{server, thread};

  auto folder = FreshFolder("vantorel-settings-giftcode");
  std::ofstream(folder / "services.json")
      << json{{"gift_code", {{"endpoint", fmt::format("http://127.0.0.1:{}/claim", port)}}}}.dump();
  Drive game({.dataFolder = folder, .headless = true, .startLevel = 16});
  if (!game.made && game.made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
  testing_support::CloseMenuPopups(*game.driver);  // the offers the menu popped up
  ASSERT_TRUE(game.Tap("", "settings"));
  ASSERT_TRUE(game.Run("until modal prefab_modal_menu_settings 5")["ok"].get<bool>());
  ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "giftcode"));
  ASSERT_TRUE(game.Run("until modal prefab_modal_giftcode 5")["ok"].get<bool>());

  // A tap on the field, then the driver's typing.
  std::vector<engine::InputField*> fields;
  game.made.Value()->runtime().world().FindObjectsOfType(fields);
  ASSERT_EQ(fields.size(), 1u);
  engine::Vec2 centre = fields[0]->gameObject().GetOrAdd<engine::RectTransform>().ScreenRect().Center();
  ASSERT_TRUE(game.Run(fmt::format("tap {} {}", int(centre.x), int(centre.y)))["ok"].get<bool>());
  ASSERT_TRUE(game.Run("type SUMMER-26")["ok"].get<bool>());
  game.Run("wait 0.1");
  EXPECT_EQ(fields[0]->Text(), "SUMMER-26");

  int64_t coins = data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin);
  std::string redeem = game.ButtonOf("prefab_modal_giftcode", "redeem");
  ASSERT_FALSE(redeem.empty());
  game.Run("tap " + redeem);
  game.Run("tap " + redeem);
  bool claimed = false;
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
  EXPECT_EQ(json::parse(bodies[0]), (json{{"code_id", "SUMMER-26"}}));
}

TEST(SettingsDrive, SwitchesSurviveARestart) {
  auto folder = FreshFolder("vantorel-settings-restart");
  {
    Drive game({.dataFolder = folder, .headless = true, .startLevel = 16});
    if (!game.made && game.made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless GL";
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
    testing_support::CloseMenuPopups(*game.driver);  // the offers the menu popped up
    ASSERT_TRUE(game.Tap("", "settings"));
    ASSERT_TRUE(game.Run("until modal prefab_modal_menu_settings 5")["ok"].get<bool>());
    ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "music"));
    ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "sound"));
    EXPECT_FALSE(presentation::AudioController::Instance().IsMusicOn());
    ASSERT_TRUE(game.Tap("prefab_modal_menu_settings", "close"));
    game.Run("wait 0.5");
    EXPECT_TRUE(game.Run("state")["modals"].empty());
  }
  Drive again({.dataFolder = folder, .headless = true});
  ASSERT_TRUE(again.made) << again.made.Message();
  ASSERT_TRUE(again.Run("until menu 60")["ok"].get<bool>());
  EXPECT_FALSE(data::LocalDataManager::Instance().IsMusicEnabled());
  EXPECT_FALSE(data::LocalDataManager::Instance().IsSFXEnabled());
  EXPECT_FALSE(presentation::AudioController::Instance().IsMusicOn());
  EXPECT_FALSE(presentation::AudioController::Instance().IsSoundEffectOn());
}

}  // namespace
}  // namespace app
