#pragma once
// What the box mechanics let the player hear and see besides their lasting objects: sound effects and one-shot
// pooled effects. Both are fire-and-forget; an effect template is expected to return itself to its pool.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "platform/Device.h"

namespace board {

namespace sfx {
inline constexpr std::string_view IceBreak = "sfx_block_ice_break";
inline constexpr std::string_view LockOpen = "sfx_block_lock_open";
inline constexpr std::string_view KeyCleared = "sfx_block_key_cleared";
inline constexpr std::string_view ScrewdriverCleared = "sfx_block_screwdriver_cleared";
inline constexpr std::string_view BombExploded = "sfx_block_bomb_exploded";
}  // namespace sfx

namespace effects {
inline constexpr std::string_view IceLightBreak = "BlockIceLightBreakEffect";
inline constexpr std::string_view IceBreak = "BlockIceBreakEffect";
inline constexpr std::string_view LockBreak = "BlockLockBreakEffect";
inline constexpr std::string_view BombHammerBreak = "BlockBombHammerBreakEffect";
inline constexpr std::string_view BombTimeEndExploded = "BlockBombTimeEndExplodedEffect";
inline constexpr std::string_view KeyCleared = "BlockKeyClearedEffect";
inline constexpr std::string_view ScrewdriverCleared = "BlockScrewdriverClearedEffect";
}  // namespace effects

// The mechanics' latest sounds, one record per runtime (core::Of), for tests and tools to read.
struct MechanicSoundLog {
  static constexpr size_t Capacity = 32;
  std::vector<std::string> played;  // the latest sounds, oldest first
};

// Plays a sound effect by key through the audio controller, when there is one.
void PlayMechanicSound(std::string_view key);
// A haptic pulse of that strength, when the player's vibration setting allows it and there is a device.
void PlayHaptic(platform::HapticKind kind);

// Takes the effect under key from the pool, shown at a world position. Not awaited; owned by the pool manager, so it
// ends with the scene. A key without a template is skipped.
void SpawnEffect(std::string_view key, engine::Vec3 position);
// The same, awaited: completes once the effect is placed.
engine::Task<> ShowEffectAsync(std::string_view key, engine::Vec3 position, engine::CancellationToken token = {});

// Pauses the level for its lifetime: raises PauseLevel when made and ContinueLevel when it ends, unless the level's
// token has been cancelled by then (that level is gone and must not be resumed). A local of an explosion, so that
// a cut-short explosion never leaves the level paused.
class LevelPauseScope {
 public:
  explicit LevelPauseScope(engine::CancellationToken levelToken);
  ~LevelPauseScope() { Release(); }
  LevelPauseScope(const LevelPauseScope&) = delete;
  LevelPauseScope& operator=(const LevelPauseScope&) = delete;
  void Release();

 private:
  engine::CancellationToken _levelToken;
  bool _paused = false;
};

// Raises LevelEnded with that end unless the level has already ended; nothing without the hub.
void EndLevelUnlessEnded(data::LevelEndType endType);

}  // namespace board
