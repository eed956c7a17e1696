#pragma once
// The pre-level boosters the player has chosen for the next level.
#include "flow/BaseManager.h"

namespace flow {

class PreBoosterManager final : public BaseManager {};

}  // namespace flow
