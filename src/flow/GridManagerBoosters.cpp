// The grid manager's booster handlers: each goes to the level's boosters on the board.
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

}  // namespace flow
