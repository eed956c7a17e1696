#pragma once
// The hidden way into the developer panel: a UI area that watches for a drawn loop, a drag path longer than
// 2000 pixels that ends within 10 pixels of where it began. Once the access code has been accepted on this
// device, a single touch of the area is enough. Either raises gestureComplete; the debug manager listens.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace devtools {

class DebugGestureCheck final : public engine::Component,
                                public engine::PointerDownHandler,
                                public engine::PointerUpHandler,
                                public engine::DragHandler,
                                public engine::PointerExitHandler {
 public:
  // The device-wide mark that the access code was accepted: 1 in the preference store, absent otherwise.
  static constexpr const char* CheatOkKey = "_is_cheat_ok";
  static constexpr float LoopLength = 2000;  // pixels of path a loop must be longer than
  static constexpr float LoopClosing = 10;   // pixels from its start a loop must end within

  // The access code was accepted: from now on one touch opens the prompt, on this device.
  void CheatOk();

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnPointerExit(const engine::PointerEventData&) override {}
  // Starts tracking a press at this event's position, as a press does.
  void StartDrag(const engine::PointerEventData& data);

  engine::Event<> gestureComplete;

  bool isOk = false;
  float f = 0;         // length of the current drag path, pixels
  engine::Vec2 vs{0};  // where the current press began
  engine::Vec2 vc{0};  // the pointer's last position on the path
  bool b = false;      // a press is being tracked

 protected:
  void OnCreate() override;
  // Tells the debug manager of the scene, when there is one, that this area may open the panel.
  void Start() override;
};

}  // namespace devtools
