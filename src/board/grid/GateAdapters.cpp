#include "board/grid/GateAdapters.h"

namespace board {

bool GridGateEntityOnGrid::CanThisBlockEverFit(BoxOnGrid& box) {
  GateReceiver* receiver = box.AsGateReceiver();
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
