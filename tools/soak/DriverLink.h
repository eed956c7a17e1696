#pragma once
// One run of the driver in a child process, spoken to in its command language, with what the soak runs share:
// the answers as JSON, the faults they report, and the way from a won level to the next.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "DriverProcess.h"
#include "LevelPlay.h"

namespace soak {

// Thrown out of a command when the driver gave no answer: the kill's moment came, or the driver ended.
struct NoAnswer {};

class DriverLink {
 public:
  using json = nlohmann::json;

  // With a `deadline`, every command after it throws NoAnswer.
  DriverLink(DriverProcess& process, std::optional<SteadyTime> deadline) : _process(process), _deadline(deadline) {}

  json Run(const std::string& command) {
    _last = command;
    std::optional<std::string> line = _process.Ask(command, _deadline);
    if (!line) throw NoAnswer{};
    json answer = json::parse(*line, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
      return json{{"ok", false}, {"error", "the driver's answer is not JSON: " + line->substr(0, 200)}};
    if (auto found = answer.find("faults"); found != answer.end() && found->is_array())
      for (const auto& fault : *found)
        if (fault.is_string()) faults.push_back(fault.get<std::string>());
    return answer;
  }
  void SetDeadline(std::optional<SteadyTime> deadline) { _deadline = deadline; }
  // The command whose answer was awaited last.
  const std::string& Last() const { return _last; }
  levels::DriverCommands Commands() {
    return [this](const std::string& command) { return Run(command).dump(); };
  }

  // Taps Next on the win popup and waits until the next level or the menu shows with no popup over it; false
  // when there was no Next to tap.
  bool LeaveWonLevel(int level) {
    bool tapped = false;
    for (int tries = 0; tries < 50 && !tapped; ++tries) {
      json now = Run("state");
      for (const auto& button : now["buttons"]) {
        std::string id = button["id"];
        if (id.find("prefab_modal_result_win/") != std::string::npos && id.ends_with("/next")) {
          tapped = Run("tap " + id)["ok"].get<bool>();
          break;
        }
      }
      if (!tapped) Run("wait 0.1");
    }
    if (!tapped) return false;
    for (int tries = 0; tries < 100; ++tries) {
      json now = Run("state");
      if (now["modals"].empty() && (now["context"] == "menu" || now["layout"] == level + 1)) break;
      Run("wait 0.1");
    }
    return true;
  }

  std::vector<std::string> faults;  // reported by the answers so far

 private:
  DriverProcess& _process;
  std::optional<SteadyTime> _deadline;
  std::string _last;
};

}  // namespace soak
