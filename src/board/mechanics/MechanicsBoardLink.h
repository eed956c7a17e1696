#pragma once
// Answers the mechanics' questions about the level (BlockMechanicsBoard) from the live level's entities manager and
// its grid: the first lock box's lock, the first screw set of a screwdriver's id, the padlocks of the grid's gates
// in order, and the play time left.
#include <memory>
#include <span>
#include <vector>

#include "board/mechanics/BlockGateKeyObject.h"
#include "engine/scene/Object.h"

namespace flow {
class EntitiesManager;
}

namespace board {

// The padlocks of these gate objects, in order; each holds its gate weakly.
std::vector<std::shared_ptr<GateKeyLock>> GateKeyLocksOf(std::span<const engine::Weak<engine::GameObject>> gates);

// Points the runtime's mechanics board at manager, which must call DisconnectMechanicsBoard before it goes.
void ConnectMechanicsBoard(flow::EntitiesManager& manager);
void DisconnectMechanicsBoard();

}  // namespace board
