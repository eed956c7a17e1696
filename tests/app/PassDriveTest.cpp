// The monthly pass through the real game and the driver's clock: five weeks across a month's end and New Year in
// three time zones, with restarts and a kill at the end popup; the Halloween pass ending in November; records that
// no longer fit the tables; the deluxe pass bought from the shop; the clock jumping a year ahead and a week back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "core/time/TimeManager.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "liveops/BattlePassManager.h"
#include "liveops/pass/BattlePassButton.h"
#include "liveops/pass/BattlePassModal.h"
#include "monetisation/shop/PackElements.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "support/ScopedTimeZone.h"
#include "ui/navigation/ScreenNavigator.h"
#include "ui/screens/MenuScreen.h"

namespace app {
namespace {

using data::ResourceType;
using nlohmann::json;
using platform::DateTime;
using testing_support::DrivenGame;

constexpr std::string_view Services = R"({"store": {"outcome": "approve"}, "ads": {"fill": false}})";
constexpr const char* PassModal = "prefab_modal_bp";
constexpr const char* StartPopup = "prefab_modal_start_bp";
constexpr const char* EndPopup = "prefab_modal_end_bp";

data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }
liveops::BattlePassManager& Pass() { return *liveops::PassManager(); }
const data::PlayerBattlePassData& Record() { return *Local().PlayerService().Player().BattlePass(); }

DateTime At(const char* iso) { return DateTime::ParseIso8601(iso).Value(); }

// One run of the game on a data folder; a new run on the same folder is a restart.
struct PassRun {
  PassRun(const std::filesystem::path& folder, DateTime clock, int level = 20)
      : game({.dataFolder = folder, .headless = true, .clock = clock, .startLevel = level}) {}
  DrivenGame game;

  json Do(const std::string& command) { return game.Run(command); }
  json State() { return Do("state"); }
  std::string Top() {
    json state = State();
    return state["modals"].empty() ? std::string() : state["modals"].back().get<std::string>();
  }
  // Waits (at most fifteen seconds) for that modal to be the top one, closing the menu's other offers that come
  // before it in the queue by their own ways out.
  bool AwaitTop(std::string_view key) {
    for (int tries = 0; tries < 30; ++tries) {
      json state = State();
      std::string top = state["modals"].empty() ? std::string() : state["modals"].back().get<std::string>();
      if (top == key && !state["blocked"].get<bool>()) return true;
      if (!top.empty() && top != key && top.find("_bp") == std::string::npos &&
          top.find("deluxe_pass") == std::string::npos)
        if (!TapIn(top, "close")) TapIn(top, "no_thanks");
      Do("wait 0.5");
    }
    return false;
  }
  bool TapIn(std::string_view modal, std::string_view name) { return game.Tap(modal, name, 5); }
  // Closes whatever the menu popped up, by each popup's own way out, until the menu is bare.
  void CloseAll() {
    for (int i = 0; i < 12; ++i) {
      std::string top = Top();
      if (top.empty()) return;
      if (!TapIn(top, "close") && !TapIn(top, "no_thanks")) return;
      Do("wait 1");
    }
  }
  // The chest of rewards, opened and closed by its buttons; false when none showed.
  bool TakeChest() {
    if (!game.Tap("RewardChest", "open", 3)) return false;
    Do("wait 2.5");
    return game.Tap("RewardChest", "close", 3) && Do("wait 1")["ok"].get<bool>();
  }
  // The menu shown again, as when a level ends.
  void ShowMenu() {
    Do("until menu");
    std::vector<ui::MenuScreen*> menus;
    game.made.Value()->runtime().world().FindObjectsOfType(menus);
    for (ui::MenuScreen* menu : menus) menu->SetContextVisibility(true, false);
    Do("wait 1");
  }
  int64_t Coins() { return Local().GetResource(ResourceType::Coin); }
};

// What was on disk at that moment, as a kill would leave it: the save loop's last writes.
std::filesystem::path Snapshot(const std::filesystem::path& folder, const std::string& name) {
  auto copy = folder.parent_path() / name;
  std::filesystem::remove_all(copy);
  std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
  return copy;
}

struct Zone {
  const char* name;
  const char* tz;
};

class PassDriveTest : public ::testing::TestWithParam<Zone> {};

TEST_P(PassDriveTest, FiveWeeksAcrossNewYear) {
  testing_support::ScopedTimeZone zone(GetParam().tz);
  auto folder = testing_support::FreshDataFolder(std::string("vantorel-pass-") + GetParam().name, Services);
  std::string owedMonth;
  int64_t coinsBeforeEnd = 0;
  int32_t firstTable = 0;
  {
    PassRun run(folder, At("2026-11-26T12:00:00Z"));
    if (run.game.NoGl()) GTEST_SKIP() << "no OpenGL ES here";
    ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
    // A new player's first look: the start popup, then the pass modal from its button.
    ASSERT_TRUE(run.AwaitTop(StartPopup)) << run.State()["modals"].dump();
    EXPECT_EQ(Record().TimeStampEndEvent, core::TimeManager::ToStoredSeconds(At("2026-11-30T23:59:59Z")));
    firstTable = Record().CurrentConfigID;
    ASSERT_TRUE(run.TapIn(StartPopup, "start"));
    ASSERT_TRUE(run.AwaitTop(PassModal));
    EXPECT_FALSE(run.State()["blocked"].get<bool>());
    ASSERT_TRUE(run.TapIn(PassModal, "close"));
    run.CloseAll();

    // Wins: the director adds five points a win at the normal multiplier.
    for (int win = 0; win < 30; ++win) Pass().AddBattlePassPoint(5);
    EXPECT_EQ(Pass().BattlePassCachePoint(), 150);
    EXPECT_EQ(Pass().CountFXReceive(), 30);
    run.ShowMenu();
    EXPECT_EQ(Pass().CountFXReceive(), 0) << "the points flew to the button";
    run.CloseAll();

    // The modal plays the new points and then offers the reached rows.
    ASSERT_TRUE(run.game.Tap("battle_pass", "open"));
    ASSERT_TRUE(run.AwaitTop(PassModal));
    run.game.AwaitState([](const json& s) { return !s["blocked"].get<bool>(); }, 20);
    EXPECT_EQ(Pass().BattlePassPoint(), 150) << "the shown points caught up";
    liveops::BattlePassModal* modal = Pass().BattlePassModalView();
    ASSERT_NE(modal, nullptr);
    int32_t reached = Pass().GetCurrentStageFromPoint(150);
    ASSERT_GE(reached, 3);
    int64_t coins = run.Coins();
    for (int32_t stage = 0; stage < reached; ++stage) modal->Row(stage)->OnClaim();
    modal->Row(0)->OnClaim();  // a second claim of a claimed row grants nothing
    for (int32_t stage = 0; stage < reached; ++stage) EXPECT_TRUE(Local().IsBattlePassRewardClaimed(stage));
    EXPECT_FALSE(Local().IsBattlePassRewardClaimed(reached));
    EXPECT_GT(run.Coins(), coins);
    run.TakeChest();  // a row of several rewards shows its chest; what it holds is owned already

    // The deluxe pass through the sandbox store: eight lives, its first reward marked, the others to claim.
    ASSERT_TRUE(run.TapIn(PassModal, "activate"));
    ASSERT_TRUE(run.AwaitTop("prefab_modal_deluxe_pass"));
    ASSERT_TRUE(run.TapIn("prefab_modal_deluxe_pass", "buy"));
    ASSERT_TRUE(run.AwaitTop("prefab_modal_bought_bp")) << run.State()["modals"].dump();
    EXPECT_TRUE(Pass().HasDeluxePass());
    EXPECT_EQ(Local().MaxLives(), 8);
    EXPECT_TRUE(Local().IsBattlePassDeluxeClaimed(0));
    ASSERT_TRUE(run.TapIn("prefab_modal_bought_bp", "ok"));
    run.Do("wait 1");
    int64_t freezers = Local().GetResource(ResourceType::FreezerBooster);
    coins = run.Coins();
    modal->Row(1)->OnClaimDeluxe();
    EXPECT_TRUE(Local().IsBattlePassDeluxeClaimed(1));
    EXPECT_GT(run.Coins() + Local().GetResource(ResourceType::FreezerBooster) +
                  Local().GetResource(ResourceType::HammerBooster) + Local().GetResource(ResourceType::BombBooster),
              coins + freezers);
    run.TakeChest();
    run.Do("wait 1");
  }
  {
    // A restart two days on: the month's event and its claims are as they were.
    PassRun run(folder, At("2026-11-30T23:59:00Z"));
    ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
    run.Do("wait 2");
    EXPECT_EQ(Record().CurrentConfigID, firstTable);
    EXPECT_TRUE(Pass().HasDeluxePass());
    EXPECT_EQ(Pass().BattlePassCachePoint(), 150);
    run.CloseAll();
    EXPECT_GT(Pass().EventDuration().count(), 0);

    // Midnight passes with the menu open: the button's loop renews the event within a second.
    run.Do("skip 62");
    run.Do("wait 2");
    ASSERT_FALSE(Record().PendingEndRewards.empty()) << "the unclaimed deluxe rows wait, saved";
    EXPECT_TRUE(Record().RequestShowEndPopup);
    EXPECT_EQ(Pass().BattlePassCachePoint(), 0);
    EXPECT_FALSE(Pass().HasDeluxePass());
    EXPECT_EQ(Local().MaxLives(), 5);
    EXPECT_EQ(Record().TimeStampEndEvent, core::TimeManager::ToStoredSeconds(At("2026-12-31T23:59:59Z")));
    run.ShowMenu();
    ASSERT_TRUE(run.AwaitTop(EndPopup));
    coinsBeforeEnd = run.Coins();
    run.Do("wait 1");  // the save loop has written what a kill would leave
    owedMonth = Snapshot(folder, std::string("vantorel-pass-killed-") + GetParam().name).string();
  }
  {
    // Killed at the end popup: the next start shows it again, and it hands everything over once.
    PassRun run(owedMonth, At("2026-12-01T00:05:00Z"));
    ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
    ASSERT_TRUE(run.AwaitTop(EndPopup)) << run.State()["modals"].dump();
    EXPECT_EQ(run.Coins(), coinsBeforeEnd);
    std::vector<data::ResourceData> owed = Record().PendingEndRewards;
    int64_t owedCoins = 0;
    for (const auto& entry : owed)
      if (entry.resourceType == ResourceType::Coin) owedCoins += entry.amount;
    ASSERT_TRUE(run.TapIn(EndPopup, "collect"));
    ASSERT_TRUE(run.TakeChest());
    EXPECT_EQ(run.Coins(), coinsBeforeEnd + owedCoins);
    EXPECT_TRUE(Record().PendingEndRewards.empty());
    run.Do("wait 1");
    coinsBeforeEnd = run.Coins();
  }
  {
    // And once only: a restart shows the new month's start popup, no end popup, and grants nothing more.
    PassRun run(owedMonth, At("2026-12-02T09:00:00Z"));
    ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
    ASSERT_TRUE(run.AwaitTop(StartPopup)) << run.State()["modals"].dump();
    EXPECT_EQ(run.Coins(), coinsBeforeEnd);
    run.CloseAll();

    // New Year: December's event ends and January's begins, whatever the zone says the local date is.
    run.Do("skip " + std::to_string(29 * 86400 + 15 * 3600 + 30));  // 2027-01-01T00:00:30Z
    run.Do("wait 2");
    EXPECT_EQ(Record().TimeStampEndEvent, core::TimeManager::ToStoredSeconds(At("2027-01-31T23:59:59Z")));
    run.ShowMenu();
    ASSERT_TRUE(run.AwaitTop(EndPopup));
    // Only the first stage, which needs no points, was reached, and its reward was never claimed.
    int64_t coins = run.Coins();
    ASSERT_TRUE(run.TapIn(EndPopup, "close"));
    ASSERT_TRUE(run.TakeChest());
    EXPECT_EQ(run.Coins(), coins + 50);

    // A year ahead and a week back: a fresh event, a countdown that never reads below zero.
    run.Do("skip " + std::to_string(366 * 86400));
    run.Do("wait 2");
    EXPECT_GT(Pass().EventDuration().count(), 0);
    run.Do("skip " + std::to_string(-7 * 86400));
    run.Do("wait 2");
    EXPECT_GT(Pass().EventDuration().count(), 0);
    liveops::BattlePassButton* button = Pass().HomeButton();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->timerText.Get(), nullptr);
    EXPECT_EQ(button->timerText.Get()->text.find('-'), std::string::npos) << button->timerText.Get()->text;
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, PassDriveTest,
                         ::testing::Values(Zone{"Utc", "UTC0"}, Zone{"Tokyo", "JST-9"},
                                           Zone{"NewYork", "EST5EDT,M3.2.0,M11.1.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The end popup wears the theme of the pass that ended, though the new month has another.
TEST(PassPopupsDriveTest, HalloweenPassEndsInItsOwnTheme) {
  testing_support::ScopedTimeZone zone("UTC0");
  auto folder = testing_support::FreshDataFolder("vantorel-pass-halloween", Services);
  PassRun run(folder, At("2026-10-30T12:00:00Z"));
  if (run.game.NoGl()) GTEST_SKIP() << "no OpenGL ES here";
  ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
  ASSERT_TRUE(run.AwaitTop("prefab_modal_start_bp_hlw")) << run.State()["modals"].dump();
  run.CloseAll();
  run.ShowMenu();  // the menu sees the Halloween event running
  run.CloseAll();
  run.Do("skip " + std::to_string(2 * 86400));
  run.Do("wait 2");
  run.ShowMenu();
  EXPECT_TRUE(run.AwaitTop("prefab_modal_end_bp_hlw")) << run.State()["modals"].dump();
  ASSERT_TRUE(run.TapIn("prefab_modal_end_bp_hlw", "collect"));
  EXPECT_TRUE(run.TakeChest()) << "the first stage needs no points, and its reward was owed";
  run.ShowMenu();
  EXPECT_TRUE(run.AwaitTop(StartPopup)) << "November's pass is an everyday one";
}

// A saved pass that the tables no longer fit starts afresh or is padded; the start-up preload shows no points.
TEST(PassRecordDriveTest, RecordsThatNoLongerFitTheTables) {
  testing_support::ScopedTimeZone zone("UTC0");
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    bool newEvent;
  };
  const Case cases[] = {
      {"a table id no table carries", [](json& r) { r["11"] = 99; }, true},
      {"claim lists shorter than the table",
       [](json& r) {
         r["12"] = json::array({true});
         r["13"] = json::array();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto folder = testing_support::FreshDataFolder("vantorel-pass-record", Services);
    int32_t table = 0;
    {
      PassRun run(folder, At("2026-11-10T12:00:00Z"));
      if (run.game.NoGl()) GTEST_SKIP() << "no OpenGL ES here";
      ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
      table = Record().CurrentConfigID;
      run.Do("wait 1");
    }
    auto file = folder / "Save" / "PlayerBattlePassData.qzx";
    json record = json::parse(std::ifstream(file));
    record["5"] = 40;  // earned, not yet shown
    record["15"] = true;
    c.edit(record);
    std::ofstream(file) << record.dump();
    PassRun run(folder, At("2026-11-10T13:00:00Z"));
    ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
    run.Do("wait 2");
    size_t stages = Pass().Data().stages.size();
    ASSERT_GT(stages, 0u);
    EXPECT_EQ(Record().BattlePassRewardClaimed.size(), stages);
    EXPECT_EQ(Record().BattlePassDeluxeClaimed.size(), stages);
    if (c.newEvent) {
      EXPECT_NE(Pass().Data().eventID, 99);
      EXPECT_EQ(Pass().BattlePassCachePoint(), 0);
    } else {
      EXPECT_EQ(Record().CurrentConfigID, table);
      EXPECT_TRUE(Local().IsBattlePassRewardClaimed(0));
      EXPECT_EQ(Pass().BattlePassCachePoint(), 40);
      EXPECT_EQ(Pass().BattlePassPoint(), 0) << "the preload left the points for the player's first look";
    }
  }
}

// The track's rows get their widgets as they come near the viewport: the first stages, far below the current one
// when the modal opens, get them on the way down, show their own stage and state, and claim their own reward.
TEST(PassRowsDriveTest, RowsBuiltOnTheWayDownShowTheirStageAndClaimIt) {
  testing_support::ScopedTimeZone zone("UTC0");
  auto folder = testing_support::FreshDataFolder("vantorel-pass-rows", Services);
  PassRun run(folder, At("2026-11-10T12:00:00Z"));
  if (run.game.NoGl()) GTEST_SKIP() << "no OpenGL ES here";
  ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
  run.Do("wait 2");
  run.CloseAll();
  constexpr int32_t reached = 9;  // stages 0 to 8 reached, already shown: the modal opens on stage 9
  int32_t points = Pass().GetRequirePointAtStage(reached - 1);
  Pass().AddBattlePassPoint(points);
  Pass().AddCacheKeyToBattlePass();
  ASSERT_EQ(Pass().BattlePassPoint(), points);
  ASSERT_TRUE(run.Do(std::string("open ") + PassModal)["ok"].get<bool>());
  run.game.AwaitState([](const json& s) { return !s["blocked"].get<bool>(); });
  run.Do("wait 0.5");
  liveops::BattlePassModal* modal = Pass().BattlePassModalView();
  ASSERT_NE(modal, nullptr);
  ASSERT_FALSE(modal->Row(1)->IsBuilt()) << "stage 1 lies far below the viewport";
  for (int i = 0; i < 6; ++i) {
    run.Do("drag 270 760 270 380");
    run.Do("wait 0.4");
  }
  run.Do("wait 1");
  for (int32_t stage = 0; stage < Pass().StageCount(); ++stage) {
    SCOPED_TRACE(stage);
    liveops::BattlePassItemUI* row = modal->Row(stage);
    ASSERT_NE(row, nullptr);
    if (stage <= 3) ASSERT_TRUE(row->IsBuilt()) << "the bottom of the track is in view";
    if (!row->IsBuilt()) continue;
    bool locked = points < Pass().GetRequirePointAtStage(stage);
    EXPECT_EQ(locked, stage >= reached);
    if (stage > 0) EXPECT_EQ(row->stageText.Get()->text, std::to_string(stage));
    EXPECT_EQ(row->normalClaimBtn.Get()->gameObject().ActiveSelf(),
              !locked && !Local().IsBattlePassRewardClaimed(stage));
    EXPECT_EQ(row->lockGos.front().Get()->ActiveSelf(), locked);
    EXPECT_FALSE(row->deluxeClaimBtn.Get()->gameObject().ActiveSelf()) << "no deluxe pass";
  }
  ASSERT_FALSE(Local().IsBattlePassRewardClaimed(1));
  int64_t coins = run.Coins();
  ASSERT_TRUE(run.game.Tap("/Stage1", "claim", 2));
  run.Do("wait 0.5");
  EXPECT_TRUE(Local().IsBattlePassRewardClaimed(1));
  EXPECT_FALSE(Local().IsBattlePassRewardClaimed(2));
  EXPECT_GE(run.Coins(), coins);
  EXPECT_FALSE(modal->Row(1)->normalClaimBtn.Get()->gameObject().ActiveSelf());
  EXPECT_TRUE(modal->Row(1)->claimGos.front().Get()->ActiveSelf()) << "the claimed veil is over it";
}

// Bought from the shop in the menu, the deluxe pass revives nothing: closing its thanks leaves the menu as it was.
TEST(PassShopDriveTest, DeluxeFromTheShopOutsideALevel) {
  testing_support::ScopedTimeZone zone("UTC0");
  auto folder = testing_support::FreshDataFolder("vantorel-pass-shop", Services);
  PassRun run(folder, At("2026-11-10T12:00:00Z"));
  if (run.game.NoGl()) GTEST_SKIP() << "no OpenGL ES here";
  ASSERT_TRUE(run.Do("until menu")["ok"].get<bool>());
  run.Do("wait 2");
  run.CloseAll();
  ASSERT_TRUE(run.Do("open prefab_modal_shop")["ok"].get<bool>());
  run.Do("wait 1");
  // The shop's entry for this month's pass, wherever its list has scrolled to.
  std::vector<monetisation::BattlePassPackElement*> entries;
  run.game.made.Value()->runtime().world().FindObjectsOfType(entries);
  monetisation::BattlePassPackElement* entry = nullptr;
  for (auto* e : entries)
    if (e->gameObject().ActiveInHierarchy() && e->_battlePassType == data::BattlePassType::Normal) entry = e;
  ASSERT_NE(entry, nullptr) << "the shop offers the deluxe pass";
  entry->ShowBuyBattlePassPanel();
  ASSERT_TRUE(run.AwaitTop("prefab_modal_deluxe_pass"));
  ASSERT_TRUE(run.TapIn("prefab_modal_deluxe_pass", "buy"));
  ASSERT_TRUE(run.AwaitTop("prefab_modal_bought_bp"));
  ASSERT_TRUE(run.TapIn("prefab_modal_bought_bp", "ok"));
  run.Do("wait 2");
  json state = run.State();
  EXPECT_EQ(state["context"], "menu");
  EXPECT_TRUE(state["modals"].empty()) << state["modals"].dump();
  EXPECT_TRUE(Pass().HasDeluxePass());
  EXPECT_EQ(Local().MaxLives(), 8);

  // A month of eight lives; when it ends the lives above the everyday five go with it.
  Local().AddResource(ResourceType::Lives, 8, data::ResourceEarnSourceType::Undefined, true, false, "");
  EXPECT_EQ(Local().GetResource(ResourceType::Lives), 8);
  run.Do("skip " + std::to_string(21 * 86400));  // 2026-12-01T12:00:00Z
  run.Do("wait 2");
  run.ShowMenu();
  run.Do("wait 2");
  EXPECT_FALSE(Pass().HasDeluxePass());
  EXPECT_EQ(Local().MaxLives(), 5);
  EXPECT_EQ(Local().GetResource(ResourceType::Lives), 5);
}

}  // namespace
}  // namespace app
