#pragma once
// The toast's view: a dark rounded pill with a bright line of text that pops in, stays a moment and fades.
#include "engine/scene/World.h"

namespace content {

// Registers the "toast_text" template that the toast manager makes its views from.
void RegisterToasts(engine::World& world);

}  // namespace content
