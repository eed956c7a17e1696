#include "util/Utilities.h"

namespace util {

Utilities::Utilities(int localClockSeconds)
    : _collection(uint64_t(localClockSeconds)), _list(engine::Runtime::Current().random().NextUInt()) {
  _builder.reserve(64);
}

engine::Random Utilities::FreshRandom() { return engine::Random(engine::Runtime::Current().random().NextUInt()); }

Utilities& Shared() { return engine::Runtime::Current().Get<Utilities>(); }

engine::Random& EngineRandom() { return engine::Runtime::Current().random(); }

}  // namespace util
