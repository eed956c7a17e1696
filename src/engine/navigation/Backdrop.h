#pragma once
// The dimming layer under a modal: it covers what lies below and can be tapped. Its container makes one for
// each modal it pushes, just below the modal, and removes it with the modal.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Image;
class Window;

// Under a UI container (one with a RectTransform) it stretches over the container with an Image of its colour,
// which catches the pointer, so nothing below can be pressed.
class Backdrop final : public Component, public PointerClickHandler {
 public:
  Color color = Color::Black();
  // Opacity of the dimming colour, 0..1.
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);
  // The modal it lies under.
  Window* Owner() const { return _owner.Get(); }
  // When set, a tap pops the modal above (when it is still the top of its stack).
  bool closeOnTap = true;

  // Called by the pointer handling on a tap. Raises tapped, then closes as above.
  void Tap();
  Event<Backdrop&> tapped;
  void OnPointerClick(const PointerEventData&) override { Tap(); }

 protected:
  void OnCreate() override;
  // A backdrop whose modal was destroyed behind its container's back goes with it.
  void Update() override;

 private:
  friend class WindowContainer;
  Weak<Window> _owner;
  Weak<Image> _image;
  float _alpha = 0;
};

}  // namespace engine
