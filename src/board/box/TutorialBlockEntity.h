#pragma once
// The first level's box with a hint on it: the hint shows from the end of each set-up until the player first
// starts to drag this box (a drag of its group does not count), or until it leaves the board.
#include "board/box/BlockEntity.h"

namespace board {

class TutorialBlockEntity final : public BlockEntity {
 public:
  // Set by the template: the hint shown on the box.
  engine::GameObject* blockTutorialHolderObject = nullptr;

  engine::Task<> InitializeAsync(uint32_t entityUId, int32_t entityId, BlockModelData data, engine::Vec3 startPosition,
                                 engine::CancellationToken token) override;
  void SetUpOnStartMoving() override;
  void Dispose() override;
  void Destroy() override;

  bool IsHintShown() const;

 private:
  void ShowHint(bool shown);
};

}  // namespace board
