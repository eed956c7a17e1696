#pragma once
// The board's real entities seen through the parts the grid and the gates ask for. The entities manager's factory
// adds one of these next to a box, joined group, gate or cup whose template does not carry the part itself, so the
// grid and its rules talk to real boxes and gates exactly as to any other. Each forwards to the entity on its own
// object; none keeps state of its own beyond what a level's set-up gives it.
#include "board/grid/BoardParts.h"

namespace engine {
class GameObject;
}

namespace board {

// The part T on object: the object's own, else an adapter added next to the entity it adapts; null when the
// object has neither.
BoxOnGrid* FindBoxOnGrid(engine::GameObject& object);
GroupOnGrid* FindGroupOnGrid(engine::GameObject& object);
GateOnGrid* FindGateOnGrid(engine::GameObject& object);
CupOnGrid* FindCupOnGrid(engine::GameObject& object);

}  // namespace board
