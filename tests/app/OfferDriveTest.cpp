// The offers through the real game: each opened from its menu button and from the menu's popups, bought through
// the sandbox store with exactly its contents and its extra effect, or closed without buying; the countdown
// buttons going when their offer ends; the piggy bank filling with wins and its bar for a bank that holds nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "monetisation/offers/OfferPackModals.h"
#include "support/ReachLevel.h"
#include "ui/menu/MenuOfferButtons.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {
namespace {

using data::ResourceType;
using nlohmann::json;

constexpr std::string_view Starter = "prefab_modal_starter_pack";
constexpr std::string_view Limited = "prefab_modal_limited_pack";
constexpr std::string_view Halloween = "prefab_modal_halloween_pack";
constexpr std::string_view Piggy = "prefab_modal_piggy_bank";
constexpr std::string_view NoTimer = "prefab_modal_no_timer_iap";
constexpr std::string_view Pinata = "prefab_modal_pinata_pack";
constexpr std::string_view RemoveAds = "prefab_modal_remove_ads";
constexpr std::string_view FailToast = "Failed to buy the purchase!";

// 2026-10-15 is a Thursday inside the Halloween sale; 2026-03-07 a Saturday, when the pinatas are on.
const platform::DateTime InHalloween = platform::DateTime::ParseIso8601("2026-10-15T12:00:00Z").Value();
const platform::DateTime OnSaturday = platform::DateTime::ParseIso8601("2026-03-07T12:00:00Z").Value();

data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }

struct Owned {
  int64_t coins = 0, freezers = 0, hammers = 0, bombs = 0;
  static Owned Now() {
    return {Local().GetResource(ResourceType::Coin), Local().GetResource(ResourceType::FreezerBooster),
            Local().GetResource(ResourceType::HammerBooster), Local().GetResource(ResourceType::BombBooster)};
  }
  Owned operator-(const Owned& o) const {
    return {coins - o.coins, freezers - o.freezers, hammers - o.hammers, bombs - o.bombs};
  }
  bool operator==(const Owned&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Owned& o) {
  return out << o.coins << " coins, " << o.freezers << "/" << o.hammers << "/" << o.bombs << " boosters";
}

struct Game {
  Game(const std::string& name, int level, const std::string& services,
       std::optional<platform::DateTime> clock = std::nullopt) {
    folder = std::filesystem::path(::testing::TempDir()) / ("vantorel-offers-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "services.json") << services;
    made = GameHost::Create({.dataFolder = folder, .headless = true, .clock = clock, .startLevel = level});
    if (made) driver.emplace(*made.Value());
  }
  ~Game() {
    if (driver) driver->EndOfInput();
  }
  json Run(const std::string& command) { return json::parse(driver->Execute(command)); }
  // On the menu with the start's popups left open, as a player sees them.
  bool AtMenu() { return made && Run("until menu")["ok"].get<bool>() && Run("wait 2")["ok"].get<bool>(); }
  std::vector<std::string> Modals() { return Run("state")["modals"].get<std::vector<std::string>>(); }
  bool Showing(std::string_view key) {
    auto modals = Modals();
    return std::find(modals.begin(), modals.end(), key) != modals.end();
  }
  // The id of the first button a finger could hit whose id holds part, or empty.
  std::string Button(std::string_view part) {
    for (const auto& button : Run("state")["buttons"]) {
      std::string id = button["id"];
      if (id.find(part) != std::string::npos) return id;
    }
    return {};
  }
  bool Tap(std::string_view part) {
    std::string id = Button(part);
    if (id.empty()) return false;
    return Run("tap " + id)["ok"].get<bool>() && Run("wait 1")["ok"].get<bool>();
  }
  // Closes the popups the menu queued, by their own buttons, and tells which opened, in order.
  std::vector<std::string> ClosePopups() {
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
      auto modals = Modals();
      if (modals.empty()) break;
      seen.push_back(modals.back());
      if (!Tap(modals.back() + "/") || !Tap("close")) Tap("no_thanks");
      Run("wait 1");
    }
    return seen;
  }
  std::vector<std::string> Toasts() { return Run("state")["toasts"].get<std::vector<std::string>>(); }
  std::vector<std::string> Texts() { return Run("state")["texts"].get<std::vector<std::string>>(); }
  bool HasText(std::string_view text) {
    auto texts = Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::filesystem::path folder;
  platform::Result<std::unique_ptr<GameHost>> made = platform::Error{"not made"};
  std::optional<drive::GameDriver> driver;
};

#define START_OR_SKIP(game)                                                                               \
  if (!(game).made && (game).made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no GL"; \
  ASSERT_TRUE((game).AtMenu())

std::string Services(const std::string& store, const std::string& remote = "{}") {
  return R"({"store": )" + store + R"(, "ads": {"outcome": "watch"}, "backend": {"remote_config": )" + remote + "}}";
}
const std::string Approve = Services(R"({"outcome": "approve"})");

}  // namespace
}  // namespace app
