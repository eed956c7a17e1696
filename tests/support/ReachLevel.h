#pragma once
// Bringing a driven game into its level, for tests that start a save at a chosen level.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "GameDriver.h"

namespace testing_support {

// Closes the offers the menu popped up, each by its own way out (its close or no-thanks button); the pre-level
// modal, and any popup named in `keep`, is left open.
inline void CloseMenuPopups(drive::GameDriver& driver, std::initializer_list<std::string_view> keep = {}) {
  auto run = [&](const std::string& command) { return nlohmann::json::parse(driver.Execute(command)); };
  for (int popup = 0; popup < 10; ++popup) {
    // The queue shows its popups one after another, each blocking input while it pops in: a bare menu is waited on
    // once for the next one to come, and a popup until its buttons take taps.
    nlohmann::json state = run("state");
    if (state["modals"].empty()) {
      run("wait 1");
      state = run("state");
    }
    for (int settle = 0; settle < 10 && state["blocked"].get<bool>(); ++settle) {
      run("wait 0.2");
      state = run("state");
    }
    // An ended event's rewards, handed over in the chest between popups, are opened and taken.
    bool chest = false;
    for (const auto& button : state["buttons"]) {
      const std::string id = button["id"];
      if (id == "RewardChest/open" || id == "RewardChest/close") {
        run("tap " + id);
        run("wait 1");
        chest = true;
      }
    }
    if (chest) continue;
    if (state["modals"].empty() || state["modals"].back() == "prefab_modal_game_prepare") return;
    const std::string top = state["modals"].back();
    if (std::find(keep.begin(), keep.end(), top) != keep.end()) return;
    std::string close;
    for (const auto& button : state["buttons"]) {
      const std::string id = button["id"];
      if (id.find(top + "/") != std::string::npos && (id.ends_with("/close") || id.ends_with("/no_thanks"))) close = id;
    }
    if (close.empty()) return;
    run("tap " + close);
    run("wait 0.5");
  }
}

// Runs frames until the level is on the screen and accepts input, closing the menu's popups and tapping its Play
// when the run starts at home; returns the state then (or the last state seen, after about 30 seconds of tries).
inline nlohmann::json ReachLevel(drive::GameDriver& driver) {
  auto run = [&](const std::string& command) { return nlohmann::json::parse(driver.Execute(command)); };
  for (int tries = 0; tries < 60; ++tries) {
    auto state = run("state");
    if (state["context"] == "level" && run("until level 1")["ok"].get<bool>()) return run("state");
    // The menu's offers may pop up first: each is closed by its own way out.
    bool closed = false;
    if (!state["modals"].empty() && state["modals"].back() != "prefab_modal_game_prepare")
      for (const auto& button : state["buttons"]) {
        const std::string id = button["id"];
        if (id.find(state["modals"].back().get<std::string>() + "/") == std::string::npos) continue;
        if (id.ends_with("/close") || id.ends_with("/no_thanks")) {
          run("tap " + id);
          closed = true;
          break;
        }
      }
    if (!closed)
      for (const auto& button : state["buttons"])
        if (button["id"].get<std::string>().ends_with("/play") || button["label"] == "Play") {
          run("tap " + button["id"].get<std::string>());
          break;
        }
    run("wait 0.5");
  }
  return run("state");
}

}  // namespace testing_support
