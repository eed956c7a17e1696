/*
 * One call hands the same world to the grid, box and gate registrars in turn.
 */
#include "content/board/BoardTemplates.h"

#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/board/GridArt.h"

namespace content {

void RegisterBoardTemplates(engine::World& world) {
  RegisterGridTemplates(world);
  RegisterBoxTemplates(world);
  RegisterGateTemplates(world);
}

}  // namespace content
