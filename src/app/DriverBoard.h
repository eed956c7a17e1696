#pragma once
// What the driver reads of a running level: the board as it stands (boxes, gates, the clock), with screen points
// through the level camera, the level and layout numbers, and how the level ended. Main thread only; every call
// reads the live game and keeps nothing.
#include <optional>
#include <string>

#include "app/DriverTarget.h"
#include "engine/core/Math.h"

namespace app {

// The board of the running level on a screen of `screen` pixels; none outside a level or before its grid stands.
std::optional<DriverBoard> ReadDriverBoard(engine::Vec2 screen);
// The screen point of a grid cell's centre on the board's plane (z = 0, where a press picks what stands there);
// none without a grid and a camera, or for a cell off the grid.
std::optional<engine::Vec2> DriverCellPoint(engine::IVec2 cell, engine::Vec2 screen);
// Fills the state's level (the player's) and layout (the loaded level asset's index), when known.
void ReadDriverLevel(DriverState& state);
// The LevelEndType name of the level's end once it has ended; none while it is played or outside a level.
std::optional<std::string> DriverLevelEnd();

}  // namespace app
