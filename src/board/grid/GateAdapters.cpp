#include "board/grid/GateAdapters.h"

namespace board {

BlockCup& AsBlockCup(ColorItemEntity& cup) { return ColorItemAsBlockCup::Of(cup); }

bool GridGateEntityOnGrid::CanThisBlockEverFit(BoxOnGrid& box) {
  auto* receiver = dynamic_cast<GateReceiver*>(&box);
  return receiver && Gate().CanThisBlockEverFit(*receiver);
}

GateOnGrid* FindGateOnGrid(engine::GameObject& object) {
  if (auto* own = object.Get<GateOnGrid>()) return own;
  if (object.Get<GridGateEntity>()) return &object.GetOrAdd<GridGateEntityOnGrid>();
  return nullptr;
}

CupOnGrid* FindCupOnGrid(engine::GameObject& object) {
  if (auto* own = object.Get<CupOnGrid>()) return own;
  if (object.Get<ColorItemEntity>()) return &object.GetOrAdd<ColorItemEntityOnGrid>();
  return nullptr;
}

}  // namespace board
