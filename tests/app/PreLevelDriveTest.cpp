// The modals around a level's start, played through the real game: the pre-level modal with its boosters and win
// streak, the no-timer offer, and the introduction of each board mechanic.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "flow/GameDirector.h"
#include "flow/PreBoosterManager.h"
#include "levelui/GameScreen.h"
#include "levelui/NewMechanicModal.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {
namespace {

using data::ResourceType;
using nlohmann::json;

constexpr std::string_view Prepare = "prefab_modal_game_prepare";
constexpr std::string_view NoTimer = "prefab_modal_no_timer";
constexpr std::string_view NewMechanic = "prefab_modal_new_mechanic";

using testing_support::FreshDataFolder;

struct PreLevelDrive : testing_support::DrivenGame {
  using DrivenGame::DrivenGame;
  data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }

  // Opens a modal as its opener does, and waits until it takes taps: the pre-level modal by the menu's play button
  // when the menu shows with nothing over it, any other by its key.
  bool Open(std::string_view key) {
    json now = Run("state");
    std::string play = ButtonOf(now, "Menu", "play");
    if (key == Prepare && now["context"] == "menu" && now["modals"].empty() && !play.empty()) {
      Run("tap " + play);
    } else {
      ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
      navigator.Run(navigator.LoadModal({.key = std::string(key)}));
    }
    return Run(fmt::format("until modal {} 5", key))["ok"].get<bool>();
  }
  // A new save starts in its level; the menu is one step home from there.
  bool AwaitMenu() {
    Run("until ready 30");
    Run("wait 1");
    if (Run("state")["context"] == "menu") return true;
    if (!Run("until level 30")["ok"].get<bool>()) return false;
    return GoHome();
  }
  bool GoHome() {
    ui::UiServices::Current().GoHomeAndSwitchContext();
    json waited = Run("until menu 30");
    if (!waited["ok"].get<bool>()) ADD_FAILURE() << waited.dump() << Run("state").dump();
    return waited["ok"].get<bool>() && Run("wait 0.5")["ok"].get<bool>();
  }
  // Frames until the level is in play with nothing over it: the menu's play button and the pre-level modal's are
  // tapped at home, and the introductions over the level are closed.
  bool AwaitLevel(int level, int tries = 300) {
    for (int i = 0; i < tries; ++i) {
      json now = Run("state");
      if (now["context"] == "level" && now["level"] == level && now["modals"].empty() && !now["blocked"].get<bool>()) {
        // The level-start popups come a moment after the board: clear only once none has come for a while.
        Run("wait 1.5");
        now = Run("state");
        if (now["modals"].empty() && !now["blocked"].get<bool>()) return true;
      }
      std::string tap;
      if (now["context"] == "menu") testing_support::CloseMenuPopups(Driver());  // the offers the menu popped up
      if (now["context"] == "menu" && now["modals"].empty()) tap = ButtonOf(now, "Menu", "play");
      if (now["context"] == "menu" && IsOpen(now, Prepare)) tap = ButtonOf(now, Prepare, "play");
      if (now["context"] == "level" && !now["modals"].empty())
        for (std::string_view name : {"get_it", "continue", "close"})
          if (tap.empty()) tap = ButtonOf(now, now["modals"].back().get<std::string>(), name);
      if (!tap.empty()) Run("tap " + tap);
      Run("wait 0.1");
    }
    return false;
  }
  // Taps a button and, at once, taps its place again: a double tap.
  void DoubleTap(const std::string& id) {
    json state = Run("state");
    for (const auto& button : state["buttons"])
      if (button["id"] == id) {
        Run("tap " + id);
        Run(fmt::format("tap {} {}", button["x"].get<float>(), button["y"].get<float>()));
        return;
      }
    ADD_FAILURE() << "no button " << id << " in " << state["buttons"].dump();
  }
  // The seconds the level's clock was given before any extra time.
  float GivenTime() {
    std::vector<levelui::GameScreen*> huds;
    made.Value()->runtime().world().FindObjectsOfType(huds);
    return huds.empty() ? 0 : huds[0]->LevelPlayTimeConfig();
  }
  flow::PreBoosterManager& Choice() { return *flow::GameDirector::GetPreBoosterManager(); }
};

#define START_OR_SKIP(game)                            \
  if ((game).NoGl()) GTEST_SKIP() << "no headless GL"; \
  ASSERT_TRUE((game).made) << (game).made.Message();

// At the pre-booster unlock level the first opening gives one of each booster, already chosen; a double tap on Play
// starts the level once, and the level starts with the extra time and the rocket, each spent once.
TEST(PreLevelDrive, FirstVisitGrantsBothBoostersAndTheyApplyInTheLevel) {
  PreLevelDrive game({.dataFolder = FreshDataFolder("vantorel-prelevel-grant"), .headless = true, .startLevel = 8});
  START_OR_SKIP(game);
  ASSERT_TRUE(game.AwaitMenu());
  ASSERT_TRUE(game.Open(Prepare));
  json state = game.Run("state");
  EXPECT_TRUE(PreLevelDrive::HasText(state, "Level 8")) << state["texts"].dump();
  EXPECT_TRUE(PreLevelDrive::HasText(state, "Unlock Level 12")) << state["texts"].dump();  // the streak opens later
  EXPECT_FALSE(PreLevelDrive::ButtonOf(state, Prepare, "hint_boosters").empty()) << state["buttons"].dump();
  EXPECT_TRUE(PreLevelDrive::ButtonOf(state, Prepare, "hint_streak").empty());
  // Both granted and chosen: the chosen faces are the ones to tap.
  EXPECT_EQ(game.Local().GetResource(ResourceType::PreBoosterTimer), 1);
  EXPECT_EQ(game.Local().GetResource(ResourceType::PreBoosterRocket), 1);
  EXPECT_FALSE(PreLevelDrive::ButtonOf(state, Prepare, "unchoose_timer").empty());
  EXPECT_FALSE(PreLevelDrive::ButtonOf(state, Prepare, "unchoose_rocket").empty());
  EXPECT_TRUE(game.Choice().HasBooster(data::PreBoosterType::Timer));
  EXPECT_TRUE(game.Choice().HasBooster(data::PreBoosterType::Rocket));
  // The hint goes when tapped.
  game.Run("tap " + PreLevelDrive::ButtonOf(state, Prepare, "hint_boosters"));
  game.Run("wait 0.2");
  EXPECT_TRUE(PreLevelDrive::ButtonOf(game.Run("state"), Prepare, "hint_boosters").empty());

  int64_t lives = game.Local().GetResource(ResourceType::Lives);
  int levelLoads = 0;
  auto counted = flow::EventDispatcher()->LevelPreloaded.Subscribe([&] { ++levelLoads; });
  game.DoubleTap(PreLevelDrive::ButtonOf(state, Prepare, "play"));
  ASSERT_TRUE(game.AwaitLevel(8)) << game.Run("state").dump();
  game.Run("wait 4");  // the clock takes its extra time, then the rocket fires
  json level = game.Run("state");
  EXPECT_EQ(levelLoads, 1);
  EXPECT_FALSE(level["board"]["counting"].get<bool>());
  EXPECT_NEAR(level["board"]["time_left"].get<float>(), game.GivenTime() + 30, 0.5f) << level["board"].dump();
  EXPECT_EQ(level["board"]["cleared"], 1);  // the rocket's box
  EXPECT_EQ(game.Local().GetResource(ResourceType::PreBoosterTimer), 0);
  EXPECT_EQ(game.Local().GetResource(ResourceType::PreBoosterRocket), 0);
  EXPECT_EQ(game.Choice().Flags(), 0);
  EXPECT_LE(game.Local().GetResource(ResourceType::Lives), lives);
  EXPECT_EQ(level["faults"], json::array()) << level.dump();

  // The grant is once per save: the next opening chooses nothing and shows the plus on both.
  ASSERT_TRUE(game.GoHome());
  ASSERT_TRUE(game.Open(Prepare));
  json again = game.Run("state");
  EXPECT_EQ(game.Choice().Flags(), 0);
  EXPECT_FALSE(PreLevelDrive::ButtonOf(again, Prepare, "choose_timer").empty()) << again["buttons"].dump();
  EXPECT_TRUE(PreLevelDrive::ButtonOf(again, Prepare, "hint_boosters").empty());
}

// The saved streak shows as n/5 with the reward of its step, and the level starts with its extra seconds; a win adds
// one to the streak. Closing the modal any other way than its buttons leaves nothing listening to it.
TEST(PreLevelDrive, TheWinStreakShowsAndApplies) {
  PreLevelDrive game({.dataFolder = FreshDataFolder("vantorel-prelevel-streak"), .headless = true, .startLevel = 14});
  START_OR_SKIP(game);
  ASSERT_TRUE(game.AwaitMenu());
  game.Local().SetWinStreak(3);
  ASSERT_TRUE(game.Open(Prepare));
  json state = game.Run("state");
  EXPECT_TRUE(PreLevelDrive::HasText(state, "3/5")) << state["texts"].dump();
  EXPECT_TRUE(PreLevelDrive::HasText(state, "+15s")) << state["texts"].dump();  // the reward of the third step alone
  EXPECT_FALSE(PreLevelDrive::HasText(state, "+20s"));
  // Past the range of the first visit: no grant, no hints.
  EXPECT_EQ(game.Local().GetResource(ResourceType::PreBoosterTimer), 0);
  EXPECT_TRUE(PreLevelDrive::ButtonOf(state, Prepare, "hint_streak").empty());

  // The info panel opens and closes.
  game.Run("tap " + PreLevelDrive::ButtonOf(state, Prepare, "info"));
  std::string gotIt = game.AwaitButton(Prepare, "info_close");
  ASSERT_FALSE(gotIt.empty());
  EXPECT_TRUE(PreLevelDrive::HasText(game.Run("state"), "+25s"));
  game.Run("tap " + gotIt);
  game.Run("wait 0.5");
  EXPECT_TRUE(PreLevelDrive::ButtonOf(game.Run("state"), Prepare, "info_close").empty());

  // Closed by the navigator (the back key, a backdrop): a later grant must not choose a booster for that opening.
  ui::ScreenNavigator::Instance().PopTopmostModal();
  game.Run("wait 1");
  ASSERT_FALSE(PreLevelDrive::IsOpen(game.Run("state"), Prepare));
  game.Local().AddResource(ResourceType::PreBoosterRocket, 1, data::ResourceEarnSourceType::Free, true, true);
  EXPECT_EQ(game.Choice().Flags(), 0);
  game.Local().RemoveResource(ResourceType::PreBoosterRocket, 1, data::ResourceSpendSourceType::Undefined, true, false);

  ASSERT_TRUE(game.Open(Prepare));
  game.Run("tap " + PreLevelDrive::ButtonOf(game.Run("state"), Prepare, "play"));
  ASSERT_TRUE(game.AwaitLevel(14)) << game.Run("state").dump();
  game.Run("wait 3");
  json level = game.Run("state");
  EXPECT_NEAR(level["board"]["time_left"].get<float>(), game.GivenTime() + 15, 0.5f) << level["board"].dump();
  ASSERT_EQ(game.Run("solve")["result"], "Won");
  EXPECT_EQ(game.Local().GetWinStreakCount(), 4);
}

// Below the unlock levels both toggles are locked and say where they open; boosters chosen earlier are not kept.
// Play with no lives does not start the level.
TEST(PreLevelDrive, LockedTogglesAndNoLives) {
  PreLevelDrive game({.dataFolder = FreshDataFolder("vantorel-prelevel-locked"), .headless = true, .startLevel = 5});
  START_OR_SKIP(game);
  ASSERT_TRUE(game.AwaitMenu());
  game.Choice().AddBoosterToUse(data::PreBoosterType::Rocket);
  ASSERT_TRUE(game.Open(Prepare));
  json state = game.Run("state");
  EXPECT_EQ(game.Choice().Flags(), 0);
  EXPECT_TRUE(PreLevelDrive::ButtonOf(state, Prepare, "choose_timer").empty());
  std::string locked = PreLevelDrive::ButtonOf(state, Prepare, "locked_timer");
  ASSERT_FALSE(locked.empty()) << state["buttons"].dump();
  game.Run("tap " + locked);
  game.Run("wait 0.1");
  EXPECT_TRUE(PreLevelDrive::HasText(game.Run("state"), "Unlock at Level 8"));

  ui::ScreenNavigator::Instance().PopTopmostModal();
  game.Run("wait 1");

  // No lives: Play closes the modal and the level does not start.
  game.Local().RemoveResource(ResourceType::Lives, game.Local().GetResource(ResourceType::Lives),
                              data::ResourceSpendSourceType::Undefined, true, false);
  ASSERT_TRUE(game.Open(Prepare));
  game.Run("tap " + PreLevelDrive::ButtonOf(game.Run("state"), Prepare, "play"));
  game.Run("wait 2");
  json after = game.Run("state");
  EXPECT_EQ(after["context"], "menu");
  EXPECT_FALSE(PreLevelDrive::IsOpen(after, Prepare));
  EXPECT_EQ(after["faults"], json::array()) << after.dump();
}

// The no-timer offer: its button shows beside the clock from its unlock level; the first use is free and is spent by
// opening; a double tap charges once; and a level whose clock is off shows no button to buy it again.
TEST(PreLevelDrive, NoTimerIsFreeOnceThenChargedOnceAndNeverTwiceInALevel) {
  PreLevelDrive game({.dataFolder = FreshDataFolder("vantorel-prelevel-notimer"), .headless = true, .startLevel = 16});
  START_OR_SKIP(game);
  ASSERT_TRUE(game.AwaitLevel(16)) << game.Run("state").dump();
  json level = game.Run("state");
  ASSERT_FALSE(PreLevelDrive::ButtonOf(level, "", "no_timer_hint").empty()) << level["buttons"].dump();
  // The hint tells the time the level has to play, as the clock does before the first touch.
  if (auto* hud = engine::Runtime::Current().world().FindObjectOfType<levelui::GameScreen>(true)) {
    ASSERT_TRUE(hud->_noTimerTutorialText);
    EXPECT_EQ(hud->_noTimerTutorialText->text, levelui::GameScreen::ClockText(hud->PlayDuration()));
    EXPECT_EQ(hud->_noTimerTutorialText->text, hud->_timeText->text);
  } else {
    ADD_FAILURE() << "no HUD";
  }
  std::string offer = PreLevelDrive::ButtonOf(level, "", "no_timer");
  ASSERT_FALSE(offer.empty());
  int64_t coins = game.Local().GetResource(ResourceType::Coin);

  game.Run("tap " + offer);
  ASSERT_TRUE(game.Run("until modal prefab_modal_no_timer 5")["ok"].get<bool>());
  json modal = game.Run("state");
  EXPECT_TRUE(PreLevelDrive::HasText(modal, "FREE")) << modal["texts"].dump();
  EXPECT_TRUE(PreLevelDrive::ButtonOf(modal, NoTimer, "buy_coins").empty());  // no shop while it is free
  game.DoubleTap(PreLevelDrive::ButtonOf(modal, NoTimer, "use"));
  game.Run("wait 1");
  json bought = game.Run("state");
  EXPECT_FALSE(PreLevelDrive::IsOpen(bought, NoTimer));
  EXPECT_EQ(game.Local().GetResource(ResourceType::Coin), coins);
  EXPECT_TRUE(PreLevelDrive::HasText(bought, "No timer")) << bought["texts"].dump();
  EXPECT_TRUE(PreLevelDrive::ButtonOf(bought, "", "no_timer").empty()) << bought["buttons"].dump();
  EXPECT_TRUE(PreLevelDrive::ButtonOf(bought, "", "no_timer_hint").empty());

  // The next level asks the price; with exactly enough, a double tap leaves no coins and one no-timer level.
  ASSERT_EQ(game.Run("solve")["result"], "Won");
  game.Run("tap " + game.AwaitButton("prefab_modal_result_win", "next"));
  ASSERT_TRUE(game.AwaitLevel(17)) << game.Run("state").dump();
  json next = game.Run("state");
  EXPECT_TRUE(PreLevelDrive::ButtonOf(next, "", "no_timer_hint").empty());
  int64_t have = game.Local().GetResource(ResourceType::Coin);
  game.Local().RemoveResource(ResourceType::Coin, have, data::ResourceSpendSourceType::Undefined, true, false);
  game.Local().AddResource(ResourceType::Coin, 1799, data::ResourceEarnSourceType::Cheat, true, false);
  game.Run("tap " + PreLevelDrive::ButtonOf(next, "", "no_timer"));
  ASSERT_TRUE(game.Run("until modal prefab_modal_no_timer 5")["ok"].get<bool>());
  json poor = game.Run("state");
  EXPECT_TRUE(PreLevelDrive::HasText(poor, "1,800")) << poor["texts"].dump();
  game.Run("tap " + PreLevelDrive::ButtonOf(poor, NoTimer, "use"));  // too few: the shop, or a word why
  game.Run("wait 0.5");
  EXPECT_EQ(game.Local().GetResource(ResourceType::Coin), 1799);
  ui::ScreenNavigator::Instance().PopAllModals();
  game.Run("wait 1");
  game.Local().AddResource(ResourceType::Coin, 1, data::ResourceEarnSourceType::Cheat, true, false);
  game.Run("tap " + PreLevelDrive::ButtonOf(game.Run("state"), "", "no_timer"));
  ASSERT_TRUE(game.Run("until modal prefab_modal_no_timer 5")["ok"].get<bool>());
  game.DoubleTap(PreLevelDrive::ButtonOf(game.Run("state"), NoTimer, "use"));
  game.Run("wait 1");
  EXPECT_EQ(game.Local().GetResource(ResourceType::Coin), 0);
  json after = game.Run("state");
  EXPECT_TRUE(PreLevelDrive::ButtonOf(after, "", "no_timer").empty());
  EXPECT_EQ(after["faults"], json::array()) << after.dump();
}

// Each mechanic is introduced on the level that first has it, with its name, picture and instruction, the pointer
// beside its first object, once per save; a save started on that level is not shown the earlier ones again.
TEST(PreLevelDrive, EachMechanicIsIntroducedAtItsLevel) {
  struct Case {
    data::GameplayMechanicType mechanic;
    int level;
    const char* name;
  } cases[] = {
      {data::GameplayMechanicType::PointerBlock, 6, "One-Way Trays"},
      {data::GameplayMechanicType::StoneBlock, 18, "Frozen Trays"},
      {data::GameplayMechanicType::LayerBlock, 31, "Stacked Trays"},
      {data::GameplayMechanicType::MovementBlocker, 43, "Stone Blocks"},
      {data::GameplayMechanicType::MultiColorBlock, 50, "Two-Colour Trays"},
      {data::GameplayMechanicType::GateLock, 66, "Locked Gates"},
      {data::GameplayMechanicType::LimitedBlock, 81, "Shutter Trays"},
      {data::GameplayMechanicType::Bomb, 96, "Bomb Trays"},
      {data::GameplayMechanicType::ScrewBlock, 166, "Screwed Trays"},
      {data::GameplayMechanicType::ColorfulPath, 186, "Colour Paths"},
      {data::GameplayMechanicType::StoneDoor, 216, "Frozen Gates"},
      {data::GameplayMechanicType::CombinedBlock, 236, "Clamped Trays"},
      {data::GameplayMechanicType::Gate, 286, "Opening Gates"},
      {data::GameplayMechanicType::MoveBasedBomb, 336, "Boiling Kettles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreLevelDrive game({.dataFolder = FreshDataFolder(fmt::format("vantorel-prelevel-mechanic-{}", c.level)),
                        .headless = true,
                        .startLevel = c.level});
    START_OR_SKIP(game);
    // A save started at the level has met the mechanics of the levels before it, and only those.
    for (const Case& other : cases)
      EXPECT_EQ(game.Local().CheckHasShowNewMechanicUnlockedModal(other.mechanic), other.level < c.level) << other.name;
    // Into the level from home if the save starts there, closing the booster introductions that come first.
    bool shown = false;
    for (int tries = 0; tries < 300 && !shown; ++tries) {
      json now = game.Run("state");
      shown = PreLevelDrive::IsOpen(now, NewMechanic);
      std::string tap;
      if (now["context"] == "menu") testing_support::CloseMenuPopups(game.Driver());
      if (now["context"] == "menu" && now["modals"].empty()) tap = PreLevelDrive::ButtonOf(now, "Menu", "play");
      if (now["context"] == "menu" && PreLevelDrive::IsOpen(now, Prepare))
        tap = PreLevelDrive::ButtonOf(now, Prepare, "play");
      if (!shown && now["context"] == "level" && !now["modals"].empty())
        tap = PreLevelDrive::ButtonOf(now, now["modals"].back().get<std::string>(), "get_it");
      if (!shown && !tap.empty()) game.Run("tap " + tap);
      game.Run("wait 0.1");
    }
    ASSERT_TRUE(shown) << game.Run("state").dump();
    ASSERT_TRUE(game.Run("until modal prefab_modal_new_mechanic 5")["ok"].get<bool>());
    json state = game.Run("state");
    EXPECT_TRUE(PreLevelDrive::HasText(state, c.name)) << state["texts"].dump();
    std::vector<levelui::NewMechanicModal*> modals;
    game.made.Value()->runtime().world().FindObjectsOfType(modals);
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0]->Mechanic(), c.mechanic);
    EXPECT_TRUE(modals[0]->HasTarget());
    EXPECT_GT(modals[0]->_pictureSlot->Children().size(), 0u);
    EXPECT_TRUE(game.Local().CheckHasShowNewMechanicUnlockedModal(c.mechanic));
    std::string next = PreLevelDrive::ButtonOf(state, NewMechanic, "continue");
    ASSERT_FALSE(next.empty());
    game.Run("tap " + next);
    EXPECT_TRUE(game.AwaitLevel(c.level)) << game.Run("state").dump();
    EXPECT_EQ(game.Run("state")["faults"], json::array());
  }
}

}  // namespace
}  // namespace app

#undef START_OR_SKIP
