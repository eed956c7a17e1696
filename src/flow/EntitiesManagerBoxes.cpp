// The entities manager's side of the real boxes, in a file of its own: the box and gate headers each define a
// class of the same name, so no file includes both.
#include "board/grid/BoxAdapters.h"
#include "flow/EntitiesManager.h"

namespace flow {

void EntitiesManager::HandleOnBlockRemoved(board::BlockEntity& block) {
  HandleOnBoxRemoved(board::BlockEntityOnGrid::Of(block));
}

}  // namespace flow
