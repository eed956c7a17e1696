#pragma once
// A pool of copies of templates, keyed by template key: flying reward icons are spawned from it and handed back
// when they land. It is a runtime system, added on first use of Current(). Copies stay in their scene: a copy destroyed
// with its scene is skipped when it would be reused.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"

namespace util {

class SimplePool final : public engine::System {
 public:
  static constexpr int DefaultPoolSize = 3;

  // The current runtime's pool, added when missing.
  static SimplePool& Current();

  // Makes the template's pool with room for qty waiting copies (no copies are made).
  void Init(std::string_view templateKey, int qty);
  // Makes qty copies and hands them back at once, so that they wait switched off.
  void Preload(std::string_view templateKey, int qty);
  // A switched-on copy placed at position with rotation: a waiting one, or a new one named "key (n)".
  engine::GameObject& Spawn(std::string_view templateKey, engine::Vec3 position, engine::Quat rotation);
  // Switches a copy off and keeps it for the next Spawn; an object that no pool made is logged and destroyed.
  void Despawn(engine::GameObject& object);

  // Copies waiting in the template's pool (0 when it has none).
  size_t WaitingCount(std::string_view templateKey) const;

 private:
  struct Pool {
    std::string key;
    int nextId = 1;
    std::vector<engine::Weak<engine::GameObject>> inactive;
  };
  Pool& PoolOf(std::string_view templateKey, int qty);
  std::vector<std::unique_ptr<Pool>> _pools;
};

// Marks a copy made by the pool, with the pool it goes back to.
class PoolMember final : public engine::Component {
 public:
  explicit PoolMember(size_t pool) : pool(pool) {}
  size_t pool;
};

}  // namespace util
