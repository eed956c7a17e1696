// The booster bar through the real game, driven by taps: each booster unlocks at its level with its introduction, is
// used, and when none is left is bought with coins; the bar's order and lock; and the booster offer of a level.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/BoosterModal.h"
#include "levelui/GameScreen.h"
#include "support/DrivenGame.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {
namespace {

using data::BoosterType;
using data::ResourceType;
using nlohmann::json;

using testing_support::FreshDataFolder;

data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }
int64_t Owned(ResourceType type) { return Local().GetResource(type); }
void SetCoins(int64_t coins) {
  int64_t now = Owned(ResourceType::Coin);
  if (now > 0) Local().RemoveResource(ResourceType::Coin, now, data::ResourceSpendSourceType::BuyBooster, true, false);
  if (coins > 0) Local().AddResource(ResourceType::Coin, coins, data::ResourceEarnSourceType::Cheat, true, false);
}

// A new save at a level, played through the driver.
struct BoosterBarDrive {
  BoosterBarDrive(const std::string& name, int level, const std::string& services = "")
      : made(GameHost::Create({.dataFolder = FreshDataFolder(name, services), .headless = true, .startLevel = level})) {
    if (made) driver.emplace(*made.Value());
  }
  ~BoosterBarDrive() {
    if (driver) driver->EndOfInput();
  }
  bool NoGl() const { return !made && made.Message().find("OpenGL") != std::string::npos; }

  json Run(const std::string& command) {
    json answer = json::parse(testing_support::DriverOf(driver).Execute(command));
    for (const auto& fault : answer.value("faults", json::array())) faults.push_back(fault.get<std::string>());
    return answer;
  }
  json State() { return Run("state"); }
  // The id of the first listed button whose id ends with `suffix`; empty when none is.
  std::string Button(const json& state, const std::string& suffix) {
    for (const auto& button : state["buttons"])
      if (button["id"].get<std::string>().ends_with(suffix)) return button["id"];
    return {};
  }
  bool Until(const std::function<bool(const json&)>& holds, float seconds = 10) {
    for (float waited = 0; waited <= seconds; waited += 0.1f) {
      if (holds(State())) return true;
      Run("wait 0.1");
    }
    return false;
  }
  bool UntilButton(const std::string& suffix, float seconds = 10) {
    return Until([&](const json& state) { return !Button(state, suffix).empty(); }, seconds);
  }
  bool Tap(const std::string& suffix, float seconds = 10) {
    if (!UntilButton(suffix, seconds)) return false;
    return Run("tap " + Button(State(), suffix))["ok"].get<bool>();
  }
  bool UntilModal(const std::string& key, float seconds = 10) {
    return Until(
        [&](const json& state) {
          return std::find(state["modals"].begin(), state["modals"].end(), key) != state["modals"].end();
        },
        seconds);
  }
  bool UntilNoModal(float seconds = 10) {
    return Until([](const json& state) { return state["modals"].empty() && !state["blocked"].get<bool>(); }, seconds);
  }
  // From the menu into the level until it is on the screen; introductions are left to the test.
  bool EnterLevel() {
    return Until(
        [&](const json& state) {
          if (state["context"] == "level" && state["board"].is_object()) return true;
          if (std::string play = Button(state, "/play"); state["context"] == "menu" && !play.empty())
            Run("tap " + play);
          return false;
        },
        60);
  }
  // A touch on a box that does not move it, so the clock starts.
  bool StartClock() {
    return Until(
        [&](const json& state) {
          const json& board = state["board"];
          bool touched = std::any_of(board["boxes"].begin(), board["boxes"].end(),
                                     [](const json& box) { return box["touched"].get<bool>(); });
          // A running freezer holds the clock once it has started.
          if (board["counting"].get<bool>() || (touched && board["frozen"].get<double>() > 0)) return true;
          if (!state["modals"].empty() || state["board"]["boxes"].empty()) return false;
          const json& box = state["board"]["boxes"][0];
          Run(fmt::format("press {} {}", box["x"].get<int>(), box["y"].get<int>()));
          Run("release");
          return false;
        },
        10);
  }
  // Taps the first box that can be hit (for the hammer).
  void TapABox() {
    json board = State()["board"];
    for (const auto& box : board["boxes"])
      if (!box["fixed"].get<bool>()) {
        Run(fmt::format("tap {} {}", box["x"].get<int>(), box["y"].get<int>()));
        return;
      }
  }
  bool UntilMode(const std::string& mode, float seconds = 10) {
    return Until([&](const json& state) { return state["board"]["mode"] == mode; }, seconds);
  }
  static bool HasText(const json& state, const std::string& text) {
    return std::any_of(state["texts"].begin(), state["texts"].end(), [&](const json& t) { return t == text; });
  }

  platform::Result<std::unique_ptr<GameHost>> made;
  std::optional<drive::GameDriver> driver;
  std::vector<std::string> faults;
};

#define OPEN_DRIVE(game, ...)                                    \
  BoosterBarDrive game(__VA_ARGS__);                             \
  if (game.NoGl()) GTEST_SKIP() << "no headless OpenGL ES here"; \
  ASSERT_TRUE(game.made) << game.made.Message()

struct UnlockCase {
  const char* name;
  BoosterType type;
  int level;
  const char* slot;
  const char* tutorial;
  const char* sale;
  friend void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }
};

class BoosterUnlock : public ::testing::TestWithParam<UnlockCase> {};

// The whole life of a booster: at its level its introduction shows and gives two; Get It flies the booster to its
// button and the hint over it uses one; the bar uses the other; with none left the button opens the shop of the
// booster, which refuses too few coins and, tapped twice, sells one bundle once and uses one of it at once.
TEST_P(BoosterUnlock, ItIsIntroducedUsedAndBoughtWithCoins) {
  const UnlockCase& c = GetParam();
  ResourceType resource = data::ConvertToResourceType(c.type);
  OPEN_DRIVE(game, std::string("vantorel-booster-") + c.name, c.level);
  ASSERT_TRUE(game.EnterLevel()) << game.State().dump();
  ASSERT_TRUE(game.UntilModal(c.tutorial)) << game.State().dump();
  EXPECT_EQ(Owned(resource), 2) << "the unlock gives two";
  EXPECT_TRUE(Local().CheckHasShownBoosterUnlockedTutorial(c.type));
  // Only this booster is new here.
  EXPECT_EQ(game.State()["modals"].size(), 1u);

  ASSERT_TRUE(game.Tap("/get_it"));
  ASSERT_TRUE(game.UntilNoModal()) << game.State().dump();
  ASSERT_TRUE(game.Tap("/use_booster")) << game.State().dump();
  switch (c.type) {
    case BoosterType::Freezer:
      EXPECT_TRUE(game.Until([](const json& s) { return s["board"]["frozen"].get<double>() > 0; }));
      break;
    case BoosterType::Bomb:
      EXPECT_TRUE(game.Until([](const json& s) { return s["board"]["cleared"].get<int>() == 1; }, 10));
      break;
    case BoosterType::Hammer:
      // From the introduction the hammer cannot be called back: it waits for its tray.
      ASSERT_TRUE(game.UntilMode("Hammer"));
      EXPECT_TRUE(game.Button(game.State(), "/cancel").empty());
      game.TapABox();
      EXPECT_TRUE(game.Until([&](const json&) { return Owned(resource) == 1; }));
      break;
  }
  EXPECT_TRUE(game.UntilMode("Normal"));
  EXPECT_EQ(Owned(resource), 1);

  ASSERT_TRUE(game.StartClock()) << game.State().dump();
  // A quick double tap uses the last one once and does not go on to its shop.
  std::string use = std::string("/") + c.slot + "/use";
  ASSERT_TRUE(game.UntilButton(use));
  std::string useId = game.Button(game.State(), use);
  game.Run("tap " + useId);
  game.Run("tap " + useId);
  if (c.type == BoosterType::Hammer) {
    // From the bar the hammer can be called back before it hits, and costs nothing then.
    ASSERT_TRUE(game.UntilMode("Hammer"));
    ASSERT_TRUE(game.Tap("/cancel"));
    ASSERT_TRUE(game.UntilMode("Normal"));
    EXPECT_EQ(Owned(resource), 1);
    game.Run("wait 0.5");  // the bar comes back
    ASSERT_TRUE(game.Tap(use));
    ASSERT_TRUE(game.UntilMode("Hammer")) << game.State().dump();
    game.TapABox();
  }
  EXPECT_TRUE(game.Until([&](const json&) { return Owned(resource) == 0; }));
  EXPECT_TRUE(game.UntilMode("Normal"));
  EXPECT_TRUE(game.State()["modals"].empty());
  game.Run("wait 0.5");

  // None left: the shop of this booster.
  ASSERT_TRUE(game.Tap(use)) << game.State().dump();
  ASSERT_TRUE(game.UntilModal(c.sale)) << game.State().dump();
  levelui::BoosterGoods goods = levelui::InLevelBoosterGoods(c.type);
  json shop = game.State();
  EXPECT_TRUE(BoosterBarDrive::HasText(shop, "x" + std::to_string(goods.count))) << shop["texts"].dump();
  SetCoins(goods.price - 1);
  ASSERT_TRUE(game.Tap("/buy"));
  game.Run("wait 0.5");
  EXPECT_EQ(Owned(ResourceType::Coin), goods.price - 1) << "too few coins pay nothing";
  EXPECT_EQ(Owned(resource), 0);
  // They lead to the shop instead; closing it comes back to the booster's shop.
  ASSERT_TRUE(game.UntilModal("prefab_modal_shop")) << game.State().dump();
  ASSERT_TRUE(game.Tap("prefab_modal_shop/Dialog/Panel/Close/close"));
  ASSERT_TRUE(
      game.Until([&](const json& state) { return !state["modals"].empty() && state["modals"].back() == c.sale; }));
  game.Run("wait 0.5");

  SetCoins(goods.price + 100);
  std::string buy = game.Button(game.State(), "/buy");
  ASSERT_FALSE(buy.empty());
  game.Run("tap " + buy);
  game.Run("tap " + buy);
  EXPECT_TRUE(game.UntilNoModal()) << game.State().dump();
  EXPECT_EQ(Owned(ResourceType::Coin), 100) << "the bundle is paid once";
  if (c.type == BoosterType::Hammer) {
    ASSERT_TRUE(game.UntilMode("Hammer"));
    game.TapABox();
  }
  EXPECT_TRUE(game.Until([&](const json&) { return Owned(resource) == goods.count - 1; }))
      << "one of the bundle is used at once: " << Owned(resource);
  EXPECT_EQ(game.faults, std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    BoosterBar, BoosterUnlock,
    ::testing::Values(UnlockCase{"Freezer", BoosterType::Freezer, 8, "freezer", "prefab_modal_booster_freezer_tutorial",
                                 "prefab_modal_booster_freezer"},
                      UnlockCase{"Bomb", BoosterType::Bomb, 10, "bomb", "prefab_modal_booster_bomb_tutorial",
                                 "prefab_modal_booster_bomb"},
                      UnlockCase{"Hammer", BoosterType::Hammer, 13, "hammer", "prefab_modal_booster_hammer_tutorial",
                                 "prefab_modal_booster_hammer"}),
    [](const auto& info) { return std::string(info.param.name); });

// The extra-time shop over the pre-level modal sells its three for 1,350 coins once, however fast its button is
// tapped, and closes; the timers wait for a level to start with them.
TEST(BoosterBar, ThePreLevelShopSellsItsBundleOnce) {
  OPEN_DRIVE(game, "vantorel-booster-prelevel", 14);
  ASSERT_TRUE(game.Run("until ready 60")["ok"].get<bool>());
  ASSERT_TRUE(game.UntilNoModal(30)) << game.State().dump();
  SetCoins(1400);
  engine::Spawn(ui::ScreenNavigator::Instance().LoadModal({.key = "prefab_modal_prebooster_timer"}));
  ASSERT_TRUE(game.UntilModal("prefab_modal_prebooster_timer"));
  EXPECT_TRUE(BoosterBarDrive::HasText(game.State(), "x3"));
  ASSERT_TRUE(game.UntilButton("/buy"));
  std::string buy = game.Button(game.State(), "/buy");
  game.Run("tap " + buy);
  game.Run("tap " + buy);
  EXPECT_TRUE(game.UntilNoModal());
  EXPECT_EQ(Owned(ResourceType::Coin), 50);
  EXPECT_EQ(Owned(ResourceType::PreBoosterTimer), 3);
  EXPECT_EQ(game.faults, std::vector<std::string>());
}

// The shipped unlock levels lay the bar out freezer, bomb, hammer; a locked booster names its level and a tap on it
// only says so. A remote unlock text that leaves a booster out keeps that booster's shipped level.
TEST(BoosterBar, OrdersByUnlockAndKeepsALockedBoosterLocked) {
  OPEN_DRIVE(game, "vantorel-booster-order", 9);
  ASSERT_TRUE(game.EnterLevel());
  ASSERT_TRUE(game.UntilNoModal()) << game.State().dump();
  ASSERT_TRUE(game.StartClock());
  ASSERT_TRUE(game.UntilButton("/hammer/use"));
  json state = game.State();
  auto x = [&](const std::string& slot) {
    for (const auto& button : state["buttons"])
      if (button["id"].get<std::string>().ends_with("/" + slot + "/use")) return button["x"].get<int>();
    return -1;
  };
  EXPECT_LT(x("freezer"), x("bomb"));
  EXPECT_LT(x("bomb"), x("hammer"));
  EXPECT_TRUE(BoosterBarDrive::HasText(state, "Level 10"));
  EXPECT_TRUE(BoosterBarDrive::HasText(state, "Level 13"));

  ASSERT_TRUE(game.Tap("/bomb/use"));
  game.Run("wait 0.1");
  json tapped = game.State();
  EXPECT_TRUE(BoosterBarDrive::HasText(tapped, "Unlocks at level 10")) << tapped["texts"].dump();
  EXPECT_TRUE(tapped["modals"].empty());
  EXPECT_EQ(tapped["board"]["mode"], "Normal");

  data::FirebaseManager::Instance().InitializeFeatureUnlockedValueData("1-8|3-10");
  flow::EventDispatcher()->GameActionProceeded.Raise(data::GameActionType::DebugFeatureUnlockedValues);
  game.Run("wait 0.2");
  EXPECT_TRUE(BoosterBarDrive::HasText(game.State(), "Level 13"));
  EXPECT_EQ(levelui::BoosterUnlockLevel(BoosterType::Hammer), 13);
  flow::EventDispatcher()->GameActionProceeded.Raise(data::GameActionType::ReplayLevel);
  ASSERT_TRUE(game.Until([](const json& s) {
    return s["context"] == "level" && s["board"].is_object() && !s["board"]["counting"].get<bool>();
  }));
  ASSERT_TRUE(game.StartClock()) << "the level loads again with the short unlock text";
  EXPECT_EQ(game.faults, std::vector<std::string>());
}

// The offer loop's tests in order: the clock below the freezer's time, no box cleared after the bomb's time, a lose
// streak at the difficulty's threshold after the hammer's time (the shipped offer values).
TEST(BoosterBar, TheOfferFollowsTheLevelsNeed) {
  OPEN_DRIVE(game, "vantorel-booster-offer-rules", 14);
  using Difficulty = data::LevelDifficultyType;
  struct Case {
    float left, played, cleared;
    int loseStreak;
    Difficulty difficulty;
    std::optional<BoosterType> offered;
  };
  const Case cases[] = {
      {29, 1, 0, 0, Difficulty::Normal, BoosterType::Freezer},
      {29, 40, 0, 5, Difficulty::Normal, BoosterType::Freezer},  // the clock first
      {100, 31, 0, 5, Difficulty::Normal, BoosterType::Bomb},    // then nothing cleared
      {100, 30, 0, 0, Difficulty::Normal, std::nullopt},         // only after 30 s
      {100, 31, 0.1f, 0, Difficulty::Normal, std::nullopt},
      {100, 16, 0.1f, 1, Difficulty::Normal, BoosterType::Hammer},
      {100, 16, 0.1f, 1, Difficulty::Hard, std::nullopt},  // a hard level waits for two losses
      {100, 16, 0.1f, 2, Difficulty::Hard, BoosterType::Hammer},
      {100, 16, 0.1f, 3, Difficulty::SuperHard, std::nullopt},
      {100, 15, 0.1f, 9, Difficulty::Normal, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(levelui::GameScreen::BoosterToOffer(c.left, c.played, c.cleared, c.loseStreak, c.difficulty), c.offered)
        << c.left << " s left, " << c.played << " s played, " << c.cleared << " cleared, streak " << c.loseStreak;
}

// Nothing cleared for 30 s offers a bomb for a video. An offer still up when the level is played again goes with
// it; on the replay a quick double tap on the offer grants and drops one bomb.
TEST(BoosterBar, TheOfferGoesWithItsLevelAndGrantsOnce) {
  OPEN_DRIVE(game, "vantorel-booster-offer", 14, R"({"ads": {"outcome": "watch"}})");
  ASSERT_TRUE(game.EnterLevel());
  ASSERT_TRUE(game.UntilNoModal()) << game.State().dump();
  ASSERT_TRUE(game.StartClock());
  EXPECT_TRUE(game.Button(game.State(), "/booster_offer").empty());
  ASSERT_TRUE(game.UntilButton("/booster_offer", 35)) << game.State().dump();

  flow::EventDispatcher()->GameActionProceeded.Raise(data::GameActionType::ReplayLevel);
  ASSERT_TRUE(game.Until([](const json& s) {
    return s["context"] == "level" && s["board"].is_object() && !s["board"]["counting"].get<bool>();
  }));
  game.Run("wait 1");
  EXPECT_TRUE(game.Button(game.State(), "/booster_offer").empty()) << "the last level's offer stayed";
  ASSERT_TRUE(game.StartClock());
  game.Run("wait 20");
  EXPECT_TRUE(game.Button(game.State(), "/booster_offer").empty());

  ASSERT_TRUE(game.UntilButton("/booster_offer", 15)) << game.State().dump();
  std::string offer = game.Button(game.State(), "/booster_offer");
  game.Run("tap " + offer);
  game.Run("tap " + offer);
  EXPECT_TRUE(game.Until([](const json& s) { return s["board"]["cleared"].get<int>() == 1; }, 10));
  game.Run("wait 3");
  EXPECT_EQ(game.State()["board"]["cleared"], 1) << "a second bomb fell";
  EXPECT_EQ(Owned(ResourceType::BombBooster), 0);
  EXPECT_TRUE(game.Button(game.State(), "/booster_offer").empty());
  EXPECT_EQ(game.faults, std::vector<std::string>());
}

}  // namespace
}  // namespace app

#undef OPEN_DRIVE
