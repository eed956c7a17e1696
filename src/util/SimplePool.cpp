/*
 * Keeps, for each template key, a list of switched-off copies that are reused before new ones are
 * instantiated. Spawn takes from the back of that list and Despawn appends to it, so the copy
 * handed back last is the first to return. A new copy carries a PoolMember holding its pool's
 * index in _pools, which is how Despawn finds the list; the pools must therefore keep their order
 * and never be removed. The lists hold weak references, and Spawn checks them.
 */
#include "util/SimplePool.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace util {

SimplePool& SimplePool::Current() {
  engine::Runtime& runtime = engine::Runtime::Current();
  if (SimplePool* pool = runtime.FindSystem<SimplePool>()) return *pool;
  return runtime.AddSystem<SimplePool>();
}

// qty sizes the list only when this call makes the pool; for a known key it is ignored. Pools sit
// behind unique_ptr, so the returned reference stays valid when _pools grows.
SimplePool::Pool& SimplePool::PoolOf(std::string_view templateKey, int qty) {
  for (auto& pool : _pools)
    if (pool->key == templateKey) return *pool;
  auto& pool = *_pools.emplace_back(std::make_unique<Pool>());
  pool.key = std::string(templateKey);
  // A negative qty counts as 0; cast to size_t directly it would ask for an enormous reservation.
  pool.inactive.reserve(size_t(std::max(qty, 0)));
  return pool;
}

void SimplePool::Init(std::string_view templateKey, int qty) { PoolOf(templateKey, qty); }

void SimplePool::Preload(std::string_view templateKey, int qty) {
  std::vector<engine::GameObject*> made;
  made.reserve(size_t(std::max(qty, 0)));
  for (int i = 0; i < qty; ++i) made.push_back(&Spawn(templateKey, engine::Vec3(0), engine::Quat(1, 0, 0, 0)));
  // Handing back starts only after the last Spawn: a copy returned inside the first loop would be
  // picked up again by the next Spawn. Copies already waiting are used first, so Preload of 5 with
  // 2 live ones waiting makes 3.
  for (engine::GameObject* object : made) Despawn(*object);
}

engine::GameObject& SimplePool::Spawn(std::string_view templateKey, engine::Vec3 position, engine::Quat rotation) {
  Pool& pool = PoolOf(templateKey, DefaultPoolSize);
  engine::GameObject* object = nullptr;
  // References to destroyed copies are popped and dropped until a live one turns up or the list is
  // empty.
  while (!object && !pool.inactive.empty()) {
    engine::Weak<engine::GameObject> top = pool.inactive.back();
    pool.inactive.pop_back();
    if (top.IsAlive()) object = top.Get();
  }
  if (!object) {
    object = engine::Runtime::Current().world().Instantiate(templateKey);
    if (!object) throw std::logic_error(fmt::format("No template has the key '{}'", templateKey));
    // The number rises only when a copy is instantiated; a reused copy keeps its name.
    object->SetName(fmt::format("{} ({})", templateKey, pool.nextId++));
    size_t index = 0;
    while (_pools[index].get() != &pool) ++index;
    object->Add<PoolMember>(index);
  }
  // The copy is placed before it is switched on, so whatever responds to activation sees the new
  // place, not the one it was despawned at.
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  object->SetActive(true);
  return *object;
}

void SimplePool::Despawn(engine::GameObject& object) {
  auto* member = object.Get<PoolMember>();
  if (!member) {
    engine::LogInfo("Object '{}' wasn't spawned from a pool. Destroying it instead.", object.Name());
    engine::Destroy(object);
    return;
  }
  object.SetActive(false);
  _pools[member->pool]->inactive.push_back(&object);
}

// Searches by itself rather than through PoolOf, so asking about an unknown key does not create a
// pool.
size_t SimplePool::WaitingCount(std::string_view templateKey) const {
  for (const auto& pool : _pools)
    if (pool->key == templateKey) return pool->inactive.size();
  return 0;
}

}  // namespace util
