#pragma once
// Object pools: scene objects taken and given back instead of made and destroyed. One pool per key, where the
// key is a template key of the world; every object a pool makes is named after its key, and Return finds the
// pool again by the object's name. A pool never shrinks and never destroys what it made.
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/async/Task.h"

namespace core {

// Implemented by a component on a pooled template's root: called once on every new copy.
class Prebuildable {
 public:
  virtual ~Prebuildable() = default;
  virtual void Prebuild() = 0;
};

// One pool: the idle copies of one template, first in first out.
class PoolObjectHolder {
 public:
  // Makes poolSize copies at once under parent. The template must exist.
  PoolObjectHolder(std::string key, engine::GameObject& parent, int poolSize);

  // The front idle copy (making poolSize more when none is idle), set active or not.
  engine::GameObject& Get(bool active);
  // Deactivates the object and queues it, unless it is queued already.
  void Return(engine::GameObject& object);
  size_t IdleCount() const { return _idle.size(); }
  int PoolSize() const { return _poolSize; }

 private:
  void Fill();
  std::string _key;
  engine::Weak<engine::GameObject> _parent;
  int _poolSize;
  std::deque<engine::Weak<engine::GameObject>> _idle;
};

class PoolManager final : public SceneSingleton<PoolManager> {
 public:
  static constexpr int DefaultPoolSize = 3;

  // An object of the pool under key, named key and set active or not; done at once, since the templates live in
  // memory. A missing pool is made of DefaultPoolSize copies. Fails for an unknown key, storing nothing, so the
  // next call tries again; a token already cancelled ends it with TaskCanceled and hands nothing out.
  engine::Task<engine::GameObject*> Get(std::string key, engine::CancellationToken token = {}, bool active = true);
  // Makes a pool of one copy for each key that has none, one after another, in key order, at once.
  engine::Task<> Preload(std::vector<std::string> keys, engine::CancellationToken token = {});
  // Gives an object back to the pool its name names, placed under this manager's object; an object whose name
  // matches no pool is only deactivated.
  void Return(engine::GameObject& object);

  // The pool under key, or null.
  PoolObjectHolder* Find(std::string_view key);

 private:
  struct Pool {
    std::string key;
    PoolObjectHolder holder;
  };
  // Stores a new pool of poolSize copies under key, in place of whatever a load that overlapped stored there.
  void Store(const std::string& key, int poolSize);
  std::vector<std::unique_ptr<Pool>> _pools;
};

// Gives its object back to the pool a while after each activation. The call is cancelled when the object is
// deactivated, so a call left over from an earlier use never returns the object during a later one.
class ReturnToPool : public engine::Component {
 public:
  // Seconds of scaled time from activation to the return.
  virtual float ReturnDelay() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t _call = 0;
};

// Returns after a set delay, or after the longest particle lifetime on the object and its children.
class AutoReturnToPool final : public ReturnToPool {
 public:
  float returnDelay = 0;
  bool byParticleLifetime = false;
  float ReturnDelay() const override;
};

class ReturnToPoolAfterDuration final : public ReturnToPool {
 public:
  float duration = 1;
  float ReturnDelay() const override { return duration; }
};

}  // namespace core
