/*
 * Keeps the chosen pre-level boosters as bits of one integer, announces each call that sets or
 * clears one, and at spending time turns the set bits into resources to remove.
 */
#include "flow/PreBoosterManager.h"

#include "data/local/LocalDataManager.h"
#include "flow/GameEventDispatcher.h"

namespace flow {
namespace {

constexpr data::PreBoosterType AllPreBoosters[] = {data::PreBoosterType::Timer, data::PreBoosterType::Rocket};

// Any type other than Rocket falls to the Timer resource, so a new booster type needs its own case
// here.
data::ResourceType ResourceOf(data::PreBoosterType type) {
  return type == data::PreBoosterType::Rocket ? data::ResourceType::PreBoosterRocket
                                              : data::ResourceType::PreBoosterTimer;
}

void RaiseActivated(data::PreBoosterType type, bool active) {
  if (GameEventDispatcher* hub = EventDispatcher()) hub->PreBoosterActivated.Raise(type, active);
}

}  // namespace

std::span<const data::PreBoosterType> PreBoosterManager::Values() { return AllPreBoosters; }

// The event is raised even when the bit was already set, so listeners must accept repeats.
void PreBoosterManager::AddBoosterToUse(data::PreBoosterType type) {
  _preBoosterFlags |= data::PreBoosterBit(type);
  RaiseActivated(type, true);
}

void PreBoosterManager::RemoveBoosterToUse(data::PreBoosterType type) {
  _preBoosterFlags &= ~data::PreBoosterBit(type);
  RaiseActivated(type, false);
}

bool PreBoosterManager::HasBooster(data::PreBoosterType type) const {
  return (_preBoosterFlags & data::PreBoosterBit(type)) != 0;
}

// The mask is left as it is, so a second call before ClearAllBooster would spend the same boosters
// again.
void PreBoosterManager::ReduceBoosterResourceOnUse() const {
  for (data::PreBoosterType type : Values())
    if (HasBooster(type))
      data::LocalDataManager::Instance().RemoveResource(ResourceOf(type), 1, data::ResourceSpendSourceType::UseBooster,
                                                        true, true);
}

}  // namespace flow
