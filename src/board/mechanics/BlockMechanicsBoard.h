#pragma once
// What the box mechanics ask of the level around a box: where a key or a screwdriver flies, which gates a gate key
// opens, and how much play time is left. One per runtime (core::Of<BlockMechanicsBoard>()); the entities manager
// and the grid fill it in for the live level. While a question has no answer the mechanics act as on a board
// without such targets: keys fly to the origin, screwdrivers find no screw set, gate keys open nothing, and play
// time lasts until the level ends.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace board {

class BlockScrewSetVisual;
class GateKeyLock;

struct BlockMechanicsBoard {
  // The world position of the lock visual of the first live lock box, opened or not; zero when there is none.
  std::function<engine::Vec3()> lockVisualPosition;
  // The first live screw-locked box listing the id: its first unscrewed set of that id and the set's world
  // position; (null, zero) when none.
  std::function<std::pair<BlockScrewSetVisual*, engine::Vec3>(int screwdriverId)> screwSetVisualPosition;
  // The board's padlocks, one per gate in the grid's order; a gate key visits those locked with its id.
  std::function<std::vector<std::shared_ptr<GateKeyLock>>()> gateLocks;
  // Seconds of play left in the level.
  std::function<float()> playDurationLeft;

  engine::Vec3 LockVisualPosition() const { return lockVisualPosition ? lockVisualPosition() : engine::Vec3(0); }
  std::pair<BlockScrewSetVisual*, engine::Vec3> ScrewSetVisualPosition(int screwdriverId) const {
    return screwSetVisualPosition ? screwSetVisualPosition(screwdriverId)
                                  : std::pair<BlockScrewSetVisual*, engine::Vec3>{nullptr, engine::Vec3(0)};
  }
  std::vector<std::shared_ptr<GateKeyLock>> GateLocks() const {
    return gateLocks ? gateLocks() : std::vector<std::shared_ptr<GateKeyLock>>{};
  }
  bool HasPlayTimeLeft() const;
};

BlockMechanicsBoard& MechanicsBoard();

}  // namespace board
