#pragma once
// The driver's command language: one command a line in, one JSON answer a line out.
#include <string>
#include <string_view>

#include "app/DriverTarget.h"

namespace drive {

class GameDriver {
 public:
  explicit GameDriver(app::DriverTarget& target) : _target(target) {}

  // Runs one command and returns its answer, a JSON object on one line. A failed or unknown command answers
  // with "ok": false and does not end the run.
  std::string Execute(std::string_view line);
  // Set by quit, kill and the end of input: the caller stops reading.
  bool Finished() const { return _finished; }
  // Set by kill: the caller exits at once with no quit step.
  bool Killed() const { return _killed; }
  // The end of input: an orderly quit.
  void EndOfInput();

 private:
  void Frames(int count);
  void Tap(engine::Vec2 point);
  void Drag(const std::vector<engine::Vec2>& points);

  app::DriverTarget& _target;
  bool _finished = false;
  bool _killed = false;
};

}  // namespace drive
