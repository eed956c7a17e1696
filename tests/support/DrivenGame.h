#pragma once
// A whole game made for one test and driven by the driver's commands: its data folder, its answers as JSON, and the
// waits and look-ups the drive tests share.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "GameDriver.h"
#include "app/GameHost.h"

namespace testing_support {

// An empty data folder of that name under the test's temporary folder; `services`, when given, is its services
// patch.
inline std::filesystem::path FreshDataFolder(std::string_view name, std::string_view services = {}) {
  auto folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (!services.empty()) std::ofstream(folder / "services.json") << services;
  return folder;
}

// The driver of a game a test made. Reaching for it when the game was not made fails the test with that message,
// as an exception the test reports, instead of reading an empty optional.
inline drive::GameDriver& DriverOf(std::optional<drive::GameDriver>& driver) {
  if (!driver) throw std::logic_error("no game to drive: it was not made, or has ended");
  return *driver;
}

struct DrivenGame {
  using json = nlohmann::json;

  explicit DrivenGame(const app::HostOptions& options) : made(app::GameHost::Create(options)) {
    if (made) driver.emplace(*made.Value());
  }
  ~DrivenGame() { End(); }
  DrivenGame(const DrivenGame&) = delete;
  DrivenGame& operator=(const DrivenGame&) = delete;

  // An orderly end of input; the game is gone after it.
  void End() {
    if (driver) driver->EndOfInput();
    driver.reset();
    made = platform::Error{"ended"};
  }
  // This machine draws no headless OpenGL ES: the test is skipped, not failed.
  bool NoGl() const { return !made && made.Message().find("OpenGL") != std::string::npos; }

  drive::GameDriver& Driver() { return DriverOf(driver); }
  json Run(const std::string& command) { return json::parse(Driver().Execute(command)); }

  // The id of the first listed button under an object named `under` (any, when empty) whose id ends in "/name";
  // empty when none is listed.
  static std::string ButtonOf(const json& state, std::string_view under, std::string_view name) {
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if ((under.empty() || id.find(std::string(under) + "/") != std::string::npos) &&
          id.ends_with("/" + std::string(name)))
        return id;
    }
    return {};
  }
  static bool HasText(const json& state, std::string_view text) {
    return std::any_of(state["texts"].begin(), state["texts"].end(),
                       [&](const json& t) { return t.get<std::string>() == text; });
  }
  static bool IsOpen(const json& state, std::string_view modal) {
    return std::count(state["modals"].begin(), state["modals"].end(), std::string(modal)) > 0;
  }

  // Runs frames `step` seconds at a time until the state passes `test`, at most `seconds`; the last state seen.
  template <class Test>
  json AwaitState(Test&& test, double seconds = 10, double step = 0.1) {
    json state = Run("state");
    for (double waited = 0; !test(state) && waited < seconds; waited += step) {
      Run("wait " + std::to_string(step));
      state = Run("state");
    }
    return state;
  }
  // Frame by frame until that button is listed, so it is caught the frame it comes; empty when it never was
  // within `seconds`.
  std::string AwaitButton(std::string_view under, std::string_view name, double seconds = 10) {
    json state = AwaitState([&](const json& s) { return !ButtonOf(s, under, name).empty(); }, seconds, 1.0 / 60);
    return ButtonOf(state, under, name);
  }
  // Taps that button once it is listed.
  bool Tap(std::string_view under, std::string_view name, double seconds = 10) {
    std::string id = AwaitButton(under, name, seconds);
    return !id.empty() && Run("tap " + id)["ok"].get<bool>();
  }

  platform::Result<std::unique_ptr<app::GameHost>> made;
  std::optional<drive::GameDriver> driver;
};

}  // namespace testing_support
