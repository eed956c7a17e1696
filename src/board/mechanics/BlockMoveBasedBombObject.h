#pragma once
// The move-count bomb on a box: it shows how many more boxes may leave the board, smokes harder as the count falls,
// flashes red on the last move, and at zero explodes and loses the level. A booster hit defuses it instead.
// Every animation and wait of the bomb is bound to its own cancellation source, renewed by Setup and linked to
// the level, so nothing of one use acts on the next, on the next level or on the menu.
#include <optional>

#include "board/entity/Entity.h"

namespace engine {
class ParticleSystem;
class TextRenderer;
}  // namespace engine

namespace board {

class BlockMoveBasedBombObject final : public DisposableEntity {
 public:
  static constexpr int ReviveMoveCount = 5;

  // Parts set on the template.
  engine::Weak<engine::TextRenderer> countText;
  engine::Weak<engine::GameObject> rootVisual;  // the body, shaken and shrunk
  engine::Weak<engine::ParticleSystem> smokeVfx;
  engine::Weak<engine::ParticleSystem> explosedVfx;

  // (Re)starts the bomb showing moveCount, for the level whose token is given; does nothing when not active.
  void Setup(bool isActive, int moveCount, const engine::CancellationToken& levelToken);
  // Shows a new count with a shake; nothing while the bomb's object is inactive.
  void UpdateMoveCount(int moveCount);
  // The explosion that loses the level (not awaited by its caller). The input stays blocked and the level paused
  // only while it runs: both are given back on every exit, the level's end included.
  engine::Task<> Explosed();
  // Defused by a booster: shrinks, bursts and goes back to the pool (not awaited by its caller).
  engine::Task<> Defuse();
  engine::Task<> DoShake();
  // Start Explosed and Defuse under the bomb's own token, as the box does.
  void StartExplosion();
  void StartDefuse();

  int MoveCount() const { return _moveCount; }
  // Smoke particles a second for a count: from 0.1 at five or more moves up to 5 at none.
  static float SmokeRate(int moveCount);
  // The bomb's token: cancelled by Setup, Dispose and the level's end.
  engine::CancellationToken Token() const;

  void Dispose() override;
  void Destroy() override { Dispose(); }

 protected:
  void Update() override;

 private:
  void UpdateSmoke();
  void Cancel();
  std::optional<engine::CancellationSource> _source;
  engine::CancellationToken _levelToken;
  int _moveCount = 0;
};

}  // namespace board
