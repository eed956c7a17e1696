/*
 * Wraps the base box's set-up, drag start and both ways of leaving the board, and switches one
 * hint object around those calls. A template without a hint object behaves as a plain box.
 */
#include "board/box/TutorialBlockEntity.h"

namespace board {

engine::Task<> TutorialBlockEntity::InitializeAsync(uint32_t entityUId, int32_t entityId, BlockModelData data,
                                                    engine::Vec3 startPosition, engine::CancellationToken token) {
  // Hidden first, so the hint stays off if the awaited set-up ends in an exception.
  ShowHint(false);
  co_await BlockEntity::InitializeAsync(entityUId, entityId, std::move(data), startPosition, token);
  ShowHint(true);
}

void TutorialBlockEntity::SetUpOnStartMoving() {
  BlockEntity::SetUpOnStartMoving();
  ShowHint(false);
}

void TutorialBlockEntity::Dispose() {
  BlockEntity::Dispose();
  ShowHint(false);
}

void TutorialBlockEntity::Destroy() {
  BlockEntity::Destroy();
  ShowHint(false);
}

bool TutorialBlockEntity::IsHintShown() const {
  return blockTutorialHolderObject && blockTutorialHolderObject->ActiveSelf();
}

void TutorialBlockEntity::ShowHint(bool shown) {
  if (blockTutorialHolderObject) blockTutorialHolderObject->SetActive(shown);
}

}  // namespace board
