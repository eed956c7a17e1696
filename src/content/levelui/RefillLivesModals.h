#pragma once
// The look of the lives modals: the refill-lives modal under its four keys, and the warnings that guard the ways
// out of a level (give up, restart, the win-streak variants, and the retry prompt after a loss).
#include "engine/scene/World.h"

namespace content {

// Registers the four refill-lives templates. Needs the kit's skin when one is built.
void RegisterRefillLivesModals(engine::World& world);
// Registers the five warning templates.
void RegisterWarningModals(engine::World& world);

}  // namespace content
