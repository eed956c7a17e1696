/*
 * Keeps one unowned board pointer in a core::Of slot, null at first, which gate code reads on
 * demand.
 */
#include "board/gate/GateBoard.h"

#include "core/CoreState.h"

namespace board {

namespace {
struct GateBoardSlot {
  GateBoard* board = nullptr;
};
}  // namespace

GateBoard* CurrentGateBoard() { return core::Of<GateBoardSlot>().board; }
void SetCurrentGateBoard(GateBoard* board) { core::Of<GateBoardSlot>().board = board; }

}  // namespace board
