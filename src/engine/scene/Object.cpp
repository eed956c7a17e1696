/*
 * Enters each scene object in the runtime's table for its lifetime and recycles freed slots under
 * new generations.
 */
#include "engine/scene/Object.h"

#include "engine/Runtime.h"

namespace engine {

Object::Object() { _id = CurrentObjectTable().Add(this); }

Object::~Object() {
  // Without a current runtime there is no table to reach, so removal is skipped.
  if (Runtime::HasCurrent()) CurrentObjectTable().Remove(_id);
}

ObjectId ObjectTable::Add(Object* object) {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = uint32_t(_slots.size());
    _slots.push_back({});
  }
  Slot& s = _slots[index];
  s.object = object;
  // A new slot goes from 0 to 1, Remove makes it 2, reuse 3. A wrap skips 0, which means no
  // object.
  if (++s.generation == 0) s.generation = 1;
  return {index, s.generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.index >= _slots.size() || _slots[id.index].generation != id.generation) return;
  Slot& s = _slots[id.index];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // old handles stop matching at once
  _free.push_back(id.index);
}

ObjectTable& CurrentObjectTable() { return Runtime::Current().Objects(); }

}  // namespace engine
