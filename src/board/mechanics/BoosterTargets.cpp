/*
 * Filters and picks the boxes a booster may hit, tolerating null entries in the list.
 */
#include "board/mechanics/BoosterTargets.h"

#include "board/box/BlockEntity.h"
#include "engine/scene/GameObject.h"

namespace board {

bool IsBoosterTarget(const BlockEntity& box) {
  return box.gameObject().ActiveInHierarchy() && !box.IsDestroying() && !box.OwnerModel().hasMovementBlocked &&
         !box.IsLeaving();
}

BlockEntity* ChooseBombTarget(std::span<BlockEntity* const> boxes, engine::Random& random) {
  if (boxes.empty()) return nullptr;
  BlockEntity* drawn = boxes[size_t(random.Range(0, int(boxes.size())))];
  if (drawn && IsBoosterTarget(*drawn)) return drawn;
  // With A blocked and B and C free, drawing A also yields B, so B is hit two times in three.
  for (BlockEntity* box : boxes)
    if (box && IsBoosterTarget(*box)) return box;
  return nullptr;
}

}  // namespace board
