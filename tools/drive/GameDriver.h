#pragma once
// The driver's command language: one command a line in, one JSON answer a line out.
#include <cstdint>
#include <optional>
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
  // Runs frames until input is accepted in the level with no popup over it, closing introduction popups by their
  // buttons, or until the level ends; false when neither happened within the limit.
  bool WaitForPlay(int frameLimit);

 private:
  void Frames(int count);
  void Tap(engine::Vec2 point);
  // The point of the button listed under id once it can take a tap (input accepted, the button at rest); none when
  // it is not listed, or stops being listed while it settles.
  std::optional<engine::Vec2> SettledButtonPoint(std::string_view id);
  // Presses at the first point and moves through the others at a finger's speed, then releases; with
  // `turnFrames` it also rests that many frames on pressing and at every turn, so that a held box catches up.
  void Drag(const std::vector<engine::Vec2>& points, int turnFrames = 0);
  // solve and gallery (GameDriverSolve.cpp, GameDriverGallery.cpp).
  std::string Solve();
  std::string Gallery(const std::string& folder);
  // monkey (GameDriverMonkey.cpp): `actions` random actions, the game's invariants checked after each.
  std::string Monkey(int actions);
  // Runs frames until the board has stood still for a while or the level has ended; false at the limit.
  bool WaitForBoardAtRest(int frameLimit);
  // Taps a button of the topmost popup when it is an introduction (not a level result); true when it did.
  bool CloseIntroduction(const app::DriverState& state);
  // The state, keeping the faults it reports for the answer of the command that asked.
  app::DriverState Observe();
  // The same with only the modals, the board and the faults read: cheap enough for every frame.
  app::DriverState ObserveBoard();

  app::DriverTarget& _target;
  bool _finished = false;
  bool _killed = false;
  std::vector<std::string> _faults;  // seen while solve or gallery ran
  int64_t _frames = 0;               // run since the driver began
  int _monkeyRuns = 0;
};

}  // namespace drive
