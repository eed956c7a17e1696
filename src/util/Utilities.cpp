/*
 * Seeds the shared random sources, keeps one object id per singleton type and adds the helper set
 * to the runtime on first use.
 */
#include "util/Utilities.h"

namespace util {

Utilities::Utilities(int localClockSeconds)
    : _collection(uint64_t(localClockSeconds)), _list(engine::Runtime::Current().random().NextUInt()) {
  _builder.reserve(64);
}

engine::Random Utilities::FreshRandom() { return engine::Random(engine::Runtime::Current().random().NextUInt()); }

engine::ObjectId Utilities::SingletonOf(std::type_index type) const {
  for (const auto& [t, id] : _singletons)
    if (t == type) return id;
  return {};
}

void Utilities::SetSingleton(std::type_index type, engine::ObjectId id) {
  // An existing entry is overwritten in place, so each type has one entry and SingletonOf can stop
  // at its first match.
  for (auto& [t, existing] : _singletons)
    if (t == type) {
      existing = id;
      return;
    }
  _singletons.emplace_back(type, id);
}

Utilities& Shared() {
  engine::Runtime& runtime = engine::Runtime::Current();
  if (Utilities* shared = runtime.FindSystem<Utilities>()) return *shared;
  return runtime.AddSystem<Utilities>();
}

engine::Random& EngineRandom() { return engine::Runtime::Current().random(); }

}  // namespace util
