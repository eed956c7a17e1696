/*
 * Keeps a queue of inactive copies for each template key and lends them out instead of creating
 * objects on demand. PoolManager finds or makes the pool for a key, and its PoolObjectHolder
 * fills, lends and takes back the copies. An object finds its way back by its name, which must
 * still equal the key when it is returned. ReturnToPool closes the circle by timing that return
 * from the moment its object is enabled.
 */
#include "core/pool/PoolManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/Live.h"
#include "engine/async/Scheduler.h"
#include "engine/particles/ParticleSystem.h"

namespace core {

// The size is at least 1, so Fill tries to make an object even when asked for 0.
PoolObjectHolder::PoolObjectHolder(std::string key, engine::GameObject& parent, int poolSize)
    : _key(std::move(key)), _parent(parent), _poolSize(std::max(poolSize, 1)) {
  Fill();
}

void PoolObjectHolder::Fill() {
  engine::World& world = engine::Runtime::Current().world();
  for (int i = 0; i < _poolSize; ++i) {
    engine::GameObject* copy = world.Instantiate(_key, _parent.Get());
    if (!copy) return;  // logged and reported by the world
    copy->SetName(_key);
    copy->SetActive(false);
    _idle.push_back(*copy);
    if (auto* prebuild = copy->Get<Prebuildable>()) prebuild->Prebuild();
  }
}

// An empty queue grows by the pool size: with size 2, a third Get with nothing returned makes two
// more and leaves one idle.
engine::GameObject& PoolObjectHolder::Get(bool active) {
  for (;;) {
    while (!_idle.empty() && !LiveOrNull(_idle.front())) _idle.pop_front();  // destroyed by its user while idle
    if (!_idle.empty()) break;
    Fill();
    if (_idle.empty()) throw std::runtime_error("the template '" + _key + "' made no object");
  }
  engine::GameObject& object = *_idle.front();
  _idle.pop_front();
  object.SetActive(active);
  return object;
}

void PoolObjectHolder::Return(engine::GameObject& object) {
  object.SetActive(false);
  engine::Weak<engine::GameObject> handle(object);
  // The search stops an object returned twice from being queued twice and lent to two users at
  // once.
  if (std::find(_idle.begin(), _idle.end(), handle) == _idle.end()) _idle.push_back(handle);
}

PoolObjectHolder* PoolManager::Find(std::string_view key) {
  // The pools are held by pointer, so the returned holder stays put when the list grows; it is
  // valid until its pool is erased.
  for (auto& pool : _pools)
    if (pool->key == key) return &pool->holder;
  return nullptr;
}

void PoolManager::Store(const std::string& key, int poolSize) {
  engine::World& world = engine::Runtime::Current().world();
  if (!world.HasTemplate(key)) throw std::runtime_error("no object template '" + key + "'");
  // Built before the old entry is erased, so an exception here leaves the existing pool in place.
  auto pool = std::make_unique<Pool>(Pool{key, PoolObjectHolder(key, gameObject(), poolSize)});
  std::erase_if(_pools, [&](const auto& p) { return p->key == key; });  // a load that overlapped
  _pools.push_back(std::move(pool));
}

engine::Task<engine::GameObject*> PoolManager::Get(std::string key, engine::CancellationToken token, bool active) {
  if (token.IsCancelled()) throw engine::TaskCanceled{};
  // The world builds its templates in memory: a missing pool is made at once, with no load to wait for.
  if (!Find(key)) Store(key, DefaultPoolSize);
  PoolObjectHolder* pool = Find(key);
  if (!pool) throw std::runtime_error("the pool '" + key + "' was lost while it was made");
  engine::GameObject& object = pool->Get(active);
  object.SetName(key);
  object.SetActive(active);
  co_return &object;
}

engine::Task<> PoolManager::Preload(std::vector<std::string> keys, engine::CancellationToken token) {
  if (token.IsCancelled()) throw engine::TaskCanceled{};
  for (const std::string& key : keys)
    if (!Find(key)) Store(key, 1);
  co_return;
}

void PoolManager::Return(engine::GameObject& object) {
  PoolObjectHolder* pool = Find(object.Name());
  // An object without a pool is switched off but neither destroyed nor moved.
  if (!pool) {
    object.SetActive(false);
    return;
  }
  object.SetParent(&gameObject());
  pool->Return(object);
}

void ReturnToPool::OnEnable() {
  if (_call) engine::CurrentScheduler().CancelCall(_call);
  _call = Invoke(ReturnDelay(), [this] {
    // Cleared first, because Return deactivates the object and OnDisable would otherwise cancel
    // the call that is running.
    _call = 0;
    PoolManager::Instance().Return(gameObject());
  });
}

void ReturnToPool::OnDisable() {
  if (_call) engine::CurrentScheduler().CancelCall(std::exchange(_call, 0));
}

float AutoReturnToPool::ReturnDelay() const {
  if (!byParticleLifetime) return returnDelay;
  std::vector<engine::ParticleSystem*> systems;
  gameObject().GetAllInChildren(systems);
  // Lifetimes of 0.8 and 2 give 2; with no particle systems the delay is 0.
  float longest = 0;
  for (auto* system : systems) longest = std::max(longest, system->settings.lifetime.max);
  return longest;
}

}  // namespace core
