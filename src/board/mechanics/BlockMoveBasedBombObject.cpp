/*
 * Runs the bomb's shake, explosion and defusal on the token of one cancellation source, which
 * Setup replaces and Dispose cancels before the object returns to the pool. While there is no
 * source, before an active Setup or after Dispose, a new count causes no shake and the Start calls
 * do nothing. A new count changes the text, the smoke and the flash; the explosion begins only
 * when a caller asks for it.
 */
#include "board/mechanics/BlockMoveBasedBombObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/mechanics/MechanicFeedback.h"
#include "core/ui/InputBlocker.h"
#include "engine/async/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/TweenTransform.h"

namespace board {

using namespace engine;

namespace {

// The turn about z alone of a rotation, in degrees: what is left of it once tilts about x and y are dropped.
float TwistAboutZ(Quat q) { return glm::degrees(2.0f * std::atan2(q.z, q.w)); }

}  // namespace

float BlockMoveBasedBombObject::SmokeRate(int moveCount) {
  // A count of 5 gives t = 0 and a rate of 0.1, 3 gives 0.4 and 2.06, and 0 gives 1 and 5. The
  // clamp holds larger counts at 0.1.
  float t = std::clamp(1.0f - float(moveCount) / float(ReviveMoveCount), 0.0f, 1.0f);
  return 0.1f + 4.9f * t;
}

CancellationToken BlockMoveBasedBombObject::Token() const { return _source ? _source->Token() : CancellationToken(); }

void BlockMoveBasedBombObject::Cancel() {
  if (_source) _source->Cancel();
  _source.reset();
}

void BlockMoveBasedBombObject::Setup(bool isActive, int moveCount, const CancellationToken& levelToken) {
  if (!isActive) return;
  Cancel();  // a shake or explosion of the last use must not touch this one
  _levelToken = levelToken;
  _source.emplace(CancellationSource::Linked({levelToken, DestroyToken()}));
  Transform& tr = transform();
  // Drops any tilt but keeps the turn about z: a pure z rotation of 30 degrees comes through as
  // 30.
  tr.SetLocalRotation(EulerDegrees(0, 0, TwistAboutZ(tr.LocalRotation())));
  tr.SetLocalScale(Vec3(1.5f));
  if (auto* text = countText.Get()) {
    text->SetText(std::to_string(moveCount));
    // The last-move flash of an earlier use may have left the text tinted.
    text->SetColor(Color::White());
  }
  if (auto* root = rootVisual.Get()) {
    root->transform().SetLocal(Vec3(0), EulerDegrees(-65, 0, 0), Vec3(1));
  }
  _moveCount = moveCount;
  UpdateSmoke();
}

void BlockMoveBasedBombObject::UpdateMoveCount(int moveCount) {
  if (!gameObject().ActiveInHierarchy()) return;
  if (auto* text = countText.Get()) text->SetText(std::to_string(moveCount));
  if (_source) Spawn(DoShake(), _source->Token());
  _moveCount = moveCount;
  UpdateSmoke();
}

void BlockMoveBasedBombObject::UpdateSmoke() {
  if (auto* smoke = smokeVfx.Get()) smoke->settings.rate = SmokeRate(_moveCount);
}

Task<> BlockMoveBasedBombObject::DoShake() {
  // Taken once at the start, so the routine stays tied to the use that began it even if Setup
  // renews the source.
  CancellationToken token = Token();
  GameObject* root = rootVisual.Get();
  if (!root) co_return;
  Transform& tr = root->transform();
  co_await TweenMoveAxis(tr, Axis::Z, -0.2f, 0.2f, Space::Local).SetToken(token).Completion(token);
  // Not awaited: the wobble plays while the 0.5 s wait below runs, and then the body goes back to
  // z = 0, the height Setup gives it.
  TweenShake(tr, TransformChannel::Rotation, {0, 0, 5}, 1, 10).SetToken(token);
  co_await Delay(0.5f, TimeKind::Scaled, token);
  TweenMoveAxis(tr, Axis::Z, 0, 0.2f, Space::Local).SetToken(token);
}

void BlockMoveBasedBombObject::StartExplosion() {
  if (_source) Spawn(Explosed(), _source->Token());
}

void BlockMoveBasedBombObject::StartDefuse() {
  if (_source) Spawn(Defuse(), _source->Token());
}

Task<> BlockMoveBasedBombObject::Explosed() {
  CancellationToken token = Token();
  // Given back on every exit: the end of this routine, the bomb's release, the level's end.
  core::BlockScope blockInput;
  LevelPauseScope pause(_levelToken);
  PlayMechanicSound(sfx::BombExploded);
  co_await Delay(0.2f, TimeKind::Scaled, token);
  if (auto* vfx = explosedVfx.Get()) vfx->Play();
  co_await Delay(0.75f, TimeKind::Scaled, token);
  // Both are given back before the level is ended, so whatever follows the end does not start
  // under this routine's pause and input block.
  pause.Release();
  blockInput.Release();
  EndLevelUnlessEnded(data::LevelEndType::FailedMoveBombExplode);
}

Task<> BlockMoveBasedBombObject::Defuse() {
  CancellationToken token = Token();
  PlayMechanicSound(sfx::BombExploded);
  if (auto* root = rootVisual.Get()) TweenScale(root->transform(), Vec3(0), 0.3f).SetEase(Ease::InBack).SetToken(token);
  // The burst starts at 0.2 s, while the 0.3 s shrink is still finishing.
  co_await Delay(0.2f, TimeKind::Scaled, token);
  if (auto* vfx = explosedVfx.Get()) vfx->Play();
  co_await Delay(0.75f, TimeKind::Scaled, token);
  // Must stay the last step, because Dispose cancels the very token this routine runs on.
  Dispose();
}

void BlockMoveBasedBombObject::Update() {
  if (_moveCount != 1) return;
  auto* text = countText.Get();
  if (!text) return;
  // Ping-pong of twice the game time: white to red and back once a second.
  float phase = std::fmod(2.0f * Time().time, 2.0f);
  // Folds the phase back: at 0.25 s p is 0.5, at 0.5 s it is 1 (full red), and at 0.75 s phase 1.5
  // gives 0.5 again.
  float p = phase < 1 ? phase : 2 - phase;
  text->SetColor({1, 1 - p, 1 - p, 1});
}

void BlockMoveBasedBombObject::Dispose() {
  // Cancelled before the return, so no tween or wait of this use acts on the object once the pool
  // has it.
  Cancel();
  core::PoolManager::Instance().Return(gameObject());
}

}  // namespace board
