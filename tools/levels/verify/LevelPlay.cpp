/*
 * Plays one level through the running game with text commands and JSON answers, then judges the
 * end it reached. PlayLevel turns the key into a number and a kind; PlayIn then prepares a data
 * folder, starts a headless game, and goes through reaching the level, solving it and checking the
 * clock, stopping at the first failure. Play wraps the command channel: its answers all pass
 * through Run, which adds reported faults to the caller's list, so PlayIn looks at that list after
 * each stage. EnterLevel offers the first stretch alone, over a driver object or a command
 * function.
 */
#include "LevelPlay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <fstream>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/config/ConfigDataManager.h"

namespace levels {

namespace {

using nlohmann::json;

// Virtual seconds a start, a trip from the menu into the level, may take; and the popups over the menu before it.
constexpr const char* StartLimit = "30";
constexpr double PopupLimitSeconds = 120;

// Buttons that close a popup over the menu, best first.
constexpr std::string_view ClosingWords[] = {"close", "no thanks", "later", "continue", "ok", "claim"};

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The remote count of designed levels under which the game loads exactly this key: a designed file is read for a
// level up to that count, a default one above it.
int OurUsedLevelsFor(const LevelKey& key) { return key.designed ? key.number : key.number - 1; }

// Keeps references, not copies: the fault list, and the driver when built from one, must outlive
// it.
class Play {
 public:
  Play(DriverCommands execute, std::vector<std::string>& faults) : _execute(std::move(execute)), _faults(faults) {}
  Play(drive::GameDriver& driver, std::vector<std::string>& faults)
      : Play([&driver](const std::string& command) { return driver.Execute(command); }, faults) {}

  // Turns an answer that does not parse into an ordinary failure with "ok" false, so that callers
  // test one field for both cases. Faults are gathered here whether the command succeeded or not.
  json Run(const std::string& command) {
    json answer = json::parse(_execute(command), nullptr, false);
    if (answer.is_discarded()) answer = json{{"ok", false}, {"error", "the driver's answer is not JSON"}};
    if (auto faults = answer.find("faults"); faults != answer.end() && faults->is_array())
      for (const auto& fault : *faults)
        if (fault.is_string()) _faults.push_back(fault.get<std::string>());
    return answer;
  }
  const std::vector<std::string>& Faults() const { return _faults; }

  // From the game's start to its level on the screen: the menu's Play button when the run starts at home, with
  // any popup over the menu closed first. An error when that does not happen.
  std::optional<std::string> ReachLevel() {
    json ready = Run(fmt::format("until ready {}", StartLimit));
    if (!ready["ok"].get<bool>()) {
      Run("state");  // for the faults that tell why
      return "the game did not finish starting";
    }
    // Popups come one after another, and some hold input a long while: the pass, opened after many wins unseen,
    // fills every stage crossed since, about a second and a half each.
    for (double waited = 0; waited < PopupLimitSeconds; waited += 0.1) {
      // The state is read afresh each round, because a tap can open or close a modal. An idle
      // round waits 0.6 virtual seconds and counts as much, so about 200 of them use up the 120.
      json state = Run("state");
      if (state["context"] == "level") break;
      // Play is tried first; it refuses while a foreign popup is on top, and only then is a
      // closing button looked for.
      if (!TapPlay(state) && !TapCloser(state)) {
        Run("wait 0.5");
        waited += 0.5;
      }
      Run("wait 0.1");
    }
    // Both ways out of the loop come here, so running out of popup time is not itself an error:
    // this wait decides.
    if (!Run(fmt::format("until level {}", StartLimit))["ok"].get<bool>()) {
      Run("state");
      return "the level did not start from the menu";
    }
    return std::nullopt;
  }

 private:
  // The menu's play, or the play of the pre-level modal it opens.
  bool TapPlay(const json& state) {
    // Under any other modal the menu's play button may still be listed, so the top modal is
    // checked before the buttons.
    if (!state["modals"].empty() && state["modals"].back() != "prefab_modal_game_prepare") return false;
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"].get<std::string>();
      if (id.ends_with("/play")) return Run("tap " + id)["ok"].get<bool>();
    }
    return false;
  }

  // Considers only buttons whose id contains the top modal's name, and taps the one that matches
  // the earliest closing word. With the labels "Buy", "OK" and "Later", "Buy" is held first, "OK"
  // replaces it at rank 4, and "Later" wins at rank 2.
  bool TapCloser(const json& state) {
    if (state["modals"].empty()) return false;
    std::string top = state["modals"].back().get<std::string>();
    std::string chosen;
    size_t rank = std::size(ClosingWords);
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"].get<std::string>();
      if (id.find(top) == std::string::npos) continue;
      // The modal's first button is the fallback when no closing word matches.
      if (chosen.empty()) chosen = id;
      std::string label = Lower(button["label"].get<std::string>()), lowerId = Lower(id);
      // Only words better than the best so far are tried, so on a tie the earlier button stays.
      for (size_t i = 0; i < rank; ++i)
        if (label == ClosingWords[i] || lowerId.ends_with(ClosingWords[i])) {
          chosen = id;
          rank = i;
        }
    }
    return !chosen.empty() && Run("tap " + chosen)["ok"].get<bool>();
  }

  DriverCommands _execute;
  std::vector<std::string>& _faults;
};

std::string Seconds(double value) { return fmt::format("{:.1f} s", value); }

// Expects a parsed key. The host is created before the driver that refers to it, and so is
// destroyed after it on every return.
PlayOutcome PlayIn(std::string_view key, const LevelKey& level, const PlaySetup& setup) {
  auto fail = [](std::string why) {
    PlayOutcome outcome;
    outcome.why = std::move(why);
    return outcome;
  };
  if (level.designed && level.number > data::LastDesignedLevel)
    return fail(fmt::format("the game never asks for {}: designed files are read up to level {}", key,
                            data::LastDesignedLevel));
  std::error_code error;
  std::filesystem::remove_all(setup.dataFolder, error);
  std::filesystem::create_directories(setup.dataFolder, error);
  if (error) return fail(fmt::format("the data folder {}: {}", setup.dataFolder.string(), error.message()));
  // The count must be on disk before the game is created. The temporary stream closes at the end
  // of this statement, so the file is complete by then. Level_12 writes 12, DefaultLevel_12 writes
  // 11.
  std::ofstream(setup.dataFolder / "services.json")
      << json{{"backend", {{"remote_config", {{"our_used_levels", OurUsedLevelsFor(level)}}}}}}.dump();

  auto host = app::GameHost::Create({.dataFolder = setup.dataFolder,
                                     .headless = true,
                                     .startLevel = level.number,
                                     .levelsFolder = setup.levelsFolder,
                                     .art = setup.art});
  if (!host) return fail("the game did not start: " + host.Message());
  drive::GameDriver driver(*host.Value());
  std::vector<std::string> faults;
  Play play(driver, faults);
  auto faulted = [&](std::string_view when) {
    return fail(fmt::format("a fault {}: {}", when, play.Faults().front()));
  };

  auto reached = play.ReachLevel();
  // Faults come before the plain error, since a fault says more than "the level did not start".
  if (!play.Faults().empty()) return faulted("before play");
  if (reached) return fail(*reached);
  json state = play.Run("state");
  if (!play.Faults().empty()) return faulted("before play");
  // Catches a game that opened another layout than the one asked for, and makes sure there is a
  // board before its clock is read below.
  if (state["layout"] != level.number || !state["board"].is_object())
    return fail(fmt::format("the game shows layout {} for level {}", state["layout"].dump(), level.number));
  const auto& loaded = data::ConfigDataManager::Instance().CurrentLoadedLevelData();
  if (!loaded) return fail("the game holds no level data");
  // Play time and starting clock are taken before the solution runs, as the check after the win
  // measures against them.
  double playTime = loaded->playTime;
  double startLeft = state["board"]["time_left"].get<double>();

  json solved = play.Run("solve");
  if (!solved["ok"].get<bool>()) return fail(solved["error"].get<std::string>());
  if (!play.Faults().empty()) return faulted("while solving");
  if (solved["result"] != "Won")
    return fail(fmt::format("the level ended {} after {} moves", solved["result"].get<std::string>(),
                            solved["moves"].get<int>()));
  state = play.Run("state");
  if (!play.Faults().empty()) return faulted("after the win");
  if (state["board"].is_object()) {
    // With a play time of 120 s, a clock that went from 120 to 50 has used 70 s, more than 60, and
    // the level fails. Exactly half still passes.
    double used = startLeft - state["board"]["time_left"].get<double>();
    if (used > playTime / 2)
      return fail(fmt::format("won after {} of its {} play time, more than half", Seconds(used), Seconds(playTime)));
  }
  PlayOutcome won;
  won.passed = true;
  return won;
}

}  // namespace

std::optional<std::string> EnterLevel(drive::GameDriver& driver, std::vector<std::string>& faults) {
  return Play(driver, faults).ReachLevel();
}

std::optional<std::string> EnterLevel(DriverCommands execute, std::vector<std::string>& faults) {
  return Play(std::move(execute), faults).ReachLevel();
}

// Accepts one spelling for each level: the number has no leading zero, sign or trailing text, so
// "Level_012" and "Level_12a" give nothing. LevelKeysIn relies on this to pick level files out of
// a folder.
std::optional<LevelKey> ParseLevelKey(std::string_view key) {
  LevelKey level;
  if (key.starts_with("Level_")) {
    level.designed = true;
    key.remove_prefix(6);
  } else if (key.starts_with("DefaultLevel_")) {
    key.remove_prefix(13);
  } else {
    return std::nullopt;
  }
  if (key.empty() || key[0] == '0') return std::nullopt;
  // A number too large for an int comes back as an error, and a negative one parses but fails the
  // test against 1.
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), level.number);
  if (error != std::errc() || end != key.data() + key.size() || level.number < 1) return std::nullopt;
  return level;
}

// The time is filled in for failures too, a bad key included, because PlayIn leaves it at zero.
PlayOutcome PlayLevel(std::string_view key, const PlaySetup& setup) {
  auto started = std::chrono::steady_clock::now();
  auto level = ParseLevelKey(key);
  PlayOutcome outcome;
  if (level)
    outcome = PlayIn(key, *level, setup);
  else
    outcome.why = fmt::format("{} is not a level key (Level_N, DefaultLevel_N)", key);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return outcome;
}

}  // namespace levels
