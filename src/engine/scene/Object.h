#pragma once
// Objects of the scene (game objects and components) are reached through weak handles: an index into the
// runtime's object table and a generation that changes when the slot is reused. A handle to a destroyed object
// reads as empty; it never dangles.
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no object
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return _id; }
  // True from Destroy until the end of the frame, when the object is freed.
  bool IsDestroying() const { return _destroying; }

 protected:
  Object();

 private:
  friend class World;
  ObjectId _id;
  bool _destroying = false;
};

// The table behind weak handles.
class ObjectTable {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Find(ObjectId id) const {
    if (id.index >= _slots.size()) return nullptr;
    const Slot& s = _slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  size_t Count() const { return _slots.size() - _free.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> _slots;
  std::vector<uint32_t> _free;
};

ObjectTable& CurrentObjectTable();

// A weak handle to a game object or component.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* object) : _id(object ? object->Id() : ObjectId{}) {}  // NOLINT: converting is the point
  Weak(T& object) : _id(object.Id()) {}                         // NOLINT

  // The object, or null when it has been destroyed (or the handle is empty).
  T* Get() const { return _id ? static_cast<T*>(CurrentObjectTable().Find(_id)) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Alive and not about to be destroyed at the end of this frame.
  bool IsAlive() const {
    T* p = Get();
    return p && !p->IsDestroying();
  }
  ObjectId Id() const { return _id; }
  void Reset() { _id = {}; }
  bool operator==(const Weak& o) const { return _id == o._id; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  ObjectId _id;
};

}  // namespace engine
