#pragma once
// A reference to an interface that some scene component implements, held weakly: it reads as null once that
// component has been destroyed, so a part of the scene that goes first (a panel torn down with its scene) is
// never called afterwards. A part that is no component (a test's stand-in) is held as a plain pointer.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace flow {

template <class Interface>
class LivePart {
 public:
  LivePart() = default;
  LivePart(Interface* part) { *this = part; }  // NOLINT: assigned like the pointer it stands for
  LivePart& operator=(Interface* part) {
    _part = part;
    auto* component = dynamic_cast<engine::Component*>(part);
    _owner = component;
    _plain = part && !component;
    return *this;
  }
  // The part, or null when it was never set or its component is gone.
  Interface* Get() const { return _plain || _owner.Get() ? _part : nullptr; }
  Interface* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Interface* _part = nullptr;
  engine::Weak<engine::Component> _owner;
  bool _plain = false;
};

}  // namespace flow
