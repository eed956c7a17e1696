#pragma once
#include <cstdint>

namespace flow {

// The board's input mode: None while a board loads and during a hammer hit, Normal for dragging, Hammer while the
// hammer waits for its target, Bomb during a bomb or rocket hit. Only Normal and Hammer react to the pointer.
enum class GridHandlingType : int32_t { None = 0, Normal = 1, Hammer = 2, Bomb = 3 };

}  // namespace flow
