#pragma once
// The lives widget: a heart pill in each of its three states (full, counting down to the next life with a refill
// button, unlimited with its countdown), the flow::LivesResourceElement that switches them, and the two countdowns.
// The menu's header and the lose modals show it.
#include "engine/scene/GameObject.h"

namespace content {

// Builds the widget on root, 340 x 130 units centred in its parent; the caption under the pill reaches 44 below.
// Needs the kit's skin.
void BuildLivesElement(engine::GameObject& root);

}  // namespace content
