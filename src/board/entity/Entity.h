#pragma once
// The three bases of every board object. A board object is a pooled scene object with one component that drives
// it: a DisposableEntity. Most of them are an Entity<TModel, TModelData>, which owns a plain model (built once per
// pooled copy, when the pool first makes it) and is set up again from a level record each time it is taken from
// the pool. Nothing of a previous use is reset here beyond what the model's Initialize and the subclass's set-up
// overwrite, so a subclass resets whatever a reused copy must not keep.
#include <cstdint>
#include <memory>

#include "core/pool/PoolManager.h"
#include "data/definitions/Definitions.h"
#include "engine/Runtime.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace board {

// A board component that goes back to the object pool.
class DisposableEntity : public engine::Component {
 public:
  // Leaves play during a level and goes back to the pool. Returning an object already in its pool changes nothing.
  virtual void Dispose() = 0;
  // Torn down with its level: like Dispose but without the subclass's own leaving step.
  virtual void Destroy() = 0;
};

// The plain model of an entity. Every model class overrides Initialize, calls the base first and then copies what
// it needs from the record.
template <class TModelData>
class EntityModel {
 public:
  virtual ~EntityModel() = default;
  virtual data::EntityType EntityType() const = 0;
  virtual void Initialize(uint32_t entityUId, int32_t entityId, const TModelData& /*modelData*/) {
    this->entityUId = entityUId;
    this->entityId = entityId;
  }
  // The entities manager's counter value for this entity, unique in a run.
  uint32_t EntityUId() const { return entityUId; }
  // The kind number the creator passed: a box's shape number, 2000 for cups, -1 for the grid and gates.
  int32_t EntityId() const { return entityId; }

 protected:
  uint32_t entityUId = 0;
  int32_t entityId = 0;
};

template <class TModel, class TModelData>
class Entity : public DisposableEntity, public core::Prebuildable {
 public:
  using Model = TModel;
  using ModelData = TModelData;

  void Dispose() override {
    ExecuteDispose();
    LeavePlay();
  }
  void Destroy() override { LeavePlay(); }

  // The pool's hook: builds the model once per pooled copy.
  void Prebuild() override { ownerModel = GetBuiltModel(); }

  // Sets the entity up for one level: the model from a copy of the record, the world position, then the
  // subclass's ExecuteInitialize. Completes before it returns; overrides await this first, then do their own work.
  virtual engine::Task<> InitializeAsync(uint32_t entityUId, int32_t entityId, TModelData data,
                                         engine::Vec3 startPosition, engine::CancellationToken token) {
    (void)token;
    if (!ownerModel) ownerModel = GetBuiltModel();  // a copy made outside a pool
    ownerModel->Initialize(entityUId, entityId, data);
    transform().SetPosition(startPosition);
    ExecuteInitialize();
    co_return;
  }

  // The model; exists from the pool's prebuild on.
  TModel& OwnerModel() { return *ownerModel; }
  const TModel& OwnerModel() const { return *ownerModel; }

 protected:
  virtual std::unique_ptr<TModel> GetBuiltModel() = 0;
  virtual void ExecuteInitialize() {}
  virtual void ExecuteDispose() {}

  std::unique_ptr<TModel> ownerModel;

 private:
  // Stops the tweens on this object without completing them and gives the object back to its pool.
  void LeavePlay() {
    if (auto* tweens = engine::Runtime::Current().FindSystem<engine::TweenSystem>())
      tweens->KillTarget(gameObject(), false);
    core::PoolManager::Instance().Return(gameObject());
  }
};

}  // namespace board
