#include "engine/navigation/Window.h"

#include "engine/navigation/Backdrop.h"
#include "engine/navigation/WindowContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

WindowContainer* Window::Container() const {
  if (!_container) return nullptr;
  return dynamic_cast<WindowContainer*>(CurrentObjectTable().Find(_container));
}

void Window::ApplyPose(const WindowPose& pose) {
  _pose = pose;
  transform().SetLocalScale(pose.scale);
  transform().SetLocalPosition(_restPosition + Vec3(pose.offset, 0));
  if (auto* group = gameObject().Get<CanvasGroup>()) group->alpha = pose.alpha;
}

void Backdrop::OnCreate() {
  // Under a UI container it is a full-screen dimming image that catches the pointer.
  GameObject* parent = gameObject().Parent();
  if (!parent || !parent->Get<RectTransform>()) return;
  gameObject().GetOrAdd<RectTransform>().Stretch();
  Image& image = gameObject().GetOrAdd<Image>();
  image.color = color.WithAlpha(_alpha);
  _image = image;
}

void Backdrop::Update() {
  if (!_owner.IsAlive()) Destroy(gameObject());
}

void Backdrop::SetAlpha(float alpha) {
  _alpha = alpha;
  if (Image* image = _image.Get()) image->color = color.WithAlpha(alpha);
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
