// A new player's first sitting, driven by the finger alone: the first fourteen levels won by their stored solutions
// with Next (or, once it is offered, the claim of twice the coins) leading on, each booster's introduction at its
// level, the pre-level gift and the win streak adding seconds and a rocket at the level's start, the menu then
// offering the next level, the community's reward joined from the settings, the boosters used from the bar and the
// freezer's shop opening when none is left, the freezers bought with the coins won, the bomb and the hammer bought
// with a coin pack from the shop their own shops open when the coins fall short, every life given up one level at
// a time (a level won between two) until Play offers the refill instead, the clock bringing a life back, the lives
// refilled with coins from the header, the settings switched off, and the game started again on the same save keeping
// where the player was, the lives and what the settings say. What the player reads is checked on the way: the lives
// counter, the level on the Play button, the refill's price.
// Slow under the sanitizers, so it runs in the optimised build only.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GameDriver.h"
#include "LevelPlay.h"
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "support/DrivenGame.h"
#include "support/OptimisedOnly.h"
#include "support/ReachLevel.h"
#include "ui/UiText.h"

namespace app {
namespace {

using nlohmann::json;

constexpr int FirstLevels = 14;
constexpr int64_t FullLives = 5;
constexpr const char* RefillLivesKey = "prefab_modal_refill_lives";
constexpr const char* RefillOnPlayKey = "prefab_modal_refill_lives_play_game";
constexpr double LifeSeconds = 30 * 60;  // one life comes back in half an hour
constexpr const char* WinKey = "prefab_modal_result_win";
constexpr int64_t WinCoins = 60;              // a win's reward by Next
constexpr int64_t CommunityCoins = 1000;      // joining the community, once
constexpr int64_t FreezerBundlePrice = 1350;  // three freezers at the segment's 450
constexpr int64_t CoinPack2 = 7500;           // the second coin pack of the shop
constexpr int64_t RefillPrice = 1350;

using TapsAloneDrive = testing_support::OptimisedOnly;

// The id of the first listed button whose id ends so; empty when there is none.
std::string ButtonEndingWith(const json& state, std::string_view end) {
  for (const auto& button : state["buttons"])
    if (std::string id = button["id"]; id.ends_with(end)) return id;
  return {};
}

bool HasText(const json& state, const std::string& text) {
  for (const auto& shown : state["texts"])
    if (shown == text) return true;
  return false;
}

// The number on a listed button's label: a price.
int64_t PriceOn(const json& state, const std::string& id) {
  int64_t price = 0;
  for (const auto& button : state["buttons"])
    if (button["id"] == id)
      for (char c : button["label"].get<std::string>())
        if (c >= '0' && c <= '9') price = price * 10 + (c - '0');
  return price;
}

int64_t Lives() { return data::LocalDataManager::Instance().GetResource(data::ResourceType::Lives); }
int64_t Owned(data::ResourceType type) { return data::LocalDataManager::Instance().GetResource(type); }

// The boosters' introductions, each at its unlock level.
struct Introduction {
  int level;
  const char* modal;
};
constexpr Introduction Introductions[] = {
    {8, "prefab_modal_booster_freezer_tutorial"},
    {10, "prefab_modal_booster_bomb_tutorial"},
    {13, "prefab_modal_booster_hammer_tutorial"},
};

// What a level's start adds: the timer the pre-level modal's first showing at level 12 gives and chooses; from
// there each win adds to the streak, five seconds a win (at 13 they play behind the hammer's introduction).
struct StartEffect {
  int level;
  int seconds;
  int cleared;
};
constexpr int PreLevelGiftLevel = 12;
constexpr StartEffect StartEffects[] = {{11, 0, 0}, {12, 30, 0}, {14, 10, 0}};

TEST_F(TapsAloneDrive, ANewPlayerWinsTheFirstLevelsSpendsEveryLifeAndGetsOneBack) {
  // Every video the player asks for is watched to its end: the test ad plays its second and pays.
  auto folder =
      testing_support::FreshDataFolder("vantorel-taps-alone", R"({"ads": {"outcome": "watch", "ad_seconds": 1}})");
  std::vector<std::string> faults;
  bool vibrationSwitched = false;
  int reachedLevel = 0, claimed = 0;
  {
    auto host = GameHost::Create({.dataFolder = folder, .headless = true});
    if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
    ASSERT_TRUE(host) << host.Message();
    drive::GameDriver driver(*host.Value());
    auto run = [&](const std::string& command) {
      json answer = json::parse(driver.Execute(command));
      for (const auto& fault : answer.value("faults", json::array())) faults.push_back(fault.get<std::string>());
      return answer;
    };
    // Runs frames until the state passes the test, at most `seconds`; the last state seen.
    auto awaitState = [&](auto test, double seconds) {
      json state = run("state");
      for (double waited = 0; !test(state) && waited < seconds; waited += 0.1) {
        run("wait 0.1");
        state = run("state");
      }
      return state;
    };

    // Closes the modal on top by its close button, tapped again while it is still opening; `under` is what stays
    // open below it.
    auto closeTop = [&](const std::string& key, const json& under = json::array()) {
      json state = run("state");
      for (int tries = 0; tries < 10 && state["modals"] != under; ++tries) {
        run("tap " + ButtonEndingWith(state, key + "/Dialog/Panel/Close/close"));
        state = awaitState([&](const json& s) { return s["modals"] == under; }, 0.5);
      }
      EXPECT_EQ(state["modals"], under) << state.dump();
    };
    // The win popup's reward collected: by the claim, a rewarded video for twice the coins (more on a harder
    // level), from the level it is offered at, else by Next.
    auto collectWin = [&] {
      using data::ResourceType;
      json won =
          awaitState([](const json& s) { return !ButtonEndingWith(s, "prefab_modal_result_win/next").empty(); }, 5);
      std::string claim = testing_support::DrivenGame::ButtonOf(won, WinKey, "claim");
      std::string next = testing_support::DrivenGame::ButtonOf(won, WinKey, "next");
      ASSERT_FALSE(next.empty()) << won.dump();
      int64_t coins = Owned(ResourceType::Coin);
      ASSERT_TRUE(run("tap " + (claim.empty() ? next : claim))["ok"].get<bool>());
      awaitState([&](const json& s) { return s["modals"].empty() || Owned(ResourceType::Coin) != coins; }, 5);
      if (claim.empty())
        EXPECT_EQ(Owned(ResourceType::Coin), coins + WinCoins);
      else
        EXPECT_GE(Owned(ResourceType::Coin), coins + 2 * WinCoins);
      claimed += claim.empty() ? 0 : 1;
    };
    // Popups the menu shows on its return (offers, news) closed by their close buttons, until none is left.
    auto settleMenu = [&] {
      json state = awaitState([](const json& s) { return s["context"] == "menu" && !s["blocked"].get<bool>(); }, 15);
      for (int tries = 0; tries < 10 && !state["modals"].empty(); ++tries) {
        std::string top = state["modals"].back();
        std::string close = testing_support::DrivenGame::ButtonOf(state, top, "close");
        if (!close.empty()) run("tap " + close);
        state = awaitState([&](const json& s) { return s["modals"].empty() || s["modals"].back() != top; }, 2);
      }
      state = awaitState([](const json& s) { return s["context"] == "menu" && s["modals"].empty(); }, 5);
      ASSERT_EQ(state["modals"], json::array()) << state.dump();
    };
    // From the menu into its level, as a player goes: Play, the pre-level modal with the kept rocket chosen or not,
    // its Play, and the introductions over the board closed.
    auto enterFromMenu = [&](bool rocket) {
      settleMenu();
      ASSERT_TRUE(run("tap " + ButtonEndingWith(run("state"), "/play"))["ok"].get<bool>());
      json prepare = awaitState(
          [](const json& s) { return !ButtonEndingWith(s, "prefab_modal_game_prepare/Dialog/Panel/play").empty(); }, 5);
      std::string toggle = ButtonEndingWith(prepare, rocket ? "/choose_rocket" : "/unchoose_rocket");
      if (!toggle.empty()) EXPECT_TRUE(run("tap " + toggle)["ok"].get<bool>());
      run("wait 0.3");
      auto entered = levels::EnterLevel(driver, faults);
      ASSERT_FALSE(entered) << *entered << "\n" << run("state").dump();
      // A mechanic's introduction comes a moment after the board: closed by its button, until none comes.
      for (int tries = 0; tries < 5; ++tries) {
        json now = awaitState([](const json& s) { return !s["modals"].empty(); }, 1.5);
        if (now["modals"].empty()) break;
        std::string top = now["modals"].back();
        for (const char* name : {"continue", "get_it", "close"})
          if (std::string id = testing_support::DrivenGame::ButtonOf(now, top, name); !id.empty()) {
            run("tap " + id);
            break;
          }
        awaitState([&](const json& s) { return s["modals"].empty() || s["modals"].back() != top; }, 2);
      }
    };
    // A level from the menu won by its stored solution, its reward collected.
    auto winFromMenu = [&] {
      int level = run("state")["level"];
      SCOPED_TRACE(level);
      enterFromMenu(false);
      json solved = run("solve");
      ASSERT_EQ(solved["result"], "Won") << solved.dump();
      EXPECT_EQ(solved["start_cleared"], 0) << "no rocket took a box the solution needs";
      collectWin();
      settleMenu();
      EXPECT_EQ(run("state")["level"], level + 1);
    };
    auto barButton = [&](const json& state, const std::string& booster) {
      return ButtonEndingWith(state, "/" + booster + "/use");
    };
    // The bar comes with the clock, at the first move: a box dragged a cell, whichever first can go.
    auto bringTheBar = [&] {
      json state = run("state");
      json boxes = state["board"]["boxes"];
      for (const json& box : boxes) {
        if (!barButton(state, "freezer").empty()) break;
        double step = state["board"]["cell"].get<double>();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          int x = box["x"], y = box["y"];
          run(fmt::format("drag {} {} {} {}", x, y, x + int(dx * step), y + int(dy * step)));
          state = awaitState([&](const json& s) { return !barButton(s, "freezer").empty(); }, 1);
          if (!barButton(state, "freezer").empty()) break;
        }
      }
      return state;
    };
    // Each booster used from the bar, its count going down, and the freezer, used up, bought from its shop.
    auto useAndBuyBoosters = [&] {
      using data::ResourceType;
      json state = bringTheBar();
      int cleared = state["board"]["cleared"];
      int64_t freezers = Owned(ResourceType::FreezerBooster), bombs = Owned(ResourceType::BombBooster),
              hammers = Owned(ResourceType::HammerBooster);
      ASSERT_GT(freezers, 0);
      ASSERT_GT(bombs, 0);
      ASSERT_GT(hammers, 0);
      ASSERT_TRUE(run("tap " + barButton(state, "freezer"))["ok"].get<bool>()) << state.dump();
      json frozen = awaitState([](const json& s) { return s["board"]["frozen"].get<double>() > 0; }, 3);
      EXPECT_GT(frozen["board"]["frozen"].get<double>(), 0) << frozen.dump();
      EXPECT_EQ(Owned(ResourceType::FreezerBooster), freezers - 1);

      ASSERT_TRUE(run("tap " + barButton(run("state"), "bomb"))["ok"].get<bool>());
      json bombed = awaitState(
          [&](const json& s) { return s["board"]["cleared"] == cleared + 1 && s["board"]["mode"] == "Normal"; }, 10);
      EXPECT_EQ(bombed["board"]["cleared"], cleared + 1) << bombed.dump();
      EXPECT_EQ(Owned(ResourceType::BombBooster), bombs - 1);

      json bar = awaitState([&](const json& s) { return !barButton(s, "hammer").empty(); }, 5);
      ASSERT_TRUE(run("tap " + barButton(bar, "hammer"))["ok"].get<bool>()) << bar.dump();
      json aiming = awaitState([](const json& s) { return s["board"]["mode"] == "Hammer"; }, 3);
      ASSERT_EQ(aiming["board"]["mode"], "Hammer") << aiming.dump();
      const json& target = aiming["board"]["boxes"].at(0);
      run(fmt::format("tap {} {}", target["x"].get<int>(), target["y"].get<int>()));
      json hammered = awaitState(
          [&](const json& s) { return s["board"]["cleared"] == cleared + 2 && s["board"]["mode"] == "Normal"; }, 10);
      EXPECT_EQ(hammered["board"]["cleared"], cleared + 2) << hammered.dump();
      EXPECT_EQ(Owned(ResourceType::HammerBooster), hammers - 1);

      // The freezers used up: the button then opens the freezer's shop, which sells them for coins.
      for (int tries = 0; Owned(ResourceType::FreezerBooster) > 0 && tries < 40; ++tries) {
        run("tap " + barButton(run("state"), "freezer"));
        run("wait 1");
      }
      ASSERT_EQ(Owned(ResourceType::FreezerBooster), 0);
      run("tap " + barButton(run("state"), "freezer"));
      json shop = awaitState([](const json& s) { return !ButtonEndingWith(s, "/buy").empty(); }, 5);
      ASSERT_EQ(shop["modals"], json::array({"prefab_modal_booster_freezer"})) << shop.dump();
      int64_t coins = Owned(ResourceType::Coin);
      std::string buy = ButtonEndingWith(shop, "/buy");
      int64_t price = PriceOn(shop, buy);
      // The segment's price of a freezer times the bundle's count.
      EXPECT_EQ(price, FreezerBundlePrice) << shop.dump();
      ASSERT_GE(coins, price) << "the wins and the community's reward pay for the freezers";
      ASSERT_TRUE(run("tap " + buy)["ok"].get<bool>()) << shop.dump();
      json bought = awaitState([](const json& s) { return s["modals"].empty(); }, 5);
      EXPECT_EQ(bought["modals"], json::array()) << bought.dump();
      EXPECT_GT(Owned(ResourceType::FreezerBooster), 0);
      EXPECT_EQ(Owned(ResourceType::Coin), coins - price);
    };

    // On a later level, the bomb and the hammer used up. Their shops then ask more coins than are left, so their Buy
    // opens the shop, where a coin pack comes through the sandbox store's own dialog; back in each booster's shop, Buy
    // takes the coins.
    auto useUp = [&](const std::string& booster, data::ResourceType type) {
      for (int tries = 0; Owned(type) > 0 && tries < 10; ++tries) {
        int before = run("state")["board"]["cleared"];
        ASSERT_TRUE(run("tap " + barButton(run("state"), booster))["ok"].get<bool>());
        if (booster == "hammer") {
          json aim = awaitState([](const json& s) { return s["board"]["mode"] == "Hammer"; }, 3);
          ASSERT_EQ(aim["board"]["mode"], "Hammer") << aim.dump();
          run("wait 0.5");  // the hammer's view comes in
          const json& box = aim["board"]["boxes"].at(0);
          run(fmt::format("tap {} {}", box["x"].get<int>(), box["y"].get<int>()));
        }
        json used = awaitState(
            [&](const json& s) { return s["board"]["cleared"] > before && s["board"]["mode"] == "Normal"; }, 10);
        ASSERT_GT(used["board"]["cleared"], before) << booster << " cleared no tray: " << used.dump();
        run("wait 0.5");
      }
      ASSERT_EQ(Owned(type), 0);
    };
    auto buyShortOfCoins = [&](const std::string& booster, data::ResourceType type, const std::string& key) {
      using data::ResourceType;
      run("tap " + barButton(run("state"), booster));
      json sale = awaitState([&](const json& s) { return !ButtonEndingWith(s, key + "/Dialog/Panel/buy").empty(); }, 5);
      ASSERT_EQ(sale["modals"], json::array({key})) << sale.dump();
      std::string saleBuy = ButtonEndingWith(sale, key + "/Dialog/Panel/buy");
      int64_t cost = PriceOn(sale, saleBuy);
      if (Owned(ResourceType::Coin) < cost) {
        ASSERT_TRUE(run("tap " + saleBuy)["ok"].get<bool>());
        json store = awaitState([](const json& s) { return !ButtonEndingWith(s, "coin_pack_2/buy").empty(); }, 5);
        for (int drags = 0; drags < 10 && ButtonEndingWith(store, "coin_pack_2/buy").empty(); ++drags) {
          run("drag 90 600 90 480");  // down the list, by the cards' pictures
          run("wait 1.5");
          store = run("state");
        }
        ASSERT_EQ(store["modals"].back(), "prefab_modal_shop") << store.dump();
        int64_t before = Owned(ResourceType::Coin);
        ASSERT_TRUE(run("tap " + ButtonEndingWith(store, "coin_pack_2/buy"))["ok"].get<bool>()) << store.dump();
        json dialog = awaitState([](const json& s) { return !ButtonEndingWith(s, "/approve").empty(); }, 5);
        ASSERT_TRUE(run("tap " + ButtonEndingWith(dialog, "/approve"))["ok"].get<bool>()) << dialog.dump();
        awaitState([&](const json&) { return Owned(ResourceType::Coin) > before; }, 5);
        EXPECT_EQ(Owned(ResourceType::Coin), before + CoinPack2);
        closeTop("prefab_modal_shop", json::array({key}));  // back to the booster's shop
        run("wait 0.5");
        sale = run("state");
        saleBuy = ButtonEndingWith(sale, key + "/Dialog/Panel/buy");
      }
      int64_t before = Owned(ResourceType::Coin);
      ASSERT_TRUE(run("tap " + saleBuy)["ok"].get<bool>());
      json bought = awaitState([](const json& s) { return s["modals"].empty(); }, 5);
      EXPECT_EQ(bought["modals"], json::array()) << bought.dump();
      EXPECT_GT(Owned(type), 0);
      EXPECT_EQ(Owned(ResourceType::Coin), before - cost);
      run("wait 3");  // the shop's way out, and the bar is live again
    };
    auto useUpAndBuyBombsAndHammers = [&] {
      using data::ResourceType;
      bringTheBar();
      useUp("bomb", ResourceType::BombBooster);
      buyShortOfCoins("bomb", ResourceType::BombBooster, "prefab_modal_booster_bomb");
      useUp("hammer", ResourceType::HammerBooster);
      buyShortOfCoins("hammer", ResourceType::HammerBooster, "prefab_modal_booster_hammer");
      // A hammer bought in a level is taken up at once; put down again by its view's cancel.
      json aiming = run("state");
      if (aiming["board"]["mode"] == "Hammer") {
        ASSERT_TRUE(run("tap " + ButtonEndingWith(aiming, "HammerView/Cancel/cancel"))["ok"].get<bool>());
        EXPECT_EQ(awaitState([](const json& s) { return s["board"]["mode"] == "Normal"; }, 3)["board"]["mode"],
                  "Normal");
      }
    };

    // The first levels, each into the next by Next on the win popup, or by the menu's Play.
    bool menuSeen = false;
    for (int level = 1; level <= FirstLevels; ++level) {
      SCOPED_TRACE(level);
      if (level == PreLevelGiftLevel) {
        // The pre-level modal's first showing gives a timer and a rocket and chooses both. The rocket would clear a
        // box the level's stored solution counts on, so it is put back for a later level. The monthly pass, which
        // opens at this level too, announces itself first.
        testing_support::CloseMenuPopups(driver);
        json menuNow = awaitState([](const json& s) { return !ButtonEndingWith(s, "/play").empty(); }, 10);
        ASSERT_TRUE(run("tap " + ButtonEndingWith(menuNow, "/play"))["ok"].get<bool>()) << menuNow.dump();
        json prepare = awaitState([](const json& s) { return !ButtonEndingWith(s, "/unchoose_rocket").empty(); }, 5);
        EXPECT_FALSE(ButtonEndingWith(prepare, "/unchoose_timer").empty()) << prepare.dump();
        ASSERT_TRUE(run("tap " + ButtonEndingWith(prepare, "/unchoose_rocket"))["ok"].get<bool>()) << prepare.dump();
        run("wait 0.5");
        EXPECT_FALSE(ButtonEndingWith(run("state"), "/choose_rocket").empty());
      }
      auto entered = levels::EnterLevel(driver, faults);
      ASSERT_FALSE(entered) << *entered << "\n" << run("state").dump();
      ASSERT_EQ(run("state")["level"], level);
      for (const Introduction& introduction : Introductions)
        if (introduction.level == level) {
          json shown = awaitState(
              [&](const json& s) { return !s["modals"].empty() && s["modals"].back() == introduction.modal; }, 10);
          EXPECT_EQ(shown["modals"], json::array({introduction.modal})) << shown.dump();
        }
      json solved = run("solve");
      ASSERT_EQ(solved["result"], "Won") << solved.dump();
      for (const StartEffect& effect : StartEffects)
        if (effect.level == level) {
          EXPECT_NEAR(solved["start_seconds"].get<int>(), effect.seconds, 2) << solved.dump();
          EXPECT_EQ(solved["start_cleared"], effect.cleared) << solved.dump();
        }
      collectWin();
      json after = awaitState(
          [&](const json& s) { return s["modals"].empty() && (s["context"] == "menu" || s["layout"] == level + 1); },
          10);
      menuSeen = menuSeen || after["context"] == "menu";
    }
    // The menu comes, its Play button naming the level the player reached.
    json menu = awaitState([](const json& s) { return s["context"] == "menu" && s["modals"].empty(); }, 10);
    if (menu["context"] != "menu") {
      // The level after the last comes straight on: its give-up button leads home.
      run("tap " + ButtonEndingWith(menu, "/give_up"));
      menu = awaitState([](const json& s) { return s["context"] == "menu" && s["modals"].empty(); }, 10);
    }
    ASSERT_EQ(menu["context"], "menu") << menu.dump();
    EXPECT_EQ(menu["level"], FirstLevels + 1);
    EXPECT_TRUE(HasText(menu, "Level " + std::to_string(FirstLevels + 1))) << menu["texts"].dump();
    if (!menuSeen) std::printf("[ NOTE     ] the menu first came after level %d\n", FirstLevels);

    // The offers the menu pops up for a player of this level, each closed by its own way out.
    for (int pass = 0; pass < 3; ++pass) {
      testing_support::CloseMenuPopups(driver);
      run("wait 1");
    }

    // The community's reward, joined from the menu's settings: coins once.
    {
      int64_t coins = Owned(data::ResourceType::Coin);
      json home = awaitState([](const json& s) { return !ButtonEndingWith(s, "/settings").empty(); }, 10);
      ASSERT_TRUE(run("tap " + ButtonEndingWith(home, "/settings"))["ok"].get<bool>()) << home.dump();
      json settings = awaitState([](const json& s) { return !ButtonEndingWith(s, "/community").empty(); }, 5);
      ASSERT_TRUE(run("tap " + ButtonEndingWith(settings, "/community"))["ok"].get<bool>()) << settings.dump();
      run("wait 0.5");
      EXPECT_EQ(Owned(data::ResourceType::Coin), coins + CommunityCoins);
      closeTop("prefab_modal_menu_settings");
    }
    // One more level won while the streak gives seconds and no rocket yet.
    winFromMenu();

    // Every life given up: Play, then the give-up button of the level's top bar, each costing a life that the
    // header's counter shows. Between two, the level is won (which keeps the life put down for it), its coins
    // towards the refill; the give-up before it broke the streak, so no rocket comes to spoil its solution.
    ASSERT_EQ(Lives(), FullLives);
    for (int64_t left = FullLives - 1; left >= 0; --left) {
      SCOPED_TRACE(left);
      bool first = left == FullLives - 1;
      if (!first) {
        winFromMenu();
        EXPECT_EQ(Lives(), left + 1);
      }
      // The rocket kept from the gift, chosen for the first of these levels, clears a box as the level starts, and
      // so does the streak's at four wins in a row.
      enterFromMenu(first);
      ASSERT_TRUE(run("until level 10")["ok"].get<bool>());
      run("wait 2");  // a look at the board before giving up
      json started = awaitState([](const json& s) { return !s["board"].is_object() || !s["board"]["starting"]; }, 15);
      if (first) EXPECT_EQ(started["board"]["cleared"], 2) << started.dump();
      if (first) useAndBuyBoosters();
      if (left == FullLives - 2) useUpAndBuyBombsAndHammers();
      json playing = run("state");
      std::string giveUp = ButtonEndingWith(playing, "/give_up");
      ASSERT_FALSE(giveUp.empty()) << playing.dump();
      run("tap " + giveUp);
      // Leaving a running level costs a life: the warning says so, and its give-up goes home.
      for (int tries = 0; tries < 5; ++tries) {
        json warning = awaitState([](const json& s) { return !ButtonEndingWith(s, "/Panel/give_up").empty(); }, 2);
        std::string leave = ButtonEndingWith(warning, "/Panel/give_up");
        if (leave.empty() || run("tap " + leave)["ok"].get<bool>()) break;
        run("wait 0.5");
      }
      ASSERT_TRUE(run("until menu 10")["ok"].get<bool>()) << run("state").dump();
      run("wait 1");
      settleMenu();
      json back = run("state");
      EXPECT_EQ(Lives(), left);
      EXPECT_TRUE(HasText(back, std::to_string(left))) << back["texts"].dump();
    }
    int reached = run("state")["level"];
    // With none left, the pre-level modal's Play starts no level: it offers the refill instead, left for now.
    run("tap " + ButtonEndingWith(run("state"), "/play"));
    json prepare = awaitState(
        [](const json& s) { return !ButtonEndingWith(s, "prefab_modal_game_prepare/Dialog/Panel/play").empty(); }, 5);
    run("tap " + ButtonEndingWith(prepare, "prefab_modal_game_prepare/Dialog/Panel/play"));
    json offered =
        awaitState([](const json& s) { return !s["modals"].empty() && s["modals"].back() == RefillOnPlayKey; }, 5);
    EXPECT_EQ(offered["context"], "menu");
    EXPECT_EQ(offered["modals"], json::array({RefillOnPlayKey})) << offered.dump();
    EXPECT_EQ(Lives(), 0);
    closeTop(RefillOnPlayKey);

    // Half an hour later a life has come back, and the counter says so.
    run("skip " + std::to_string(LifeSeconds + 1));
    run("wait 2");
    EXPECT_EQ(Lives(), 1);
    EXPECT_TRUE(HasText(run("state"), "1"));

    // The header's lives open the refill, which the coins won pay for: full lives, its price spent, once.
    {
      int64_t coins = Owned(data::ResourceType::Coin);
      ASSERT_GE(coins, RefillPrice) << claimed << " wins claimed twice over";
      ASSERT_TRUE(run("tap " + ButtonEndingWith(run("state"), "/refill_lives"))["ok"].get<bool>());
      json refill = awaitState(
          [](const json& s) { return !testing_support::DrivenGame::ButtonOf(s, RefillLivesKey, "refill").empty(); }, 5);
      ASSERT_EQ(refill["modals"], json::array({RefillLivesKey})) << refill.dump();
      EXPECT_TRUE(HasText(refill, ui::GroupedNumber(RefillPrice))) << refill["texts"].dump();
      ASSERT_TRUE(
          run("tap " + testing_support::DrivenGame::ButtonOf(refill, RefillLivesKey, "refill"))["ok"].get<bool>());
      json full = awaitState([](const json& s) { return s["modals"].empty(); }, 5);
      EXPECT_EQ(full["modals"], json::array()) << full.dump();
      EXPECT_EQ(Lives(), FullLives);
      EXPECT_EQ(Owned(data::ResourceType::Coin), coins - RefillPrice);
      EXPECT_TRUE(HasText(full, std::to_string(FullLives))) << full["texts"].dump();
    }
    reachedLevel = reached;

    // Music, sound and vibration switched off in the menu's settings.
    ASSERT_TRUE(run("tap " + ButtonEndingWith(run("state"), "/settings"))["ok"].get<bool>());
    json settings = awaitState([](const json& s) { return !ButtonEndingWith(s, "/Row_music/music").empty(); }, 5);
    ASSERT_EQ(settings["modals"], json::array({"prefab_modal_menu_settings"})) << settings.dump();
    bool vibration = !ButtonEndingWith(settings, "/Row_vibration/vibration").empty();
    if (!vibration) std::printf("[ NOTE     ] the settings show no vibration switch on this device\n");
    for (const char* row : {"music", "sound", "vibration"}) {
      std::string id = ButtonEndingWith(settings, fmt::format("/Row_{0}/{0}", row));
      if (!id.empty()) EXPECT_TRUE(run("tap " + id)["ok"].get<bool>()) << row;
    }
    run("wait 0.5");
    ASSERT_TRUE(
        run("tap " + ButtonEndingWith(run("state"), "prefab_modal_menu_settings/Dialog/Panel/Close/close"))["ok"]
            .get<bool>());
    EXPECT_EQ(awaitState([](const json& s) { return s["modals"].empty(); }, 5)["modals"], json::array());
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    EXPECT_FALSE(local.IsMusicEnabled());
    EXPECT_FALSE(local.IsSFXEnabled());
    EXPECT_NE(local.IsVirationEnabled(), vibration);
    vibrationSwitched = vibration;
    driver.EndOfInput();
  }

  // The game started again on the same save: the level reached and the life won back are kept.
  {
    auto host = GameHost::Create({.dataFolder = folder, .headless = true});
    ASSERT_TRUE(host) << host.Message();
    drive::GameDriver driver(*host.Value());
    json ready = json::parse(driver.Execute("until ready"));
    ASSERT_TRUE(ready["ok"].get<bool>()) << ready.dump();
    json state = json::parse(driver.Execute("state"));
    EXPECT_EQ(state["level"], reachedLevel);
    EXPECT_EQ(Lives(), FullLives);
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    EXPECT_FALSE(local.IsMusicEnabled());
    EXPECT_FALSE(local.IsSFXEnabled());
    EXPECT_NE(local.IsVirationEnabled(), vibrationSwitched);
    for (const auto& fault : state["faults"]) faults.push_back(fault.get<std::string>());
    driver.EndOfInput();
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace app
