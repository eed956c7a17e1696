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
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "ui/menu/MenuOfferButtons.h"
#include "ui/navigation/ScreenNavigator.h"
#include "ui/screens/MenuScreen.h"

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

struct OfferGame {
  OfferGame(const std::string& name, int level, const std::string& services,
            std::optional<platform::DateTime> clock = std::nullopt) {
    folder = std::filesystem::path(::testing::TempDir()) / ("vantorel-offers-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "services.json") << services;
    made = GameHost::Create({.dataFolder = folder, .headless = true, .clock = clock, .startLevel = level});
    if (made) driver.emplace(*made.Value());
  }
  ~OfferGame() {
    if (driver) driver->EndOfInput();
  }
  json Run(const std::string& command) { return json::parse(testing_support::DriverOf(driver).Execute(command)); }
  // On the menu with the start's popups left open, as a player sees them.
  bool AtMenu() { return made && Run("until menu")["ok"].get<bool>() && Run("wait 2")["ok"].get<bool>(); }
  std::vector<std::string> Modals() { return Run("state")["modals"].get<std::vector<std::string>>(); }
  bool Showing(std::string_view key) {
    auto modals = Modals();
    return std::find(modals.begin(), modals.end(), key) != modals.end();
  }
  // The id of the first button a finger could hit whose id holds part, or empty.
  std::string Button(std::string_view part) {
    const json state = Run("state");
    for (const auto& button : state["buttons"]) {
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
  // Taps the button of modal key named leaf.
  bool TapIn(std::string_view key, std::string_view leaf) {
    const json state = Run("state");
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if (id.find(std::string(key) + "/") != std::string::npos && id.ends_with("/" + std::string(leaf)))
        return Run("tap " + id)["ok"].get<bool>() && Run("wait 1")["ok"].get<bool>();
    }
    return false;
  }
  // Closes the popups the menu queued, by their own buttons, and tells which opened, in order.
  std::vector<std::string> ClosePopups() {
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
      auto modals = Modals();
      if (modals.empty()) break;
      seen.push_back(modals.back());
      if (!TapIn(modals.back(), "close") && !TapIn(modals.back(), "no_thanks")) break;
    }
    return seen;
  }
  bool Blocked() { return Run("state")["blocked"].get<bool>(); }
  // The menu shows again, as when a level ends, setting its buttons up anew.
  void ShowMenuAgain() {
    std::vector<ui::MenuScreen*> menus;
    made.Value()->runtime().world().FindObjectsOfType(menus);
    for (ui::MenuScreen* menu : menus) menu->SetContextVisibility(true, false);
    Run("wait 1");
    ClosePopups();
  }
  bool HasTextStarting(std::string_view start) {
    auto texts = Texts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return text.starts_with(start); });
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

// Each offer from its menu button: closed without buying, then bought, granting its table and its extra effect
// once.
TEST(OfferDrive, EachOfferOpensFromItsButtonAndGrantsItsPackOnce) {
  struct Case {
    const char* name;
    int level;
    std::optional<platform::DateTime> clock;
    const char* button;
    std::string_view key;
    Owned granted;
    std::function<void()> prepare;
    std::function<void(OfferGame&)> extra;
    const char* closer = "close";
    bool closesOnBuy = true;
    bool pinataTier = false;  // grants the player's pinata tier rather than `granted`
  };
  const Case cases[] = {
      {"starter",
       20,
       std::nullopt,
       "/starter_pack/",
       Starter,
       {2000, 5, 5, 5},
       nullptr,
       [](OfferGame& game) {
         EXPECT_TRUE(Local().HasBoughtStarterPack());
         EXPECT_TRUE(game.Button("/starter_pack/").empty()) << "the starter button stays after its purchase";
       }},
      {"limited",
       30,
       std::nullopt,
       "/limited_pack/",
       Limited,
       {4000, 3, 3, 3},
       nullptr,
       [](OfferGame& game) {
         EXPECT_EQ(Local().LimitedPackBoughtCount(), 1);
         EXPECT_FALSE(game.Button("/limited_pack/").empty()) << "two more limited packs are on sale";
         game.Tap("/limited_pack/");
         EXPECT_TRUE(game.HasText("2/3 AVAILABLE"));
       }},
      {"halloween",
       30,
       InHalloween,
       "/seasonal_pack/",
       Halloween,
       {5400, 3, 3, 3},
       nullptr,
       [](OfferGame&) {
         EXPECT_EQ(Local().GetSeasonalSalePackBoughtCount(data::SeasonalType::Halloween), 1);
         EXPECT_TRUE(Local().IsInUnlimitedLivesStatus()) << "its 30 minutes of free play";
       }},
      // Players of the second purchase type are not offered it: this one is of the first.
      {"no_timer",
       25,
       std::nullopt,
       "/no_timer/",
       NoTimer,
       {},
       [] { Local().PlayerService().Player().Monet()->IapType = 1; },
       [](OfferGame& game) {
         EXPECT_NEAR(double(Local().CheckNoTimerRemainingTime()), 172800, 10) << "48 hours from now";
         // With the time running, the button says so and opens nothing.
         ASSERT_TRUE(game.Tap("/no_timer/"));
         json state = game.Run("state");
         EXPECT_TRUE(state["modals"].empty()) << state.dump();
         EXPECT_NE(state["toasts"].dump().find("You still got time, mate!"), std::string::npos) << state.dump();
       }},
      {"piggy",
       20,
       std::nullopt,
       "/piggy_bank/",
       Piggy,
       {2000, 0, 0, 0},
       [] { Local().AddCoinToPiggyBank(2000); },
       [](OfferGame& game) {
         EXPECT_TRUE(Local().HasBreakPiggy());
         game.Tap("/piggy_bank/");
         EXPECT_TRUE(game.HasText("The bank opens again in")) << "a paid-out bank rests until midnight";
       }},
      {"remove_ads",
       20,
       std::nullopt,
       "/remove_ads",
       RemoveAds,
       {},
       nullptr,
       [](OfferGame& game) {
         EXPECT_TRUE(Local().HasBoughtRemoveAds());
         EXPECT_TRUE(game.Button("/remove_ads").empty()) << "the header's button goes with the ads";
       },
       "no_thanks"},
      // The first of the week's pinatas: the modal stays with one buy fewer left; the last closes it.
      {"pinata",
       20,
       OnSaturday,
       "/pinata_pack/",
       Pinata,
       {},
       nullptr,
       [](OfferGame& game) {
         EXPECT_EQ(Local().PinataBoughtCount(), 1);
         EXPECT_TRUE(game.HasText("2/3"));
         for (int buy = 2; buy <= 3; ++buy) {
           ASSERT_TRUE(game.TapIn(Pinata, "buy"));
           game.Run("wait 2");
         }
         EXPECT_EQ(Local().PinataBoughtCount(), 3);
         EXPECT_FALSE(game.Showing(Pinata)) << "the last pinata of the week closes its modal";
         EXPECT_TRUE(game.Button("/pinata_pack/").empty()) << "no pinata is left this week";
       },
       "close",
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferGame game(c.name, c.level, Approve, c.clock);
    START_OR_SKIP(game);
    game.ClosePopups();
    if (c.prepare) {
      c.prepare();
      game.ShowMenuAgain();
    }
    Owned before = Owned::Now();
    Owned granted = c.granted;
    if (c.pinataTier)
      for (const data::ResourceData& entry : data::Constant::PINATAS_RESOURCES_DATA()[Local().CurrentPinataId() - 1]) {
        if (entry.resourceType == ResourceType::Coin) granted.coins += entry.amount;
        if (entry.resourceType == ResourceType::FreezerBooster) granted.freezers += entry.amount;
        if (entry.resourceType == ResourceType::HammerBooster) granted.hammers += entry.amount;
        if (entry.resourceType == ResourceType::BombBooster) granted.bombs += entry.amount;
      }
    ASSERT_TRUE(game.Tap(c.button)) << game.Run("state").dump();
    ASSERT_TRUE(game.Showing(c.key));
    ASSERT_TRUE(game.TapIn(c.key, c.closer));
    EXPECT_FALSE(game.Showing(c.key));
    EXPECT_EQ(Owned::Now() - before, Owned{}) << "closed without buying";

    ASSERT_TRUE(game.Tap(c.button));
    ASSERT_TRUE(game.TapIn(c.key, "buy"));
    game.Run("wait 2");
    EXPECT_EQ(game.Showing(c.key), !c.closesOnBuy);
    EXPECT_FALSE(game.Blocked()) << "the wait screen stays";
    EXPECT_EQ(Owned::Now() - before, granted);
    if (c.extra) c.extra(game);
    EXPECT_EQ(game.Run("state")["faults"], json::array());
  }
}

// The menu's popups queue the offers due, in order, each awaited; one bought from its popup is granted and the
// queue goes on.
TEST(OfferDrive, TheMenuPopupsQueueTheOffersDue) {
  OfferGame game("popups", 30, Approve, InHalloween);
  START_OR_SKIP(game);
  ASSERT_TRUE(game.Showing(Starter)) << game.Run("state").dump();
  ASSERT_TRUE(game.TapIn(Starter, "close"));
  ASSERT_TRUE(game.Showing(Limited));
  Owned before = Owned::Now();
  ASSERT_TRUE(game.TapIn(Limited, "buy"));
  game.Run("wait 2");
  EXPECT_EQ(Owned::Now() - before, (Owned{4000, 3, 3, 3}));
  ASSERT_TRUE(game.Showing(Halloween)) << "the queue goes on after a purchase";
  ASSERT_TRUE(game.TapIn(Halloween, "close"));
  // After the offers the month's pass announces itself, in October's theme, and then the weekly race introduces
  // itself once.
  ASSERT_TRUE(game.Showing("prefab_modal_start_bp_hlw"));
  ASSERT_TRUE(game.TapIn("prefab_modal_start_bp_hlw", "close"));
  ASSERT_TRUE(game.Showing(data::Constant::MODAL_MIRROW_RACE)) << game.Run("state").dump();
  ASSERT_TRUE(game.TapIn(data::Constant::MODAL_MIRROW_RACE, "close"));
  EXPECT_TRUE(game.Modals().empty());
  EXPECT_TRUE(Local().HasShowStarterPack());
  EXPECT_TRUE(Local().HasShowLimitedPack());
  EXPECT_TRUE(Local().GetHasShowSeasonalPack(data::SeasonalType::Halloween));

  // A full bank and ten losses bring the piggy bank and the no-timer offer at the menu's next showing.
  Local().AddCoinToPiggyBank(3000);
  Local().SetLoseCount(10);
  ui::ScreenNavigator::Instance().CheckToShowMenuScreenAwaitablePopUps();
  game.Run("wait 1");
  EXPECT_EQ(game.ClosePopups(), (std::vector<std::string>{std::string(Piggy), std::string(NoTimer)}));
  EXPECT_TRUE(Local().HasShowPiggyBank());
  EXPECT_EQ(game.Run("state")["faults"], json::array());
}

// A purchase that is cancelled, or that the store cannot start, grants nothing, leaves no wait screen and keeps
// the offer open; a second press while one runs starts nothing more.
TEST(OfferDrive, CancelUnreadyStoreAndASecondPressGrantNothingMore) {
  struct Case {
    const char* name;
    const char* store;
    bool failToast;
  };
  const Case cases[] = {
      {"cancel", R"({"outcome": "cancel"})", true},
      {"unready", R"({"available": false})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferGame game(std::string("fail-") + c.name, 20, Services(c.store));
    START_OR_SKIP(game);
    game.ClosePopups();
    Owned before = Owned::Now();
    ASSERT_TRUE(game.Tap("/starter_pack/"));
    ASSERT_TRUE(game.TapIn(Starter, "buy"));
    game.Run("wait 1");
    json state = game.Run("state");
    EXPECT_TRUE(game.Showing(Starter));
    EXPECT_FALSE(state["blocked"].get<bool>());
    EXPECT_EQ(state["toasts"].dump().find(FailToast) != std::string::npos, c.failToast) << state.dump();
    EXPECT_EQ(Owned::Now() - before, Owned{});
    EXPECT_FALSE(Local().HasBoughtStarterPack());
  }

  // The sandbox's dialog asks; a second press meanwhile is refused, and the approval grants once.
  OfferGame game("second-press", 20, Services(R"({"outcome": "ask"})"));
  START_OR_SKIP(game);
  game.ClosePopups();
  Owned before = Owned::Now();
  ASSERT_TRUE(game.Tap("/starter_pack/"));
  ASSERT_TRUE(game.TapIn(Starter, "buy"));
  game.Run("tap " + game.Button(std::string(Starter) + "/"));  // the wait screen takes the finger
  std::string approve = game.Button("/approve");
  ASSERT_FALSE(approve.empty()) << game.Run("state").dump();
  game.Run("tap " + approve);
  game.Run("wait 2");
  EXPECT_EQ(Owned::Now() - before, (Owned{2000, 5, 5, 5}));
  EXPECT_FALSE(game.Showing(Starter));
  EXPECT_FALSE(game.Blocked());
}

// The countdown buttons read the time left and go once it has run out.
TEST(OfferDrive, CountdownButtonsHideWhenTheirTimeRunsOut) {
  struct Case {
    const char* name;
    int level;
    std::optional<platform::DateTime> clock;
    const char* button;
    const char* shown;  // the countdown's text a few seconds after the start
    int skip;           // seconds that end the offer
  };
  const Case cases[] = {
      // The limited pack ends three days after the UTC day of the first start; the driver starts at noon.
      {"limited", 30, std::nullopt, "/limited_pack/", "2d 11h", 2 * 86400 + 12 * 3600},
      {"pinata", 20, OnSaturday, "/pinata_pack/", "1d 11h", 36 * 3600},
      {"halloween", 30, InHalloween, "/seasonal_pack/", "15d 11h", 15 * 86400 + 12 * 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferGame game(std::string("countdown-") + c.name, c.level, Approve, c.clock);
    START_OR_SKIP(game);
    game.ClosePopups();
    ASSERT_FALSE(game.Button(c.button).empty());
    EXPECT_TRUE(game.HasText(c.shown)) << game.Run("state")["texts"].dump();
    game.Run("skip " + std::to_string(c.skip - 60));
    game.Run("wait 1.5");
    EXPECT_FALSE(game.Button(c.button).empty()) << "a minute is left";
    EXPECT_TRUE(game.HasTextStarting("0m ")) << game.Run("state")["texts"].dump();
    game.Run("skip 60");
    game.Run("wait 1.5");
    EXPECT_TRUE(game.Button(c.button).empty()) << "the offer has ended";
  }
}

// The bank fills with each win; it breaks only from half full; a bank that can hold nothing shows an empty bar.
TEST(OfferDrive, PiggyBankFillsWithWinsAndBreaksFromHalfFull) {
  {
    OfferGame game("piggy-win", 20, Approve);
    START_OR_SKIP(game);
    game.ClosePopups();
    testing_support::ReachLevel(testing_support::DriverOf(game.driver));
    ASSERT_EQ(game.Run("solve")["result"], "Won");
    ASSERT_TRUE(game.Run("until modal prefab_modal_result_win")["ok"].get<bool>());
    EXPECT_EQ(Local().PiggyBankCoin(), 40);
  }
  {
    OfferGame game("piggy-half", 20, Approve);
    START_OR_SKIP(game);
    game.ClosePopups();
    Local().AddCoinToPiggyBank(1499);
    ASSERT_TRUE(game.Tap("/piggy_bank/"));
    EXPECT_TRUE(game.HasText("1499/1500"));
    EXPECT_TRUE(game.HasText("1499/3000"));
    ASSERT_TRUE(game.TapIn(Piggy, "buy"));
    EXPECT_NE(game.Run("state")["toasts"].dump().find("You cannot break the pig now!"), std::string::npos);
    EXPECT_TRUE(game.Showing(Piggy));
    ASSERT_TRUE(game.TapIn(Piggy, "close"));
    Local().AddCoinToPiggyBank(1);
    Owned before = Owned::Now();
    ASSERT_TRUE(game.Tap("/piggy_bank/"));
    ASSERT_TRUE(game.TapIn(Piggy, "buy"));
    game.Run("wait 2");
    EXPECT_EQ((Owned::Now() - before).coins, 1500);
    EXPECT_FALSE(game.Showing(Piggy));
  }
  {
    OfferGame game("piggy-zero", 20,
                   Services(R"({"outcome": "approve"})", R"({"piggy_config": {"0": 5, "1": 0, "2": 40}})"));
    START_OR_SKIP(game);
    game.ClosePopups();
    Local().AddCoinToPiggyBank(500);  // nothing goes in a bank of no room
    EXPECT_EQ(Local().PiggyBankCoin(), 0);
    ASSERT_TRUE(game.Tap("/piggy_bank/"));
    EXPECT_TRUE(game.HasText("0/0"));
    std::vector<monetisation::PiggyBankModal*> modals;
    game.made.Value()->runtime().world().FindObjectsOfType(modals);
    ASSERT_EQ(modals.size(), 1u);
    engine::Image* fill = modals[0]->_progressionFill.Get();
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(fill->Enabled()) << "the bar of an empty bank";
    EXPECT_EQ(fill->fillAmount, 0);
    ASSERT_TRUE(game.TapIn(Piggy, "buy"));
    EXPECT_NE(game.Run("state")["toasts"].dump().find("You cannot break the pig now!"), std::string::npos);
    EXPECT_EQ(game.Run("state")["faults"], json::array());
  }
}

TEST(OfferDrive, PiggyFillIsAShareOfTheBankAndEmptyWithoutRoom) {
  struct Case {
    int64_t coins, maximum;
    float fill;
  };
  for (Case c : {Case{1500, 3000, 0.5f}, Case{0, 3000, 0}, Case{3000, 3000, 1}, Case{4000, 3000, 1}, Case{0, 0, 0},
                 Case{10, 0, 0}, Case{10, -5, 0}})
    EXPECT_EQ(monetisation::PiggyBankModal::Fill(c.coins, c.maximum), c.fill) << c.coins << "/" << c.maximum;
}

}  // namespace
}  // namespace app

#undef START_OR_SKIP
