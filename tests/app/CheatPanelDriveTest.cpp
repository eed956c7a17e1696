// The developer panel reached and used through the real game: the hidden loop on the settings' version label,
// the access code, and each cheat page changing what the player has and plays.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "devtools/DebugBehavior.h"
#include "devtools/DebugGestureCheck.h"
#include "devtools/DebugManager.h"
#include "devtools/cheats/CheatPages.h"
#include "engine/Runtime.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/CameraManager.h"
#include "flow/GameDirector.h"
#include "levelui/GameScreen.h"
#include "liveops/BattlePassManager.h"
#include "liveops/LiveOpsManager.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"

namespace app {
namespace {

using nlohmann::json;
using CheatPanelDrive = testing_support::DrivenGame;
using testing_support::FreshDataFolder;

constexpr const char* AccessCode = "palu_4862";
constexpr const char* MenuSettings = "prefab_modal_menu_settings";
constexpr const char* LevelSettings = "prefab_modal_settings";

bool IsListed(const json& state, std::string_view id) {
  for (const auto& button : state["buttons"])
    if (button["id"] == id) return true;
  return false;
}
bool PanelShown(CheatPanelDrive& game) { return IsListed(game.Run("state"), "debug/close"); }
std::string PromptButton(CheatPanelDrive& game, std::string_view name) {
  return CheatPanelDrive::ButtonOf(game.Run("state"), "AccessPrompt", name);
}
bool PromptShown(CheatPanelDrive& game) { return !PromptButton(game, "open").empty(); }

// Closes the popups over the menu or the level (offers, event news, introductions), each by its own way out once
// it can be tapped; a level's result stays. True when none is left.
bool Settle(CheatPanelDrive& game) {
  // A level's introductions come a while after it appears: it is settled once nothing has come for a second.
  for (int look = 0, quiet = 0; look < 60; ++look) {
    json state = game.Run("state");
    if (state["modals"].empty()) {
      // The level's start (the board showing itself in) holds input, and its popups come after it.
      bool starting =
          state["blocked"].get<bool>() || (state["board"].is_object() && state["board"]["starting"] == true);
      if (starting) quiet = 0;
      if (state["context"] != "level" || (!starting && ++quiet >= 4)) return true;
      game.Run("wait 0.25");
      continue;
    }
    quiet = 0;
    std::string top = state["modals"].back(), close;
    if (top.starts_with("prefab_modal_result")) return false;
    // A popup popping in holds input: its buttons take taps once it is in.
    if (state["blocked"].get<bool>()) {
      game.Run("wait 0.25");
      continue;
    }
    for (const char* name : {"close", "no_thanks", "get_it", "ok", "continue"})
      if (close.empty()) close = CheatPanelDrive::ButtonOf(state, top, name);
    close.empty() ? game.Run("wait 0.5") : game.Run("tap " + close);
  }
  return false;
}

// The settings of the menu, or of the level when one is being played.
bool OpenSettings(CheatPanelDrive& game) {
  json state = game.Run("state");
  bool level = state["context"] == "level";
  if (!level && !game.Run("until menu 60")["ok"].get<bool>()) return false;
  if (!Settle(game)) return false;
  const char* key = level ? LevelSettings : MenuSettings;
  return game.Tap("", "settings") && game.Run(fmt::format("until modal {} 5", key))["ok"].get<bool>();
}

// The centre of the gesture area showing now, in screen pixels.
engine::Vec2 GestureArea(CheatPanelDrive& game) {
  std::vector<devtools::DebugGestureCheck*> areas;
  game.made.Value()->runtime().world().FindObjectsOfType(areas);
  for (devtools::DebugGestureCheck* area : areas)
    if (area->IsActiveAndEnabled()) return area->gameObject().GetOrAdd<engine::RectTransform>().ScreenRect().Center();
  ADD_FAILURE() << "no gesture area is showing";
  return {0, 0};
}

// Strokes up and down from the gesture area (down when there is no room above), ending `endX` pixels to the
// right of where it began: `strokes` strokes of `reach` pixels each.
json DrawStrokes(CheatPanelDrive& game, float reach, int strokes, float endX) {
  engine::Vec2 start = GestureArea(game);
  float turn = start.y - reach >= 5 ? start.y - reach : start.y + reach;
  std::string command = fmt::format("drag {} {}", start.x, start.y);
  for (int s = 1; s <= strokes; ++s) {
    bool last = s == strokes;
    float y = s % 2 == 1 ? turn : start.y;
    command += fmt::format(" {} {}", start.x + (last ? endX : 0), y);
  }
  return game.Run(command);
}

// A drawn loop of 2500 pixels that closes on its start.
void DrawLoop(CheatPanelDrive& game) { ASSERT_TRUE(DrawStrokes(game, 625, 4, 0)["ok"].get<bool>()); }

void TypeCode(CheatPanelDrive& game, std::string_view code) {
  ASSERT_TRUE(PromptShown(game));
  ASSERT_TRUE(game.Run(fmt::format("type {}", code))["ok"].get<bool>());
  ASSERT_TRUE(game.Run("tap " + PromptButton(game, "open"))["ok"].get<bool>());
  game.Run("wait 0.1");
}

// From the settings: the loop, the code, and the panel's home screen.
void OpenPanel(CheatPanelDrive& game) {
  if (devtools::DebugManager::CorrectEnteredPassword().empty()) {
    DrawLoop(game);
    TypeCode(game, AccessCode);
  } else {
    ASSERT_TRUE(game.Run(fmt::format("tap {} {}", GestureArea(game).x, GestureArea(game).y))["ok"].get<bool>());
  }
  game.Run("wait 0.1");
  ASSERT_TRUE(PanelShown(game));
}

// A control's id from its page, label and choice names.
std::string Id(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

// Taps a control of the panel by its id.
void Press(CheatPanelDrive& game, const std::string& id) {
  ASSERT_TRUE(IsListed(game.Run("state"), id)) << id << " is not listed";
  ASSERT_TRUE(game.Run("tap " + id)["ok"].get<bool>()) << id;
  game.Run("wait 0.05");
}

// The panel's home screen, from wherever the game stands: the settings are opened first unless they are open.
void EnsurePanel(CheatPanelDrive& game) {
  if (PanelShown(game)) return;
  json state = game.Run("state");
  if (!CheatPanelDrive::IsOpen(state, MenuSettings) && !CheatPanelDrive::IsOpen(state, LevelSettings)) {
    ASSERT_TRUE(OpenSettings(game)) << "the settings did not open over " << game.Run("state")["modals"].dump() << " in "
                                    << game.Run("state")["context"].dump();
  }
  OpenPanel(game);
}

// Replaces a field's value by typing.
void SetField(CheatPanelDrive& game, const std::string& page, const std::string& field, const std::string& value) {
  Press(game, "debug/" + Id(page) + "/" + Id(field));
  ASSERT_TRUE(game.Run("type " + value)["ok"].get<bool>());
  game.Run("wait 0.05");
  ASSERT_TRUE(CheatPanelDrive::HasText(game.Run("state"), field + ": " + value)) << field;
}

// Opens the settings and the panel, runs the command of the page with the given field values, and closes the
// panel. Choices are "field=name" picked from a list; other values are typed.
void Cheat(CheatPanelDrive& game, const std::string& page,
           const std::vector<std::pair<std::string, std::string>>& fields, const std::string& command,
           const std::vector<std::string>& choices = {}) {
  EnsurePanel(game);
  Press(game, "debug/pages/" + Id(page));
  for (const auto& [field, value] : fields) SetField(game, page, field, value);
  for (const std::string& choice : choices) {
    std::string field = choice.substr(0, choice.find('='));
    Press(game, "debug/" + Id(page) + "/" + Id(field));
    Press(game, "debug/" + Id(page) + "/" + Id(field) + "/" + Id(choice.substr(choice.find('=') + 1)));
  }
  Press(game, "debug/" + Id(page) + "/" + Id(command));
  if (PanelShown(game)) Press(game, "debug/close");
}

// Closes the settings modal left under the panel, when it is still open.
void CloseSettings(CheatPanelDrive& game) {
  json state = game.Run("state");
  for (const char* key : {MenuSettings, LevelSettings})
    if (std::string close = CheatPanelDrive::ButtonOf(state, key, "close"); !close.empty()) game.Run("tap " + close);
  game.Run("wait 0.5");
}

TEST(CheatPanelDrive, OnlyALongLoopClosingOnItsStartOpensThePrompt) {
  CheatPanelDrive game({.dataFolder = FreshDataFolder("vantorel-cheat-gesture"), .headless = true, .startLevel = 16});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(OpenSettings(game));
  const struct {
    float reach;
    int strokes;
    float endX;
    bool opens;
  } cases[] = {
      {625, 4, 50, false},  // 2500 pixels that end 50 pixels off
      {625, 4, 5, true},    // the same ending 5 pixels off
      {475, 4, 0, false},   // 1900 pixels closing exactly
      {625, 4, 0, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(DrawStrokes(game, c.reach, c.strokes, c.endX)["ok"].get<bool>());
    EXPECT_EQ(PromptShown(game), c.opens) << c.reach << " x " << c.strokes << ", " << c.endX << " off";
    EXPECT_FALSE(PanelShown(game));
    if (PromptShown(game)) game.Run("tap " + PromptButton(game, "close"));
    // The loop ended on the dialog, not on its backdrop: the settings stay.
    EXPECT_TRUE(CheatPanelDrive::IsOpen(game.Run("state"), MenuSettings));
  }
  // Before the code is accepted, a tap is not a loop.
  engine::Vec2 area = GestureArea(game);
  game.Run(fmt::format("tap {} {}", area.x, area.y));
  EXPECT_FALSE(PromptShown(game));
}

TEST(CheatPanelDrive, OnlyTheExactCodeOpensThePanelAndADeviceRemembersItWasTyped) {
  auto folder = FreshDataFolder("vantorel-cheat-code");
  {
    CheatPanelDrive game({.dataFolder = folder, .headless = true, .startLevel = 16});
    if (game.NoGl()) GTEST_SKIP() << "no headless GL";
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(OpenSettings(game));
    const std::pair<std::string_view, bool> codes[] = {
        {"PALU_4862", false}, {"palu_486", false}, {"palu_48621", false}, {"   palu_4862  ", true}};
    for (auto [code, opens] : codes) {
      DrawLoop(game);
      TypeCode(game, code);
      EXPECT_EQ(PanelShown(game), opens) << "'" << code << "'";
      EXPECT_FALSE(PromptShown(game)) << "the prompt closes either way";
    }
    EXPECT_EQ(core::State().preferences().GetInt(devtools::DebugGestureCheck::CheatOkKey), 1);
    // Every page is listed once.
    json state = game.Run("state");
    size_t pages = std::count_if(state["buttons"].begin(), state["buttons"].end(),
                                 [](const json& b) { return b["id"].get<std::string>().starts_with("debug/pages/"); });
    EXPECT_EQ(pages, devtools::DebugBehaviorTypes().size());

    // Closed and opened again in the same run, by a single touch: no second prompt, no second set of pages.
    Press(game, "debug/close");
    EXPECT_FALSE(PanelShown(game));
    EXPECT_TRUE(CheatPanelDrive::IsOpen(game.Run("state"), MenuSettings));
    OpenPanel(game);
    std::vector<devtools::DebugBehavior*> behaviours;
    game.made.Value()->runtime().world().FindObjectsOfType(behaviours);
    EXPECT_EQ(behaviours.size(), devtools::DebugBehaviorTypes().size());
  }
  // The next run on this device: one touch brings the prompt, and the code must be typed again.
  CheatPanelDrive game({.dataFolder = folder, .headless = true});
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(OpenSettings(game));
  engine::Vec2 area = GestureArea(game);
  game.Run(fmt::format("tap {} {}", area.x, area.y));
  EXPECT_TRUE(PromptShown(game));
  EXPECT_FALSE(PanelShown(game));
  TypeCode(game, AccessCode);
  EXPECT_TRUE(PanelShown(game));
}

TEST(CheatPanelDrive, ResourceAndSegmentCheatsChangeThePlayersRecords) {
  auto folder =
      FreshDataFolder("vantorel-cheat-records", R"({"backend": {"remote_config": {"switch_ecpm": 2, "dtp_ml": 0},
      "documents": {"cdp_segments": {"00000000-0000-4000-8000-000000000000":
          {"segments": [{"audience_id": "aud-7", "audience_name": "Weekend spenders", "category": "monet"}]}}}}})");
  CheatPanelDrive game({.dataFolder = folder, .headless = true, .startLevel = 16});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  data::LocalDataManager& local = data::LocalDataManager::Instance();

  const struct {
    std::string type, command;
    data::ResourceType resource;
    int64_t change;
  } resources[] = {{"Coin", "AddResource", data::ResourceType::Coin, 250},
                   {"Coin", "RemoveResource", data::ResourceType::Coin, -250},
                   {"HammerBooster", "AddResource", data::ResourceType::HammerBooster, 250}};
  for (const auto& r : resources) {
    int64_t before = local.GetResource(r.resource);
    Cheat(game, "Resource", {{"_Number", "250"}}, r.command, {"_Type=" + r.type});
    EXPECT_EQ(local.GetResource(r.resource), before + r.change) << r.command << " " << r.type;
  }

  // The segment set by hand, and what the page then reads back.
  Cheat(game, "User", {}, "SetUpSegmentationType", {"_User_Segmented_Type=IAP"});
  EXPECT_EQ(local.UserSegmentedType(), data::UserSegmentedType::IAP);
  EXPECT_EQ(local.SegmentedCampaignName(), "DebugCheat");
  EnsurePanel(game);
  Press(game, "debug/pages/User");
  json state = game.Run("state");
  EXPECT_TRUE(CheatPanelDrive::HasText(state, "_1_Campaign_Name: Campaign name: DebugCheat"));
  EXPECT_TRUE(CheatPanelDrive::HasText(state, "_2_Scenario_Type: Scenario: 4"));
  Press(game, "debug/close");

  // A blended player's first paid ad below the eCPM line makes them an ads player.
  Cheat(game, "User", {}, "SetUpSegmentationType", {"_User_Segmented_Type=Blended"});
  Cheat(game, "User", {{"_0_Player_ECPM", "0.001"}}, "SetPlayerECPM");
  EXPECT_EQ(local.UserSegmentedType(), data::UserSegmentedType::BlendedAds);
  EXPECT_FLOAT_EQ(local.PlayerECPM(), 0.001f);

  // The customer-data segment: not listened to while the remote switch is off, until asked for by hand.
  const std::pair<std::string, std::vector<std::string>> segmentRows[] = {
      {"Show segmentData", {"_is_Fetched: false", "is_Fetchable: false", "_audience_ID: "}},
      {"Request Segment Data", {}},
      {"Show segmentData",
       {"_is_Fetched: true", "_audience_ID: aud-7", "_audience_Name: Weekend spenders", "_Category: monet"}}};
  for (const auto& [command, texts] : segmentRows) {
    Cheat(game, "DTP", {}, command);
    game.Run("wait 0.5");
    EnsurePanel(game);
    Press(game, "debug/pages/DTP");
    json shown = game.Run("state");
    for (const std::string& text : texts) EXPECT_TRUE(CheatPanelDrive::HasText(shown, text)) << command << ": " << text;
    Press(game, "debug/close");
  }

  // The attribution's environment sets the tester flag; the backend's installation id is shown as it is.
  Cheat(game, "Adjust", {}, "SetEnvironment", {"_Adjust_Environment=Sandbox"});
  EXPECT_TRUE(local.IsTester());
  Cheat(game, "Adjust", {}, "ShowFirebaseId");
  EnsurePanel(game);
  Press(game, "debug/pages/Adjust");
  std::string id = data::FirebaseManager::Instance().CurrentFirebaseId();
  EXPECT_FALSE(id.empty());
  EXPECT_TRUE(CheatPanelDrive::HasText(game.Run("state"), "_Firebase_Id: " + id));
  Press(game, "debug/close");
  CloseSettings(game);
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

TEST(CheatPanelDrive, LevelJumpsLoadTheLevelTheyNameButNeverBelowTheFirst) {
  CheatPanelDrive game({.dataFolder = FreshDataFolder("vantorel-cheat-jumps"), .headless = true, .startLevel = 16});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  auto playing = [&](int level) {
    json state = game.AwaitState(
        [&](const json& s) { return s["context"] == "level" && s["level"] == level && !s["blocked"]; }, 20);
    EXPECT_EQ(state["level"], level);
    EXPECT_EQ(local.RealCurrentLevel(), level);
    testing_support::ReachLevel(*game.driver);
    Settle(game);
  };
  const struct {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string command;
    int level;
  } jumps[] = {{{{"_Level", "30"}}, "GoToLevel", 30},  // from the menu
               {{}, "Next Level", 31},                 // from a level
               {{}, "Previous Level", 30},
               {{{"_Level", "2"}}, "GoToLevel", 2},
               {{}, "Previous Level", 1}};
  for (const auto& jump : jumps) {
    Cheat(game, "Cheat Level", jump.fields, jump.command);
    playing(jump.level);
  }
  // The first level has no settings, and so no way to the panel: its page is pressed in place.
  std::vector<devtools::DebugCheatLevel*> pages;
  game.made.Value()->runtime().world().FindObjectsOfType(pages);
  ASSERT_EQ(pages.size(), 1u);
  pages[0]->PreviousLevel();
  playing(1);
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

TEST(CheatPanelDrive, TheClockTheStageAndTheLevelsEnd) {
  // The win's interstitial plays by itself.
  auto folder = FreshDataFolder("vantorel-cheat-levels", R"({"ads": {"outcome": "watch", "ad_seconds": 1}})");
  CheatPanelDrive game({.dataFolder = folder, .headless = true, .startLevel = 20});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  testing_support::ReachLevel(game.Driver());
  Settle(game);

  // The time skip takes ten seconds off the running clock.
  json state = game.Run("state");
  ASSERT_EQ(state["level"], 20);
  double before = state["board"]["time_left"];
  Cheat(game, "Cheat Level", {}, "Time Skip");
  CloseSettings(game);
  EXPECT_NEAR(game.Run("state")["board"]["time_left"].get<double>(), before - 10, 1.0);

  // The next stage shows the stage's modal and builds the board again, the camera holding its last picture
  // meanwhile and drawing again once the modal has gone. The stage load holds input, so it is watched with the
  // panel still open, and the panel and the settings are closed once it is over.
  EnsurePanel(game);
  Press(game, "debug/pages/Cheat_Level");
  Press(game, "debug/Cheat_Level/Next_Stage");
  state = game.AwaitState([](const json& s) { return CheatPanelDrive::IsOpen(s, "prefab_modal_stage_complete"); }, 5,
                          1.0 / 60);
  EXPECT_TRUE(CheatPanelDrive::IsOpen(state, "prefab_modal_stage_complete"));
  EXPECT_TRUE(state["blocked"].get<bool>());
  flow::CameraManager* cameras = flow::GameDirector::GetCameraManager();
  ASSERT_NE(cameras, nullptr);
  engine::Camera* camera = cameras->camera();
  ASSERT_NE(camera, nullptr);
  bool held = false;
  game.AwaitState(
      [&](const json& s) {
        held = held || camera->HoldsPicture();
        return !CheatPanelDrive::IsOpen(s, "prefab_modal_stage_complete") && !s["blocked"].get<bool>();
      },
      10, 1.0 / 60);
  EXPECT_TRUE(held);
  EXPECT_FALSE(camera->HoldsPicture());
  if (PanelShown(game)) Press(game, "debug/close");
  CloseSettings(game);
  state = testing_support::ReachLevel(game.Driver());
  Settle(game);
  EXPECT_EQ(state["level"], 20);
  EXPECT_FALSE(state["board"]["boxes"].empty());

  // The level's end, either way: a win, whose Next plays the level it advanced to, and then a loss.
  Cheat(game, "Cheat Level", {}, "Win Level");
  state = game.AwaitState([](const json& s) { return CheatPanelDrive::IsOpen(s, "prefab_modal_result_win"); }, 10);
  ASSERT_TRUE(CheatPanelDrive::IsOpen(state, "prefab_modal_result_win"));
  EXPECT_EQ(local.RealCurrentLevel(), 21);
  ASSERT_TRUE(game.Tap("prefab_modal_result_win", "next"));
  game.AwaitState([](const json& s) { return !CheatPanelDrive::IsOpen(s, "prefab_modal_result_win"); }, 20);
  state = testing_support::ReachLevel(game.Driver());
  Settle(game);
  EXPECT_EQ(state["level"], 21);
  Cheat(game, "Cheat Level", {}, "Lose Level");
  state = game.AwaitState([](const json& s) { return CheatPanelDrive::IsOpen(s, "prefab_modal_result_lose"); }, 10);
  EXPECT_TRUE(CheatPanelDrive::IsOpen(state, "prefab_modal_result_lose"));
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

TEST(CheatPanelDrive, EventCheatsMoveThePassTheRaceAndTheBalloonStreak) {
  CheatPanelDrive game({.dataFolder = FreshDataFolder("vantorel-cheat-events"), .headless = true, .startLevel = 40});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
  liveops::BattlePassManager* pass = liveops::PassManager();
  liveops::LiveOpsManager* race = liveops::LiveOpsManager::Current();
  ASSERT_TRUE(pass && race);

  int32_t points = pass->BattlePassCachePoint();
  Cheat(game, "Battle Pass", {{"_BattlePass", "15"}}, "Add");
  EXPECT_EQ(pass->BattlePassCachePoint(), points + 15);
  // Ended now, the event is renewed by the next check: a new one begins, its points from nothing.
  Cheat(game, "Battle Pass", {}, "EndEvent");
  game.Run("wait 2");
  EXPECT_EQ(pass->BattlePassCachePoint(), 0);
  EXPECT_GT(pass->EndTime().UnixSeconds(), core::State().clock().UtcNow().UnixSeconds());

  // The race counts wins only while a stage runs.
  if (!race->IsMirrowRaceStageStarted()) race->StartMirrowRaceStage();
  ASSERT_TRUE(race->IsMirrowRaceStageStarted());
  int32_t reached = race->TruePlayerMirrowRaceLevelReached();
  Cheat(game, "Cheat Mirrow Race", {{"_Level", "2"}}, "Pass Level");
  EXPECT_EQ(race->TruePlayerMirrowRaceLevelReached(), reached + 2);
  int32_t target = race->CurrentMirrowRaceStageLevelTarget();
  Cheat(game, "Cheat Mirrow Race", {}, "Pass Stage");
  EXPECT_GE(race->TruePlayerMirrowRaceLevelReached(), target);

  auto& balloon = data::LocalDataManager::Instance().BalloonStreak();
  int32_t streak = balloon.CurrentStreakCached();
  Cheat(game, "Cheat Balloon Streak", {{"_streak", "3"}}, "Add Streak");
  EXPECT_EQ(balloon.CurrentStreakCached(), streak + 3);
  Cheat(game, "Cheat Balloon Streak", {}, "Reset Streak");
  EXPECT_EQ(balloon.CurrentStreakCached(), 0);
  CloseSettings(game);
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

TEST(CheatPanelDrive, AScreenshotLandsInTheFolderForTheScreensShape) {
  auto folder = FreshDataFolder("vantorel-cheat-screenshot");
  CheatPanelDrive game({.dataFolder = folder, .headless = true, .startLevel = 16});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  const struct {
    int width, height;
    const char* folder;
  } screens[] = {{540, 960, "Iphone"}, {720, 960, "Ipad"}, {540, 1260, "Iphone"}, {900, 900, "Ipad"}};
  for (const auto& screen : screens) {
    game.made.Value()->ResizeScreen(screen.width, screen.height);
    game.Run("wait 1.1");  // a second apart: the names go by the second
    Cheat(game, "UI", {}, "Screenshot");
    EXPECT_FALSE(PanelShown(game)) << "the panel stays out of the picture";
    // The page tells where the picture went.
    EnsurePanel(game);
    Press(game, "debug/pages/UI");
    std::filesystem::path shot;
    json state = game.Run("state");
    for (const auto& text : state["texts"])
      if (std::string line = text; line.starts_with("_Screenshot: ")) shot = line.substr(13);
    Press(game, "debug/close");
    EXPECT_EQ(shot.parent_path(), folder / "Screenshots" / screen.folder) << screen.width << "x" << screen.height;
    std::ifstream file(shot, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto size = engine::ImagePixelSize({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, shot.string());
    ASSERT_TRUE(size) << size.Message();
    EXPECT_EQ(size.Value(), engine::IVec2(screen.width, screen.height));
  }
}

TEST(CheatPanelDrive, ScreenCheatsHideTheHudAndOpenTheSdkDebugger) {
  CheatPanelDrive game({.dataFolder = FreshDataFolder("vantorel-cheat-hud"), .headless = true, .startLevel = 20});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  testing_support::ReachLevel(game.Driver());
  Settle(game);
  auto alpha = [&] {
    auto* hud = game.made.Value()->runtime().world().FindObjectOfType<levelui::GameScreen>(true);
    engine::CanvasGroup* group = hud ? hud->ownerCanvasGroup.Get() : nullptr;
    return group ? group->alpha : -1.0f;
  };
  const std::pair<std::string, float> rows[] = {{"HideUI", 0.0f}, {"ShowUI", 1.0f}};
  for (const auto& [command, shown] : rows) {
    Cheat(game, "UI", {}, command);
    EXPECT_EQ(alpha(), shown) << command;
  }
  // The SDK debugger takes the panel's place.
  Cheat(game, "Kelm SDK", {}, "ShowSDK");
  EXPECT_FALSE(PanelShown(game));
  EXPECT_TRUE(game.Run("until modal prefab_modal_sdk_debugger 5")["ok"].get<bool>());
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

}  // namespace
}  // namespace app
