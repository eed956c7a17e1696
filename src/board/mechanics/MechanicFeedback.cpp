/*
 * Gives the mechanics' feedback and level signals: sounds, haptics, pooled effects, pausing and
 * ending the level. Effects are coroutines that wait for the pool and then place the object;
 * SpawnEffect leaves them running, while ShowEffectAsync lets the caller wait. LevelPauseScope
 * raises a pause and, if its level is still there, the matching resume.
 */
#include "board/mechanics/MechanicFeedback.h"

#include "core/CoreState.h"
#include "core/GameInitializer.h"
#include "core/pool/PoolManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "presentation/audio/AudioController.h"

namespace board {

namespace {

// Takes the key as an owned string, because the caller's view may be gone by the time the pool
// answers.
engine::Task<> ShowEffect(std::string key, engine::Vec3 position, engine::CancellationToken token) {
  engine::GameObject* effect = co_await core::PoolManager::Instance().Get(std::move(key), token);
  if (effect) effect->transform().SetPosition(position);
}

}  // namespace

engine::Task<> ShowEffectAsync(std::string_view key, engine::Vec3 position, engine::CancellationToken token) {
  if (!engine::Runtime::Current().world().HasTemplate(key)) co_return;
  co_await ShowEffect(std::string(key), position, std::move(token));
}

void PlayMechanicSound(std::string_view key) {
  auto& played = core::Of<MechanicSoundLog>().played;
  // Dropped before the append, so the log never exceeds 32: the 33rd sound pushes out the first.
  if (played.size() >= MechanicSoundLog::Capacity) played.erase(played.begin());
  played.emplace_back(key);
  if (presentation::AudioController::Exists()) presentation::AudioController::Instance().PlaySoundEffect(key);
}

void PlayHaptic(platform::HapticKind kind) {
  if (!core::Of<core::Haptics>().enabled) return;
  if (platform::Device* device = core::State().device()) device->Haptic(kind);
}

void SpawnEffect(std::string_view key, engine::Vec3 position) {
  if (!engine::Runtime::Current().world().HasTemplate(key)) return;
  auto& pool = core::PoolManager::Instance();
  engine::Spawn(ShowEffect(std::string(key), position, {}), pool.DestroyToken());
}

namespace {}  // namespace

LevelPauseScope::LevelPauseScope(engine::CancellationToken levelToken) : _levelToken(std::move(levelToken)) {
  _paused = true;
  flow::RaiseGameAction(data::GameActionType::PauseLevel);
}

void LevelPauseScope::Release() {
  // The exchange clears the flag on the first call, so the destructor after an early Release
  // raises nothing.
  if (!std::exchange(_paused, false) || _levelToken.IsCancelled()) return;
  flow::RaiseGameAction(data::GameActionType::ContinueLevel);
}

void EndLevelUnlessEnded(data::LevelEndType endType) {
  if (flow::GameDirector::Flags().IsGameEnded) return;
  if (auto* hub = flow::EventDispatcher()) hub->LevelEnded.Raise(endType);
}

}  // namespace board
