#pragma once
// The colours of the mechanics, from the colour configuration. Before the table has loaded (a tool's scene, a test)
// they are a neutral grey, so that nothing is drawn invisible.
#include "engine/core/Math.h"

namespace board {

// The block-item colour of a level colour id: a gate key and the padlock it opens share it.
engine::Color BlockItemColor(int colorId);
// The main and shadow colours of a screw colour id: a screwdriver and the screw sets it opens share them.
void ScrewColors(int screwdriverId, engine::Color& main, engine::Color& shadow);

}  // namespace board
