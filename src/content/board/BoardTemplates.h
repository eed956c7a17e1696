#pragma once
// Every pooled template of the board: the grid with its cells, border and tiles, the boxes with their mechanics,
// the gates and the cups.
namespace engine {
class World;
}

namespace content {

void RegisterBoardTemplates(engine::World& world);

}  // namespace content
