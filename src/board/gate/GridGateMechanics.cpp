// The gate's three mechanics: it opens and closes after every clear, ice covers it for a number of clears, and a
// padlock holds it until the key of its lock id arrives. Each stops the hand-over while it holds.
#include <string>

#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "core/pool/PoolManager.h"
#include "data/definitions/Constant.h"
#include "engine/async/Scheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"

namespace board {

using namespace engine;

// Both mechanics react to the same clear, so a gate that has both also opens or closes under its
// ice.
void GridGateEntity::UpdateStatusOnBlockCleared() {
  CheckSwitchOpenCloseMechanicStatus();
  CheckDeductCoveredIce();
}

// The state flips at once and the animation follows, so the hand-over obeys the new state while
// the halves are still moving.
void GridGateEntity::CheckSwitchOpenCloseMechanicStatus() {
  if (!OwnerModel().HasOpenCloseMechanic) return;
  bool wasClosed = _isGateCurrentlyClosed;
  _isGateCurrentlyClosed = !_isGateCurrentlyClosed;
  if (wasClosed)
    PlayMechanicOpenAnimationVisual();
  else
    PlayMechanicCloseAnimationVisual();
  if (GateBoard* board = CurrentGateBoard()) board->PlaySoundEffect("sfx_grid_gate_open_close");
}

namespace {
// Both halves' x scale to `scale`, together.
Tween HalvesTo(GameObject* left, GameObject* right, float scale, Ease ease) {
  Sequence sequence = Runtime::Current().Get<TweenSystem>().CreateSequence();
  float duration = data::Constant::GRID_GATE_MECHANIC_OPEN_CLOSE_GATE_ANIMATION_DURATION;
  bool first = true;
  // The first half present is appended and the other joined to it, so they move together. With one
  // half missing, the remaining one still starts the sequence.
  for (GameObject* half : {left, right}) {
    if (!half) continue;
    Transform& t = half->transform();
    // Only x changes; y and z keep the half's present scale.
    Vec3 end{scale, t.LocalScale().y, t.LocalScale().z};
    Tween move = TweenScale(t, end, duration).SetEase(ease).SetTarget(*half);
    if (first)
      sequence.Append(move);
    else
      sequence.Join(move);
    first = false;
  }
  return sequence;
}
}  // namespace

void GridGateEntity::PlayMechanicOpenAnimationVisual() {
  // Stops a movement still under way, so that two quick switches do not pull the halves both ways.
  // The new tween starts from wherever the halves stand.
  if (_openCloseMechanicTween.IsActive()) _openCloseMechanicTween.Kill();
  _openCloseMechanicTween =
      HalvesTo(_openCloseMechanicLeftGateTransform.Get(), _openCloseMechanicRightGateTransform.Get(),
               data::Constant::GRID_GATE_MECHANIC_OPEN_GATE_SCALE, Ease::OutQuad);
  _openCloseMechanicTween.SetTarget(gameObject());
}

void GridGateEntity::PlayMechanicCloseAnimationVisual() {
  if (_openCloseMechanicTween.IsActive()) _openCloseMechanicTween.Kill();
  _openCloseMechanicTween =
      HalvesTo(_openCloseMechanicLeftGateTransform.Get(), _openCloseMechanicRightGateTransform.Get(), 1, Ease::InQuad);
  _openCloseMechanicTween.SetTarget(gameObject());
}

// Counts one clear off the ice. From 3, the first two clears leave 2 and 1, each with the light
// break effect; the third leaves 0, skips the light effect and removes the ice with the full one.
void GridGateEntity::CheckDeductCoveredIce() {
  if (!OwnerModel().HasIce || !StillHasIceCovered) return;
  --CurrentIceCount;
  if (CurrentIceCount >= 1) Spawn(RunSpawnGridGateIceLightBreakEffectObjectsAsync(), DestroyToken());
  if (TextRenderer* label = _gridGateIceElementCounterText.Get()) label->SetText(std::to_string(CurrentIceCount));
  if (CurrentIceCount > 0) return;
  // Cleared before RemoveIceVisual, because SetUpVisual chooses between the ice look and the
  // colour by this flag.
  StillHasIceCovered = false;
  RemoveIceVisual();
  RemoveIceElementCounterObject();
}

void GridGateEntity::RemoveIceVisual() {
  if (!_gridGateItems.empty()) OwnerModel().CurrentGateID = _gridGateItems.front()->ColorId();
  // Refreshed also with an empty queue: a gate whose last cup left under the ice must not keep showing it.
  SetUpVisual(GateId());
  // Runs on its own, so the clear does not wait for the effects to come from the pool.
  Spawn(RunSpawnGridGateIceBreakEffectObjectsAsync(), DestroyToken());
}

void GridGateEntity::RemoveIceElementCounterObject() {
  // The reference is dropped before the label goes back to the pool. A later call, such as the one
  // in ReleaseQueue, then finds null and does not return the same object again.
  TextRenderer* label = _gridGateIceElementCounterText.Get();
  _gridGateIceElementCounterText.Reset();
  if (label) core::PoolManager::Instance().Return(label->gameObject());
}

Task<> GridGateEntity::RunSpawmGridGateIceCounterObjectAsync(CancellationToken token) {
  std::string key{data::Constant::ADDRESSABLE_GRID_GATE_ICE_COUNTER_KEY};
  // Without a template the gate has no counter, but the ice still works: CurrentIceCount does the
  // counting and the label just shows it.
  if (!Runtime::Current().world().HasTemplate(key)) co_return;
  GameObject* object = co_await core::PoolManager::Instance().Get(key, token);
  if (!object) co_return;
  // The holder gives the place when the template has one; otherwise the gate's own position does.
  Vec3 anchor = _iceLayerCounterTextHolderTransform ? _iceLayerCounterTextHolderTransform->transform().Position()
                                                    : transform().Position();
  object->transform().SetPosition({anchor.x, anchor.y, anchor.z - data::Constant::GRID_GATE_ICE_COUNTER_POSITION_Z});
  object->transform().SetRotation(Quat(1, 0, 0, 0));
  TextRenderer* label =
      object->Get<TextRenderer>() ? object->Get<TextRenderer>() : object->GetInChildren<TextRenderer>();
  if (label) label->SetText(std::to_string(OwnerModel().IceCount));
  GameObject* holder = _iceLayerCounterTextHolderTransform ? _iceLayerCounterTextHolderTransform.Get() : &gameObject();
  object->SetParent(holder, true);
  _gridGateIceElementCounterText = label;
}

// The light and the full break share this and differ just in the pool key. The sound plays first,
// even when the effect has no template.
Task<> GridGateEntity::RunBreakEffects(const char* key) {
  if (GateBoard* board = CurrentGateBoard()) board->PlaySoundEffect("sfx_block_ice_break");
  if (!Runtime::Current().world().HasTemplate(key)) co_return;
  // Positions are copied before the first wait, so the loop no longer depends on the anchors while
  // it waits for the pool.
  std::vector<Vec3> anchors;
  for (auto& anchor : _iceLayerBreakEffectTransforms)
    if (anchor) anchors.push_back(anchor->transform().Position());
  for (Vec3 at : anchors) {
    GameObject* effect = co_await core::PoolManager::Instance().Get(key);
    if (effect) effect->transform().SetPosition({at.x, at.y, at.z - 1.25f});
  }
}

Task<> GridGateEntity::RunSpawnGridGateIceLightBreakEffectObjectsAsync() {
  // The task keeps the bare pointer across its waits; a string literal lives as long as the
  // program, whereas a temporary string's text would not.
  return RunBreakEffects("BlockIceLightBreakEffect");
}

Task<> GridGateEntity::RunSpawnGridGateIceBreakEffectObjectsAsync() { return RunBreakEffects("BlockIceBreakEffect"); }

}  // namespace board
