#pragma once
// The helpers' shared state: the random sources of the collection and enumeration helpers and the one text
// builder that the time formatters write into. It belongs to the runtime, so a test that makes a runtime gets a
// fresh, seeded set. The app adds it once, early: runtime.AddSystem<util::Utilities>(localClockSeconds); a runtime
// without it (a test) gets one with seed 0 on first use.
#include <array>
#include <cstdint>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"

namespace util {

class Utilities final : public engine::System {
 public:
  // localClockSeconds: the seconds field (0..59) of the local clock at start-up, the seed of the collection
  // source. The list source starts from the runtime's seed; the enumeration source always from 111, so its
  // sequence is the same in every run.
  explicit Utilities(int localClockSeconds = 0);

  // RandomIndex and RandomElement draw from this.
  engine::Random& CollectionRandom() { return _collection; }
  // RandomEnumValue draws from this.
  engine::Random& EnumRandom() { return _enumeration; }
  // The unseeded Shuffle draws from this; the seeded Shuffle replaces it.
  engine::Random& ListRandom() { return _list; }
  void ReseedList(uint64_t seed) { _list.Seed(seed); }
  // A fresh source for the calls that want one of their own, seeded from the runtime's source.
  engine::Random FreshRandom();

  // The shared text builder; read its text before anything borrows it again.
  std::string& Builder() { return _builder; }

  // The shared result buffers of the physics tools: read a result before the next query.
  static constexpr size_t HitBudget = 16;
  std::array<engine::RaycastHit2D, HitBudget>& Hits() { return _hits; }
  std::array<engine::Collider2D*, HitBudget>& Colliders() { return _colliders; }

  // The registered instance of a component singleton type (see Singleton), or an empty id.
  engine::ObjectId SingletonOf(std::type_index type) const;
  void SetSingleton(std::type_index type, engine::ObjectId id);

 private:
  engine::Random _collection;
  engine::Random _enumeration{111};
  engine::Random _list;
  std::string _builder;
  std::vector<std::pair<std::type_index, engine::ObjectId>> _singletons;
  std::array<engine::RaycastHit2D, HitBudget> _hits{};
  std::array<engine::Collider2D*, HitBudget> _colliders{};
};

// The current runtime's helpers, added on first use when missing.
Utilities& Shared();
// The runtime's own random source (the engine's global generator).
engine::Random& EngineRandom();

}  // namespace util
