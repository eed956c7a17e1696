/*
 * Follows up a cleared box: it runs the status checks on gates and boxes, flies the box's visual
 * away, and polls for a win. The functions share no state; each works on the handles, callbacks
 * and token its caller passes in. Callers start them separately, since none of them calls another.
 */
#include "flow/BoardClearing.h"

#include "board/mechanics/MechanicFeedback.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "flow/LevelScreens.h"

namespace flow {

using engine::Axis;
using engine::Ease;
using engine::Vec3;

void TriggerCheckBlockEntitiesAfterClearingBlock(ClearedBox& cleared, const std::vector<ClearedGate*>& gates,
                                                 std::function<std::vector<ClearedBox*>()> boxes,
                                                 engine::CancellationToken token) {
  for (ClearedGate* gate : gates)
    if (gate) gate->UpdateStatusOnBlockCleared();
  for (ClearedBox* box : boxes())
    if (box) {
      box->CheckDeductCoveredIce();
      box->ToggleGate(token);
    }
  // The checks above come first because the branches below move `boxes` and `token` into their
  // callbacks, after which neither parameter may be used here.
  if (cleared.IsKey()) {
    cleared.ClearCoveredKeyWithUnlockAnimation([boxes = std::move(boxes), token = std::move(token)] {
      if (token.IsCancelled()) return;
      for (ClearedBox* box : boxes())
        if (box) box->CheckDeductCoveredLocked();
    });
  } else if (cleared.IsScrewdriver()) {
    int id = cleared.ScrewdriverId();
    cleared.ClearCoveredScrewdriverWithRemoveScrewAnimation([boxes = std::move(boxes), token = std::move(token), id] {
      if (token.IsCancelled()) return;
      for (ClearedBox* box : boxes())
        if (box) box->CheckDeductCoveredScrewLocked(id);
    });
  }
}

engine::Task<> MoveBlockOutOfTheWay(engine::Weak<engine::GameObject> visual, Vec3& signVelocity,
                                    engine::CancellationToken token) {
  if (!visual) co_return;
  board::PlayHaptic(platform::HapticKind::Medium);
  PlaySoundEffect("sfx_clear_block");
  engine::GameObject& object = *visual.Get();
  Vec3 p = object.transform().Position();
  float side = engine::Runtime::Current().random().Value() > 0.5f ? 20.0f : -20.0f;
  auto own = [&](engine::Tween tween) { return tween.SetTarget(object).SetToken(token); };

  co_await own(engine::TweenMove(object.transform(), Vec3(p.x, p.y, p.z - 10), 0.3f).SetEase(Ease::OutQuad))
      .Completion(token);
  co_await engine::Delay(0.5f, engine::TimeKind::Scaled, token);
  // The visual can die during a wait and `object` is a plain reference, so the weak handle is
  // tested again before the next use.
  if (!visual) co_return;
  // The swing is started but not awaited, so it overlaps the two depth moves below. It begins at
  // 0.8 s (0.3 + 0.5) and lasts 1 s, while they take 0.4 + 0.55 = 0.95 s; the final await covers
  // the last 0.05 s.
  engine::Tween swing = own(engine::TweenMoveAxis(object.transform(), Axis::X, p.x + side, 1).SetEase(Ease::InBack));
  signVelocity = Vec3(-1, 0, 0);
  co_await own(engine::TweenMoveAxis(object.transform(), Axis::Z, p.z - 7, 0.4f).SetEase(Ease::OutQuad))
      .Completion(token);
  if (!visual) co_return;
  signVelocity = Vec3(1, 0, 0);
  own(engine::TweenScale(object.transform(), 1.5f, 0.4f).SetEase(Ease::Linear));
  own(engine::TweenScale(object.transform(), 1.3f, 0.4f).SetDelay(0.4f));
  co_await own(engine::TweenMoveAxis(object.transform(), Axis::Z, p.z - 13, 0.55f).SetEase(Ease::InQuad))
      .Completion(token);
  co_await swing.Completion(token);
}

engine::Task<> CheckIfWin(std::function<int()> countClearable, engine::CancellationToken token) {
  co_await engine::Delay(10, engine::TimeKind::Scaled, token);
  for (;;) {
    if (countClearable() == 0) {
      if (GameEventDispatcher* hub = EventDispatcher()) hub->LevelEnded.Raise(data::LevelEndType::Won);
      // The flags are read after the raise, so a win accepted during it ends the loop at once.
      // Otherwise Won is raised again a second later if the count is still 0.
      const GameFlags& flags = GameDirector::Flags();
      if (flags.IsGameEnded && flags.IsGameWin) co_return;
    }
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
}

}  // namespace flow
