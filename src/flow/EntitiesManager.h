#pragma once
// Creates the board's entities from the pool, holds the box lists and colour tallies, and checks the win and loss
// rules.
#include "flow/BaseManager.h"

namespace flow {

class EntitiesManager final : public BaseManager {};

}  // namespace flow
