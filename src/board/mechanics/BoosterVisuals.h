#pragma once
// The boosters' own show on the board: the hammer swinging over its target, the bomb hopping in from below the
// screen, the rocket arcing in from the top, each ending in its hit effect, and the burst where a hammered box
// breaks. It holds only the looks; which box is hit and what the hit does are the board's. Every animation is
// bounded by the token it is given (the level's), and a cut-short show leaves its model hidden.
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class ParticleSystem;
}

namespace board {

class BoosterVisuals final : public engine::Component {
 public:
  // Models and effects, set by content; the models start hidden.
  engine::Weak<engine::GameObject> hammerObject, bomberObject, rocketObject, magnetObject;
  engine::Weak<engine::ParticleSystem> hammerVfx, bomberVfx, rocketVfx, boxBreakVfx;
  engine::Vec3 hammerOffset{0.8f, 1.2f, -3.0f};  // from the hit point to the hammer's place
  engine::Vec3 bombOffset{0, 0, -1.0f};
  engine::Vec3 rocketOffset{0, 0, -1.0f};
  float hammerSwingDuration = 0.6f;  // seconds
  float hammerHitSoundLead = 0.15f;  // the hit sound plays this long before the swing ends
  float rocketFlightDuration = 2;    // seconds
  float rocketFlyHigh = 1;
  // The magnet hangs at the level camera's position plus this offset, taken in the camera's own frame, so that it
  // floats over the board's middle whatever the camera's tilt.
  engine::Vec3 magnetOffset{0, 2.5f, 48};
  float magnetAnimationDuration = 0.7f;  // seconds from its appearance to its hits
  float magnetCompleteDuration = 0.6f;   // seconds from its hits until it goes
  float magnetVibrationDelay = 0.08f;    // seconds between the pulses of the boxes it hits

  // The hammer over position (world): raised, then brought down onto it; its particles take tint.
  engine::Task<> PlayHammerSwing(engine::Vec3 position, engine::Color tint, engine::CancellationToken token);
  // The bomb hops from `from` onto target in 1 s and bursts there.
  engine::Task<> PlayBombDrop(engine::Vec3 from, engine::Vec3 target, engine::CancellationToken token);
  // The rocket flies from `from` onto target along an arc leaning towards `arc`, growing at mid-flight, and bursts.
  engine::Task<> PlayRocketFlight(engine::Vec3 from, engine::Vec3 target, engine::Vec3 arc,
                                  engine::CancellationToken token);
  // The burst of a hammered box breaking at position.
  void PlayBoxBreak(engine::Vec3 position);
  // The magnet pops in at position (world) and sways there until HideMagnet; its motion ends with token.
  void ShowMagnet(engine::Vec3 position, const engine::CancellationToken& token);
  void HideMagnet();
};

}  // namespace board
