// The grid manager's booster handlers: each goes to the level's boosters on the board.
#include "board/grid/BoardParts.h"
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
// The boxes that still need clearing: every live box whose movement is not blocked.
int CountClearableBoxes() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  if (!entities) return 0;
  int count = 0;
  for (board::BoxOnGrid* box : entities->BlockEntities())
    if (box && !box->IsMovementBlocked()) ++count;
  return count;
}
}  // namespace

void GridManager::StartWinWatchdog() {
  engine::Spawn(CheckIfWin(CountClearableBoxes, GameFlowCancellationToken), GameFlowCancellationToken);
}

}  // namespace flow
