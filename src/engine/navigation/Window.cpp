#include "engine/navigation/Window.h"

#include "engine/navigation/Backdrop.h"
#include "engine/navigation/WindowContainer.h"
#include "engine/scene/GameObject.h"

namespace engine {

WindowContainer* Window::Container() const {
  if (!_container) return nullptr;
  return dynamic_cast<WindowContainer*>(CurrentObjectTable().Find(_container));
}

void Window::ApplyPose(const WindowPose& pose) {
  _pose = pose;
  transform().SetLocalScale(pose.scale);
  transform().SetLocalPosition(_restPosition + Vec3(pose.offset, 0));
}

void Backdrop::Tap() {
  tapped.Raise(*this);
  if (!closeOnTap || IsDestroying()) return;
  Window* owner = _owner.Get();
  WindowContainer* container = owner ? owner->Container() : nullptr;
  // A tap during a transition, or on a backdrop that is no longer the top one, closes nothing.
  if (!container || container->IsBusy() || container->Top() != owner) return;
  container->Run(container->Pop(true));
}

}  // namespace engine
