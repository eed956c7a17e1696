// The box's side of a joined group: joining and leaving (the group's body carries a joined box, a box alone has
// its own), and the clamps drawn between touching members.
#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "core/pool/PoolManager.h"
#include "data/definitions/Constant.h"
#include "engine/physics/Rigidbody2D.h"

namespace board {

BlocksJoinedGroupEntity* BlockEntity::ControlledBlocksJoinedGroup() const {
  return _controlledBlocksJoinedGroupEntity.Get();
}

void BlockEntity::SetUpControlledBlocksJoinedGroup(BlocksJoinedGroupEntity* group) {
  _controlledBlocksJoinedGroupEntity = group;
  if (group) {
    if (auto* body = gameObject().Get<engine::Rigidbody2D>()) {
      // Disabled at once so the colliders move to the group's body in this frame, not at the deferred destroy.
      body->SetEnabled(false);
      engine::Destroy(*body);
    }
    _rigidbody = nullptr;
    return;
  }
  gameObject().SetParent(nullptr, true);
  EnsureOwnRigidbody();
  ResetRigidbody();
}

void BlockEntity::RemoveControlledBlocksJoinedGroup() {
  SetUpControlledBlocksJoinedGroup(nullptr);
  RemoveJoinedGroupVisualization();
}

engine::Task<> BlockEntity::RunSetUpJoinedGroupVisualizationAsync(std::vector<BlockEntity*> groupedBlockEntities,
                                                                  engine::CancellationToken token) {
  _blockJoinedVisualObjects.clear();
  BlockBoard* board = Board();
  if (!board) co_return;
  engine::Weak<BlockEntity> self = this;
  // The clamps stand upright on the board whatever the box's turn: undo the record's angles.
  engine::Vec3 e = _recordRotation;
  engine::Vec3 r = data::Constant::IsBlockInvertedDirectionY(e.y) ? engine::Vec3(-e.x, -e.y, e.z) : -e;
  std::vector<BlockJoinedGroupNeighbourData> neighbours;
  board->GetBlockJoinedGroupNeighboursData(*this, groupedBlockEntities, neighbours);
  if (neighbours.empty()) board->GetBlockJoinedGroupDiagonalNeighboursData(*this, groupedBlockEntities, neighbours);
  for (const BlockJoinedGroupNeighbourData& entry : neighbours) {
    const char* key = BlockJoinedVisualKey(entry.joinedDirection);
    engine::GameObject* connector = co_await core::PoolManager::Instance().Get(key, token);
    if (!self || !connector) co_return;
    if (BlockEntitySlot* marker = board->GetBlockEntitySlotFromGridCoordinate(*this, entry.joinedGridCoordinate)) {
      connector->SetParent(&marker->gameObject(), true);
      connector->transform().SetLocal({0, 0, 0}, engine::EulerDegrees(r), {1, 1, 1});
      connector->SetParent(&BaseVisualHolder().gameObject(), true);
    }
    auto& visual = connector->GetOrAdd<BlockJoinedVisualObject>();
    entry.neighbour->_neighborBlockJoinedVisualObjects.push_back(&visual);
    visual.Refresh();
    _blockJoinedVisualObjects.push_back(&visual);
  }
}

void BlockEntity::RemoveJoinedGroupVisualization() {
  auto& pool = core::PoolManager::Instance();
  for (BlockJoinedVisualObject* visual : std::exchange(_blockJoinedVisualObjects, {}))
    pool.Return(visual->gameObject());
  for (auto& visual : std::exchange(_neighborBlockJoinedVisualObjects, {}))
    if (auto* live = visual.Get()) pool.Return(live->gameObject());
}

}  // namespace board
