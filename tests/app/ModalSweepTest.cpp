// Every modal the game registers (and every one it promises is registered), opened alone with its default data in the
// real game at three screen shapes: it opens without a fault, its text is neither clipped nor overlapping, a button of
// its own closes it, and once closed nothing of it is left on the screen or in the world. Every finding is listed, not
// only the first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "support/TextChecks.h"

namespace app {
namespace {

using nlohmann::json;

constexpr std::string_view ModalPrefix = "prefab_modal_";
// A saved player past the early levels, on the menu: every booster and feature a modal speaks of is unlocked.
constexpr int SavedLevel = 20;
// Words in a button's id or label that promise to close its modal, tried first.
constexpr std::array<std::string_view, 12> ClosingWords = {"close", "back",  "exit",  "cancel",   "no",      "later",
                                                           "ok",    "claim", "great", "continue", "collect", "got"};

// The modals the game opens by key, its own list: each must be registered, so that the sweep below opens it. The
// debugger's and samples' modals are swept as well but are not promised here.
constexpr const char* PromisedModals[] = {
    "prefab_modal_booster_bomb",
    "prefab_modal_booster_bomb_tutorial",
    "prefab_modal_booster_freezer",
    "prefab_modal_booster_freezer_tutorial",
    "prefab_modal_booster_hammer",
    "prefab_modal_booster_hammer_tutorial",
    "prefab_modal_bought_bp",
    "prefab_modal_bought_bp_hlw",
    "prefab_modal_bp",
    "prefab_modal_bp_hlw",
    "prefab_modal_deluxe_pass",
    "prefab_modal_deluxe_pass_hlw",
    "prefab_modal_end_bp",
    "prefab_modal_end_bp_hlw",
    "prefab_modal_end_winstreak",
    "prefab_modal_game_prepare",
    "prefab_modal_giftcode",
    "prefab_modal_halloween_pack",
    "prefab_modal_limited_pack",
    "prefab_modal_menu_settings",
    "prefab_modal_mirrow_race",
    "prefab_modal_mirrow_race_progress",
    "prefab_modal_mirrow_race_start",
    "prefab_modal_new_mechanic",
    "prefab_modal_no_timer",
    "prefab_modal_no_timer_iap",
    "prefab_modal_piggy_bank",
    "prefab_modal_pinata_pack",
    "prefab_modal_prebooster_rocket",
    "prefab_modal_prebooster_timer",
    "prefab_modal_rate_us",
    "prefab_modal_refill_lives",
    "prefab_modal_refill_lives_play_game",
    "prefab_modal_refill_lives_replay_game",
    "prefab_modal_refill_lives_replay_game_after_lost",
    "prefab_modal_remove_ads",
    "prefab_modal_result_lose",
    "prefab_modal_result_lose_bomb_explode",
    "prefab_modal_result_lose_box_close",
    "prefab_modal_result_lose_gate_close",
    "prefab_modal_result_lose_move_bomb_explode",
    "prefab_modal_result_lose_winstreak",
    "prefab_modal_result_win",
    "prefab_modal_result_wrong_box_order",
    "prefab_modal_settings",
    "prefab_modal_shop",
    "prefab_modal_stage_complete",
    "prefab_modal_start_bp",
    "prefab_modal_start_bp_hlw",
    "prefab_modal_start_winstreak",
    "prefab_modal_starter_pack",
    "prefab_modal_unlock_space",
    "prefab_modal_warn_winstreak_quit",
    "prefab_modal_warn_winstreak_retry",
    "prefab_modal_warning_lose_a_life_give_up_level",
    "prefab_modal_warning_lose_a_life_retry_level",
    "prefab_modal_warning_retry_level",
    "prefab_modal_winstreak",
    "prefab_modal_winstreak_tutorial",
};

// Findings that are the modal's design, each with why; they are printed, not failed.
struct Known {
  const char* key;
  const char* finding;  // a part of the finding's line
  const char* why;
};
constexpr Known KnownFindings[] = {
    {"prefab_modal_stage_complete", "has no button",
     "the director shows it while the next stage loads and closes it itself"},
    {"prefab_modal_sample", "no button of its own closes it",
     "the kit's look sample for the samples scene, whose buttons do nothing"},
    {"prefab_modal_halloween_pack", "closed by itself",
     "outside the Halloween sale it has nothing to sell and closes at once"},
    {"prefab_modal_mirrow_race_start", "closing left",
     "its head start's icon flies to the lives counter, whose fly layer keeps the icon for the next flight, and its "
     "search makes the input blocker on first use"},
};

struct Screen {
  const char* name;
  int width, height;
};
constexpr Screen Screens[] = {{"9:16", 540, 960}, {"9:21", 540, 1260}, {"3:4", 720, 960}};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The modal's own buttons, those that promise to close it first; `closers` is how many of them do.
std::vector<json> ButtonsOf(const json& state, const std::string& key, size_t* closers = nullptr) {
  std::vector<json> closing, others;
  for (const auto& button : state["buttons"]) {
    std::string id = button["id"];
    if (id.find(key + "/") == std::string::npos) continue;
    std::string leaf = Lower(id.substr(id.rfind('/') + 1)), label = Lower(button["label"].get<std::string>());
    bool closes = std::any_of(ClosingWords.begin(), ClosingWords.end(), [&](std::string_view word) {
      return leaf.find(word) != std::string::npos || label.find(word) != std::string::npos;
    });
    (closes ? closing : others).push_back(button);
  }
  if (closers) *closers = closing.size();
  closing.insert(closing.end(), others.begin(), others.end());
  return closing;
}

// The objects of the game's scene, less the pools' (a pooled sound or effect stays for its next use).
size_t SceneObjects(engine::World& world) {
  std::function<size_t(const engine::GameObject&)> count = [&](const engine::GameObject& object) {
    if (object.Name().find("PoolManager") != std::string_view::npos) return size_t(0);
    size_t n = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i)
      if (const engine::GameObject* child = object.Child(i)) n += count(*child);
    return n;
  };
  size_t n = 0;
  for (const engine::GameObject* root : world.ActiveScene().Roots()) n += count(*root);
  return n;
}

bool Showing(const json& state, const std::string& key) {
  const auto& modals = state["modals"];
  return std::find(modals.begin(), modals.end(), key) != modals.end();
}

// Opens every modal key on one screen shape and adds a line for each finding.
void Sweep(const Screen& screen, std::vector<std::string>& findings, bool& skipped) {
  // A rewarded video plays for a second and pays, so that a modal's ad button closes it as a watched video does.
  auto folder = testing_support::FreshDataFolder(std::string("vantorel-sweep-") + screen.name,
                                                 R"({"ads": {"outcome": "watch", "ad_seconds": 1}})");
  auto host = GameHost::Create({.dataFolder = folder,
                                .size = platform::PixelSize{screen.width, screen.height},
                                .headless = true,
                                .startLevel = SavedLevel});
  if (!host && host.Message().find("OpenGL") != std::string::npos) {
    skipped = true;
    return;
  }
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
  auto note = [&](const std::string& key, const std::string& what) {
    findings.push_back(std::string(screen.name) + " " + key + ": " + what);
  };
  auto faultsIn = [&](const json& answer, const std::string& key, const char* when) {
    for (const auto& fault : answer["faults"])
      note(key, std::string("fault ") + when + ": " + fault.get<std::string>());
  };
  ASSERT_TRUE(run("until ready")["ok"].get<bool>());
  run("wait 3");
  testing_support::CloseMenuPopups(driver);  // the start's own popups, each by its way out, so none comes back on top
  run("wait 1");
  engine::World& world = host.Value()->runtime().world();
  json keys = run("templates " + std::string(ModalPrefix))["keys"];
  ASSERT_FALSE(keys.empty());
  for (const char* promised : PromisedModals)
    if (std::find(keys.begin(), keys.end(), promised) == keys.end()) note(promised, "is not registered");

  for (const auto& entry : keys) {
    std::string key = entry;
    run("wait 1");
    json before = run("state");
    std::string context = before["context"];
    size_t objects = SceneObjects(world);
    json opened = run("open " + key);
    if (!opened["ok"].get<bool>()) {
      note(key, "does not open with its default data: " + opened["error"].get<std::string>());
      faultsIn(run("state"), key, "opening");
      continue;
    }
    run("wait 1.5");
    json state = run("state");
    faultsIn(state, key, "while open");
    if (!Showing(state, key)) {
      note(key, "closed by itself with nothing tapped");
      continue;
    }
    for (const std::string& fault : testing_support::TextFaults(run("labels"), key + "/")) note(key, fault);

    // The way out: the first of its buttons that closes it, reopening it after a button that did not.
    std::vector<json> buttons = ButtonsOf(state, key);
    std::string closedBy;
    for (const json& button : buttons) {
      std::string id = button["id"];
      run("tap " + id);
      // A grant's coins fly to the counter before the modal goes.
      for (int tries = 0; tries < 80 && Showing(run("state"), key); ++tries) run("wait 0.1");
      if (!Showing(run("state"), key)) {
        closedBy = id;
        break;
      }
      run("open " + key);
      run("wait 1.5");
    }
    if (closedBy.empty()) {
      note(key, buttons.empty() ? "has no button" : "no button of its own closes it");
      continue;
    }
    // Nothing of it stays: no modal, no label, no object more than before it opened, the input free.
    run("wait 1.5");
    json after = run("state");
    faultsIn(after, key, "on closing");
    // A modal its closing opens (a lost level's close asks about a retry) is closed by its own closing button.
    for (int follow = 0; follow < 3 && !after["modals"].empty(); ++follow) {
      size_t closers = 0;
      std::vector<json> next = ButtonsOf(after, after["modals"].back(), &closers);
      if (closers == 0) break;
      run("tap " + next.front()["id"].get<std::string>());
      run("wait 2");
      after = run("state");
      faultsIn(after, key, "closing what its closing opened");
    }
    if (!after["modals"].empty()) note(key, "closing by " + closedBy + " left open: " + after["modals"].dump());
    if (after["context"] != context) note(key, "closing by " + closedBy + " went to " + after["context"].dump());
    json left = run("labels");
    for (const auto& label : left["labels"])
      if (label["path"].get<std::string>().find(key + "/") != std::string::npos)
        note(key, "a label stays after closing: " + label["text"].get<std::string>());
    if (!run("until ready 3")["ok"].get<bool>()) note(key, "the input stays blocked after closing");
    if (size_t now = SceneObjects(world); after["modals"].empty() && now > objects)
      note(key, "closing left " + std::to_string(now - objects) + " objects behind");
  }
  driver.EndOfInput();
}

// One screen shape a process, so that the three sweeps run side by side.
class ModalSweep : public ::testing::TestWithParam<Screen> {};

TEST_P(ModalSweep, EveryModalOpensReadablyAndClosesCleanly) {
  std::vector<std::string> findings;
  bool skipped = false;
  Sweep(GetParam(), findings, skipped);
  if (skipped) GTEST_SKIP() << "no headless OpenGL ES here";
  std::string listed;
  size_t failing = 0;
  for (const std::string& finding : findings) {
    const Known* known = nullptr;
    for (const Known& k : KnownFindings)
      if (finding.find(std::string(" ") + k.key + ": ") != std::string::npos &&
          finding.find(k.finding) != std::string::npos)
        known = &k;
    if (known) {
      std::printf("[ NOTE     ] %s (%s)\n", finding.c_str(), known->why);
      continue;
    }
    listed += finding + "\n";
    ++failing;
  }
  EXPECT_EQ(failing, 0u) << failing << " findings:\n" << listed;
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, ModalSweep, ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ':', 'x');
                           return "Ratio" + name;
                         });

}  // namespace
}  // namespace app
