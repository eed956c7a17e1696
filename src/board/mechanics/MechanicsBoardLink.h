#pragma once
// The grid's gates as the padlocks a gate key visits.
#include <memory>
#include <span>
#include <vector>

#include "board/mechanics/BlockGateKeyObject.h"
#include "engine/scene/Object.h"

namespace board {

// The padlocks of these gate objects, in order; each holds its gate weakly.
std::vector<std::shared_ptr<GateKeyLock>> GateKeyLocksOf(std::span<const engine::Weak<engine::GameObject>> gates);

}  // namespace board
