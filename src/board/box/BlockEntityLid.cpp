// The box's lid: shutters over the wells that a limited-lid box opens and closes each time a box is cleared.
// An open shutter is flattened to local z scale 0, a closed one stands at 1; the cup slots sit a little higher
// under an open lid (height grows along -z).
#include "board/box/BlockEntity.h"
#include "engine/tween/TweenTransform.h"

namespace board {

namespace {

constexpr float OpenSlotHeight = 0.1f;
constexpr float ClosedSlotHeight = -0.3f;
constexpr float LidDuration = 0.2f;

}  // namespace

// The search runs once and its result is kept, even when it finds nothing. Slots added under the
// box later are not picked up.
std::span<DummySlot* const> BlockEntity::LidSlots() {
  if (!_slotsFound) {
    gameObject().GetAllInChildren(_slots, true);
    _slotsFound = true;
  }
  return _slots;
}

bool BlockEntity::IsLidOpened() const {
  // A covered or leaving box reads as open whatever the model says. Code that needs the real state
  // of the lid under a layer has to ask the model, as ClearCoveredLayer does.
  if (_stillHasLayerCovered || _isMovingOut) return true;
  return !OwnerModel().IsLimitedLid() || OwnerModel().IsLidOpened();
}

void BlockEntity::ApplyLidPose(bool open) {
  for (DummySlot* slot : LidSlots()) {
    engine::Vec3 p = slot->transform().LocalPosition();
    // The minus sign turns height into z: open gives z -0.1, closed gives z 0.3.
    slot->transform().SetLocalPosition({p.x, p.y, -(open ? OpenSlotHeight : ClosedSlotHeight)});
  }
}

engine::Task<> BlockEntity::OpenLid(bool force, engine::CancellationToken token) {
  if (_isMovingOut) co_return;
  ApplyLidPose(true);
  if (parts.lids.empty()) co_return;
  if (force || _stillHasLayerCovered) {
    for (engine::GameObject* lid : parts.lids) lid->transform().SetLocalScale({1, 1, 0});
  } else {
    bool animated = false;
    for (engine::GameObject* lid : parts.lids) {
      // Shutters already flat are skipped, and if none has to move there is no wait at the end.
      if (lid->transform().LocalScale().z <= 0) continue;
      engine::TweenScale(lid->transform(), {1, 1, 0}, LidDuration).SetToken(token);
      animated = true;
    }
    if (animated) co_await engine::Delay(LidDuration, engine::TimeKind::Scaled, token);
  }
  for (engine::GameObject* lid : parts.lids)
    if (lid->transform().LocalScale().z < 0) lid->SetActive(false);
}

engine::Task<> BlockEntity::CloseLid(bool force, engine::CancellationToken token) {
  if (_isMovingOut) co_return;
  ApplyLidPose(false);
  if (_stillHasLayerCovered) {
    // Under a layer the shutters stay open. This call also undoes the closed slot pose set just
    // above, and the real state is shown when the layer is cleared.
    Run(OpenLid(true, token));
    co_return;
  }
  if (parts.lids.empty()) co_return;
  // Shown before scaling, since an inactive shutter would close unseen.
  for (engine::GameObject* lid : parts.lids) lid->SetActive(true);
  if (force) {
    for (engine::GameObject* lid : parts.lids) lid->transform().SetLocalScale({1, 1, 1});
    co_return;
  }
  bool animated = false;
  for (engine::GameObject* lid : parts.lids) {
    if (lid->transform().LocalScale().z >= 1) continue;
    engine::TweenScale(lid->transform(), {1, 1, 1}, LidDuration).SetToken(token);
    animated = true;
  }
  if (animated) co_await engine::Delay(LidDuration, engine::TimeKind::Scaled, token);
}

engine::Task<> BlockEntity::ToggleGate(engine::CancellationToken token) {
  if (_isMovingOut || !OwnerModel().IsLimitedLid()) co_return;
  // The model changes first, even under a layer, so the state is right when the layer comes off.
  OwnerModel().SetLidOpened(!OwnerModel().IsLidOpened());
  if (OwnerModel().IsLidOpened())
    co_await OpenLid(false, token);
  else
    co_await CloseLid(false, token);
}

// Flips the same flag as ToggleGate but sets the result at once, with no tween. Calling both for
// one event would leave the lid as it was.
void BlockEntity::CheckSwitchOpenCloseMechanicStatus() {
  if (!OwnerModel().IsLimitedLid()) return;
  OwnerModel().SetLidOpened(!OwnerModel().IsLidOpened());
  bool open = OwnerModel().IsLidOpened();
  for (engine::GameObject* lid : parts.lids) lid->transform().SetLocalScale({1, 1, open ? 0.0f : 1.0f});
  ApplyLidPose(open);
}

}  // namespace board
