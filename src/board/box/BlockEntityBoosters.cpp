// The box under boosters: the hammer, bomb and rocket hits, the magnet, and the booster highlight. These bodies
// keep the box building until the hits are written.
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"

namespace board {

BlockGetHammeredData BlockEntity::GetHammered() { return {}; }
BlockGetMagnetizedData BlockEntity::GetMagnetized() { return {}; }
void BlockEntity::SetHighlightVisibilityOnBoosterUsage(bool isVisible) {
  if (parts.look) parts.look->SetHighlight(isVisible);
}
void BlockEntity::DisposeByMagnetized(engine::Vec3, float, engine::Ease, engine::Ease) { Dispose(); }
void BlockEntity::DisposeByThroughGate(engine::Vec3, float, float, engine::Ease) { Dispose(); }

}  // namespace board
