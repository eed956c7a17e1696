#include "board/grid/BoardAdapters.h"
#include "engine/scene/GameObject.h"

namespace board {

// Gates and cups carry the grid's parts themselves.
GateOnGrid* FindGateOnGrid(engine::GameObject& object) { return object.Get<GateOnGrid>(); }
CupOnGrid* FindCupOnGrid(engine::GameObject& object) { return object.Get<CupOnGrid>(); }

}  // namespace board
