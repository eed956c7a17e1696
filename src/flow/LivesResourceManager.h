#pragma once
// Refills lives by their timers and ends unlimited lives.
#include "flow/BaseManager.h"

namespace flow {

class LivesResourceManager final : public BaseManager {};

}  // namespace flow
