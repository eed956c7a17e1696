/*
 * Lets the grid drive gates and cups through its own interfaces, GateOnGrid and CupOnGrid, without
 * knowing the entity classes behind them. Each adapter is a component that finds the real entity
 * on its own game object when called and passes the call on, so it holds no state that could go
 * stale.
 */
#pragma once
// The gate and the cup seen through the grid's parts (see BoardAdapters.h).
#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/BoardAdapters.h"

namespace board {

class GridGateEntityOnGrid final : public engine::Component, public GateOnGrid {
 public:
  // Looked up on each call and dereferenced unchecked, so the adapter must sit on an object that
  // also carries a GridGateEntity.
  GridGateEntity& Gate() const { return *gameObject().Get<GridGateEntity>(); }
  engine::Task<> InitializeOnGridAsync(uint32_t entityUId, int32_t entityId, GridGateModelData data,
                                       engine::Vec3 startPosition, engine::CancellationToken token) override {
    // The record is moved on to the gate, while the cup's adapter below passes its record as it
    // stands.
    return Gate().InitializeAsync(entityUId, entityId, std::move(data), startPosition, token);
  }
  void ValidateGrid() override { Gate().ValidateGrid(); }
  int GateId() const override { return Gate().GateId(); }
  bool IsGateCurrentlyClosed() const override { return Gate().IsGateCurrentlyClosed(); }
  // A box that is not a gate's receiver can never fit.
  bool CanThisBlockEverFit(BoxOnGrid& box) override;
  void CheckSwitchOpenCloseMechanicStatus() override { Gate().CheckSwitchOpenCloseMechanicStatus(); }
  void DisposeOnGrid() override { Gate().Dispose(); }
};

class ColorItemEntityOnGrid final : public engine::Component, public CupOnGrid {
 public:
  engine::Task<> InitializeOnGridAsync(uint32_t entityUId, int32_t entityId, ColorItemModelData data,
                                       engine::Vec3 startPosition, engine::CancellationToken token) override {
    return gameObject().Get<ColorItemEntity>()->InitializeAsync(entityUId, entityId, data, startPosition, token);
  }
};

}  // namespace board
