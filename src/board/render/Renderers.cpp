/*
 * Passes colours, warnings, ice and effects on to setters, objects and particle systems that are
 * held weakly, so a call whose part is missing does nothing. Initialize is a coroutine that fills
 * in missing parts of a box, and it may wait on the pool; until it is done, PlayClearVfx and
 * PlayHit can find their effect empty and return.
 */
#include "board/render/Renderers.h"

#include "core/pool/PoolManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace board {

using namespace engine;

void GridGateRendererVisual::SetDefaultVisual(Vec4 color) {
  // UpdateColor alone leaves the ice flag as it is; only this method and OnEnable clear it.
  _hasIceMaterial = false;
  UpdateColor(color);
}

void GridGateRendererVisual::UpdateColor(Vec4 color) {
  if (cupColor) cupColor->SetOffsetColorBox(color);
}

// Without a setter the answer is the vector a new SetCupColor starts with, not GateDefaultColor.
Vec4 GridGateRendererVisual::CurrentColor() const { return cupColor ? cupColor->OffsetColorBox() : Vec4(1, 1, 0, 0); }

namespace {
Task<> AttachEffect(Weak<BlockRendererVisual> owner, const char* key, Weak<ParticleSystem>& slot,
                    CancellationToken token) {
  if (!Runtime::Current().world().HasTemplate(key)) co_return;
  GameObject* effect = co_await core::PoolManager::Instance().Get(key, token);
  // The box can go away while the pool is awaited. The slot refers to a field inside the box, so
  // the weak owner must be tested before anything is written.
  if (!effect || !owner) co_return;
  effect->SetParent(&owner->gameObject(), true);
  effect->transform().SetLocalPosition({0, 0, -2});
  // A particle system on the effect's root is preferred to one on a child.
  slot = effect->Get<ParticleSystem>() ? effect->Get<ParticleSystem>() : effect->GetInChildren<ParticleSystem>();
}
}  // namespace

Task<> BlockRendererVisual::Initialize(CancellationToken token) {
  if (!boxColor) boxColor = gameObject().GetInChildren<SetBoxColor>(true);
  if (!clearVfx) co_await AttachEffect(*this, "vfx_clear", clearVfx, token);
  // PlayClearVfx switches the object on again before playing. The hit effect is not hidden here,
  // as PlayHit only moves it and plays it.
  if (clearVfx) clearVfx->gameObject().SetActive(false);
  if (!hitVfx) co_await AttachEffect(*this, "vfx_box_hit", hitVfx, token);
}

void BlockRendererVisual::UpdateColor(Vec4 color) {
  if (boxColor) boxColor->SetOffsetColorBox(color);
}

void BlockRendererVisual::UpdateColorSegment(int segmentId, Vec4 color) {
  if (segmentId < 0 || size_t(segmentId) >= segments.size() || !segments[size_t(segmentId)]) return;
  segments[size_t(segmentId)]->SetOffsetColorBox(color);
}

// The body and the segments are marked separately: marking one leaves the other's mark unchanged.
void BlockRendererVisual::SetWarn(bool warn, bool isSegment) {
  if (!isSegment) {
    if (boxColor) boxColor->SetWarn(warn);
    return;
  }
  for (auto& segment : segments)
    if (segment) segment->SetWarn(warn);
}

void BlockRendererVisual::SetIceEnable(bool active) {
  if (iceGo) iceGo->SetActive(active);
}

void BlockRendererVisual::PlayClearVfx() {
  if (!clearVfx) return;
  clearVfx->gameObject().SetActive(true);
  clearVfx->Play();
}

void BlockRendererVisual::TurnOffClearVfx() {
  if (clearVfx) clearVfx->gameObject().SetActive(false);
}

Task<> BlockRendererVisual::OnBoxClear(CancellationToken token) {
  co_await Delay(0.75f, TimeKind::Scaled, token);
  PlayClearVfx();
}

void BlockRendererVisual::PlayHit(Vec3 position) {
  if (!hitVfx) return;
  hitVfx->transform().SetPosition(position);
  hitVfx->Play();
}

SetBoxColor* BlockRendererVisual::GetBoxSegment(int segmentIndex) const {
  if (segmentIndex < 0 || size_t(segmentIndex) >= segments.size()) return nullptr;
  return segments[size_t(segmentIndex)].Get();
}

}  // namespace board
