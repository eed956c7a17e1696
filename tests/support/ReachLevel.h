#pragma once
// Bringing a driven game into its level, for tests that start a save at a chosen level.
#include <nlohmann/json.hpp>

#include <string>

#include "GameDriver.h"

namespace testing_support {

// Runs frames until the level is on the screen and accepts input, tapping the menu's Play when the run starts at
// home; returns the state then (or the last state seen, after about 30 seconds of tries).
inline nlohmann::json ReachLevel(drive::GameDriver& driver) {
  auto run = [&](const std::string& command) { return nlohmann::json::parse(driver.Execute(command)); };
  for (int tries = 0; tries < 60; ++tries) {
    auto state = run("state");
    if (state["context"] == "level" && run("until level 1")["ok"].get<bool>()) return run("state");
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
