#pragma once
// Reads the level into board records, runs the drag input and the boosters on the board.
#include "flow/BaseManager.h"

namespace flow {

class GridManager final : public BaseManager {};

}  // namespace flow
