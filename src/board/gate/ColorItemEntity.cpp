/*
 * Sets a pooled cup up from its record, shows it partly or whole on the track, and runs its squash
 * and break animations. The animations act on the child visual and leave the cup's own transform
 * alone, so set-up and Dispose both restore that child for the next use. ShowOnTrack caches the
 * last share it applied, which matters wherever the visual's scale is changed by other means.
 */
#include "board/gate/ColorItemEntity.h"

#include <algorithm>

#include "board/render/ColorLookup.h"
#include "engine/async/Scheduler.h"
#include "engine/tween/TweenTransform.h"

namespace board {

using namespace engine;

void ColorItemModel::Initialize(uint32_t entityUId, int32_t entityId, const ColorItemModelData& data) {
  EntityModel::Initialize(entityUId, entityId, data);
  colorID = data.colorId;
}

Task<> ColorItemEntity::InitializeAsync(uint32_t entityUId, int32_t entityId, ColorItemModelData data,
                                        Vec3 startPosition, CancellationToken token) {
  // The base call comes first because UpdateVisual reads the colour id from the model it fills.
  co_await Entity::InitializeAsync(entityUId, entityId, data, startPosition, token);
  UpdateVisual();
  transform().SetLocalRotation(Quat(1, 0, 0, 0));
  transform().SetLocalScale(CupScale);
  // Written directly because ShowOnTrack(1) returns early when the cached share is already 1,
  // which would leave a cup shrunk by CupBreak at scale zero.
  if (visualHolder) visualHolder->transform().SetLocalScale({1, 1, 1});
  ShowOnTrack(1);
}

void ColorItemEntity::ShowOnTrack(float share) {
  share = std::clamp(share, 0.0f, 1.0f);
  // Without a visual the share is not recorded either, so the cache describes what was really
  // applied.
  if (share == _shownOnTrack || !visualHolder) return;
  _shownOnTrack = share;
  visualHolder->SetActive(share > 0);
  visualHolder->transform().SetLocalScale(Vec3(share));
}

void ColorItemEntity::UpdateVisual() {
  if (!colorSetter) return;
  colorSetter->SetOffsetColorBox(CupColorVector(ColorId()));
  // A colour id outside the known range passes -1 as the emblem instead of an index past the last
  // colour.
  colorSetter->SetEmblem(ColorId() >= 0 && ColorId() < data::EntityColorCount ? ColorId() : -1);
}

void ColorItemEntity::PlayAnims() {
  if (!visualHolder) return;
  Transform& visual = visualHolder->transform();
  // A squash still running is completed first, so the new punch starts from the resting scale and
  // quick repeats do not add up.
  Runtime::Current().Get<TweenSystem>().KillTarget(*visualHolder, true);
  TweenPunch(visual, TransformChannel::Scale, {0.12f, 0.12f, -0.15f}, 0.25f, 6).SetTarget(*visualHolder);
}

void ColorItemEntity::StopAnims() {
  if (!visualHolder) return;
  if (auto* tweens = Runtime::Current().FindSystem<TweenSystem>()) tweens->KillTarget(*visualHolder);
}

Task<> ColorItemEntity::CupOut(CancellationToken token) {
  PlayAnims();
  // Far shorter than the 0.25 s punch, which goes on playing after this task ends.
  co_await Delay(0.02f, TimeKind::Scaled, token);
}

Task<> ColorItemEntity::CupBreak(CancellationToken token) {
  PlayAnims();
  co_await Delay(1, TimeKind::Scaled, token);
  // Checked again because the visual may have been destroyed during the one-second wait.
  if (!visualHolder) co_return;
  StopAnims();
  Transform& visual = visualHolder->transform();
  TweenScale(visual, Vec3(0), 0.1f).SetEase(Ease::OutSine).SetTarget(*visualHolder).SetToken(token);
  co_await Delay(0.1f, TimeKind::Scaled, token);
  if (breakVfx) breakVfx->Play();
}

void ColorItemEntity::Dispose() {
  Entity::Dispose();
  core::PoolManager::Instance().Return(gameObject());
  // These tweens target the visual, not the cup object, so the base class's kill by cup object
  // does not cover them; they must stop before the scale is restored.
  StopAnims();
  if (visualHolder) visualHolder->transform().SetLocalScale({1, 1, 1});
  ShowOnTrack(1);
}

}  // namespace board
