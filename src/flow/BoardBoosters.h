#pragma once
// The boosters that act on one box: the hammer, aimed with a tap; the bomb, which falls on a random box; and the
// rocket, which the director fires at a chosen box. All end in the same hit: it first takes off one protection of
// the box, and only an unprotected box is filled from its gates' cups and cleared. The grid manager owns one and
// answers its BoosterBoard.
//
// A box that is leaving the board is never a target. A bomb with no box to fall on spends nothing and gives the
// board back to normal input. Every operation ends with the level's flow token. Main thread only.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "flow/BoardControl.h"

namespace engine {
class Random;
}

namespace flow {

// A cup taken from a gate into a box by a booster's fill.
class BoosterCup {
 public:
  virtual ~BoosterCup() = default;
  // The breaking animation; the cup stays until Dispose.
  virtual engine::Task<> CupBreak(engine::CancellationToken token) = 0;
  // Back to its pool.
  virtual void Dispose() = 0;
};

class BoosterGate {
 public:
  virtual ~BoosterGate() = default;
  virtual int CountColorOnGate(int colorId) const = 0;
  // Moves this gate's cups of the box's colour into the box and appends them to `cups`.
  virtual engine::Task<> FillTheBlock(BoosterBox& box, std::vector<BoosterCup*>& cups,
                                      engine::CancellationToken token) = 0;
  // Lays the cup queue out anew.
  virtual void Rearrange(engine::CancellationToken token) = 0;
};

// What the boosters ask of the board, and the visuals they play.
class BoosterBoard {
 public:
  virtual ~BoosterBoard() = default;
  // The level's boxes, in the entities manager's order.
  virtual std::vector<BoosterBox*> Boxes() = 0;
  virtual std::vector<BoosterGate*> Gates() = 0;
  // Sets down anything held, then sets the input mode.
  virtual void SetUpGridHandlingType(GridHandlingType type) = 0;
  virtual void ResetSelectedBlockEntity() = 0;
  virtual engine::Random& Random() = 0;
  // Fades the board's background for an armed booster (true) or back to opaque (false).
  virtual void FadeBackground(bool armed) { (void)armed; }
  // The hammer's swing over `position`, with its hit sound, shake and haptics.
  virtual engine::Task<> PlayHammerSwing(BoosterBox& box, engine::Vec3 position, engine::CancellationToken token) {
    (void)box, (void)position, (void)token;
    co_return;
  }
  // The bomb's fall onto `target` and its explosion.
  virtual engine::Task<> PlayBombDrop(engine::Vec3 target, engine::CancellationToken token) {
    (void)target, (void)token;
    co_return;
  }
  // The rocket's flight onto `target` and its explosion.
  virtual engine::Task<> PlayRocketFlight(engine::Vec3 target, engine::CancellationToken token) {
    (void)target, (void)token;
    co_return;
  }
  // The box-break effect where a hammered box goes.
  virtual void PlayBoxBreak(engine::Vec3 position) { (void)position; }
};

enum class BoosterHit { Hammer, Bomb };

class BoardBoosters {
 public:
  explicit BoardBoosters(BoosterBoard& board) : _board(&board) {}

  // The level's token; every operation ends with it.
  void SetFlowToken(engine::CancellationToken token) { _token = std::move(token); }

  // Arms the hammer: input mode Hammer, background faded, the booster highlight on every box.
  void HandleOnHammerBoosterStarted();
  // The player tapped `box`: spends one hammer and starts the hammer's operation.
  void HammerTap(BoosterBox& box, engine::Vec3 position);
  // Chooses a box at random (one that can move and is not leaving), spends one bomb and drops it. With no such box
  // spends nothing and gives the board back to normal input.
  void HandleOnBombBoosterStarted();
  // Both stops: input back to Normal, background opaque.
  void HandleOnBoosterStopped();

  engine::Task<> RunOperationOnHammeredBlockEntityAsync(BoosterBox& box, engine::Vec3 position);
  engine::Task<> RunOperationOnBombedBlockEntityAsync(BoosterBox& box, engine::Vec3 position);
  engine::Task<> RunOperationOnRocketedBlockEntityAsync(BoosterBox& box, engine::Vec3 position);

  // One hit on `box`: a protection comes off (a lock also loses one random key box's key, a screw lock the first
  // matching screwdriver), or the unprotected box is filled and cleared.
  engine::Task<> ResolveHit(BoosterBox& box, BoosterHit kind);
  // Fills the box from the first gate holding each colour it still needs, until it is full, a colour has no gate,
  // or a pass over its colours adds no cup. Returns the cups taken.
  engine::Task<std::vector<BoosterCup*>> FillFromGates(BoosterBox& box, BoosterHit kind);
  BoosterGate* FindGateEntityMatchTheBoxAndTheId(int colorId);

 private:
  engine::Task<> ClearBlock(BoosterBox& box, BoosterHit kind);
  static void RaiseAction(int action);

  BoosterBoard* _board;
  engine::CancellationToken _token;
};

}  // namespace flow
