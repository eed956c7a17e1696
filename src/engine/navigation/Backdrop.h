#pragma once
// The dimming layer under a modal: it covers what lies below and can be tapped. Its container makes one for
// each modal it pushes, just below the modal, and removes it with the modal.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class Window;

class Backdrop final : public Component {
 public:
  // Opacity of the dimming colour, 0..1; the UI draws a full-screen quad of that opacity.
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }
  // The modal it lies under.
  Window* Owner() const { return _owner.Get(); }
  // When set, a tap pops the modal above (when it is still the top of its stack).
  bool closeOnTap = true;

  // Called by the pointer handling on a tap. Raises tapped, then closes as above.
  void Tap();
  Event<Backdrop&> tapped;

 private:
  friend class WindowContainer;
  Weak<Window> _owner;
  float _alpha = 0;
};

}  // namespace engine
