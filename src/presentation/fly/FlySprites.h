#pragma once
// Pictures by asset key for the views of the fly module, which are given icon names ("coin") by the reward
// tables. The game scene sets the source from its skin; one per runtime.
#include <functional>
#include <string_view>

#include "core/CoreState.h"
#include "engine/ui/Image.h"

namespace presentation {

struct FlySprites {
  std::function<engine::Sprite(std::string_view key)> source;

  static FlySprites& Current() { return core::Of<FlySprites>(); }
  // The picture, or an invalid sprite with no source.
  engine::Sprite Get(std::string_view key) const { return source ? source(key) : engine::Sprite{}; }
};

}  // namespace presentation
