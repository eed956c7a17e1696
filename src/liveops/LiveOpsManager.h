#pragma once
// The live events during a level. No event reacts to the level flow yet; it stands in the director's list so that
// every walk of the list calls it in its place.
#include "flow/BaseManager.h"

namespace liveops {

class LiveOpsManager final : public flow::BaseManager {};

}  // namespace liveops
