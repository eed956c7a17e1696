// The grid manager's booster handlers: each goes to the level's boosters on the board.
#include <memory>

#include "board/box/BlockEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/GridEntity.h"
#include "engine/async/Scheduler.h"
#include "flow/BoardClearing.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/GridManagerInput.h"

namespace flow {

void GridManager::HandleOnHammerBoosterStarted() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnHammerBoosterStarted();
}

void GridManager::HandleOnBombBoosterStarted() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnBombBoosterStarted();
}

void GridManager::HandleOnHammerBoosterStopped() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnBoosterStopped();
}

void GridManager::HandleOnMagnetBoosterStopped() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnBoosterStopped();
}

namespace {

class ClearedBlockEntity final : public ClearedBox {
 public:
  explicit ClearedBlockEntity(board::BlockEntity& box) : _box(&box) {}
  void CheckDeductCoveredIce() override { _box->CheckDeductCoveredIce(); }
  void ToggleGate(engine::CancellationToken token) override { engine::Spawn(_box->ToggleGate(token), token); }
  bool IsKey() const override { return _box->OwnerModel().IsKey(); }
  bool IsScrewdriver() const override { return _box->OwnerModel().IsScrewdriver(); }
  int ScrewdriverId() const override { return _box->OwnerModel().ScrewdriverId(); }
  void ClearCoveredKeyWithUnlockAnimation(std::function<void()> arrived) override {
    _box->ClearCoveredKeyWithUnlockAnimation(std::move(arrived));
  }
  void ClearCoveredScrewdriverWithRemoveScrewAnimation(std::function<void()> done) override {
    _box->ClearCoveredScrewdriverWithRemoveScrewAnimation(std::move(done));
  }
  void CheckDeductCoveredLocked() override { _box->CheckDeductCoveredLocked(); }
  void CheckDeductCoveredScrewLocked(int id) override { _box->CheckDeductCoveredScrewLocked(id); }

 private:
  board::BlockEntity* _box;
};

class ClearedGateEntity final : public ClearedGate {
 public:
  explicit ClearedGateEntity(board::GridGateEntity& gate) : _gate(&gate) {}
  void UpdateStatusOnBlockCleared() override { _gate->UpdateStatusOnBlockCleared(); }

 private:
  board::GridGateEntity* _gate;
};

// The post-clear checks on the live board: its gates in the grid's order, its boxes in the entities manager's,
// the boxes asked again when a key or screwdriver arrives.
void CheckAfterClearing(GridManager& manager, board::BlockEntity& cleared) {
  std::vector<std::unique_ptr<ClearedGateEntity>> gateWrappers;
  std::vector<ClearedGate*> gates;
  if (board::GridEntity* grid = manager.GridEntity())
    for (const auto& entry : grid->GridGateEntities())
      if (engine::GameObject* object = entry.object.Get())
        if (auto* gate = object->Get<board::GridGateEntity>()) {
          gateWrappers.push_back(std::make_unique<ClearedGateEntity>(*gate));
          gates.push_back(gateWrappers.back().get());
        }
  auto store = std::make_shared<std::vector<std::unique_ptr<ClearedBlockEntity>>>();
  auto boxes = [store] {
    store->clear();
    std::vector<ClearedBox*> found;
    for (board::BlockEntity* box : LiveBlockEntities()) {
      store->push_back(std::make_unique<ClearedBlockEntity>(*box));
      found.push_back(store->back().get());
    }
    return found;
  };
  ClearedBlockEntity clearedBox(cleared);
  TriggerCheckBlockEntitiesAfterClearingBlock(clearedBox, gates, boxes, manager.GameFlowCancellationToken);
}

// The boxes that still need clearing: every live box whose movement is not blocked.
int CountClearableBoxes() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  if (!entities) return 0;
  int count = 0;
  for (board::BlockEntity* box : entities->BlockEntities())
    if (box && !box->OwnerModel().hasMovementBlocked) ++count;
  return count;
}
}  // namespace

void GridManager::TriggerCheckBlockEntitiesAfterClearingBlock(board::BlockEntity& cleared) {
  CheckAfterClearing(*this, cleared);
}

void GridManager::StartWinWatchdog() {
  engine::Spawn(CheckIfWin(CountClearableBoxes, GameFlowCancellationToken), GameFlowCancellationToken);
}

}  // namespace flow
