#pragma once
// The level's colour ids to display colours, through the block colour table of the configuration. A colour id
// maps to the EntityColorType of the same number; an id outside the table, or a table not loaded yet, gives a
// neutral grey rather than failing, so a bad record shows a grey piece instead of ending the level.
#include "engine/core/Math.h"

namespace board {

// The cup table's colour of that id.
engine::Vec4 CupColorVector(int colorId);
// The block-item table's colour of that id: gates, padlocks, boxes, keys.
engine::Vec4 BlockItemColorVector(int colorId);

}  // namespace board
