#pragma once
// Clips the drawing and the hit tests of everything below it to its rectangle (on screen, to the rectangle's
// bounds). The object's own graphics are not clipped.
#include "engine/scene/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
