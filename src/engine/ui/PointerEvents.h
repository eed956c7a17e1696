#pragma once
// Pointer events on UI components. A component receives an event by deriving from the handler of that event;
// the UI system sends it to the frontmost object under the pointer, or to the nearest ancestor with a handler.
//
// Press, release and click go to the object that took the press; a click needs the release over that same
// object. Dragging starts once the pointer has moved the drag threshold from where it was pressed, and goes to
// the nearest object with a drag handler; when that is not the pressed object, the press ends there and no click
// follows (so a list scrolls instead of pressing the row).
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0};               // screen pixels, top left origin
  Vec2 delta{0};                  // since the last event of this pointer
  Vec2 pressPosition{0};          // where it went down
  GameObject* pressed = nullptr;  // the object that took the press, while it is held
  bool dragging = false;
  float pixelsPerUnit = 1;  // of the canvas under the pointer at the press: divides delta into units
};

struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};
// The mouse wheel (delta in wheel steps, positive y away from the user).
struct ScrollHandler {
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& data, Vec2 delta) = 0;
};

// Every pointer event of its object as engine events, for content that wires behaviour to a widget.
class PointerEvents final : public Component,
                            public PointerDownHandler,
                            public PointerUpHandler,
                            public PointerClickHandler,
                            public PointerEnterHandler,
                            public PointerExitHandler,
                            public BeginDragHandler,
                            public DragHandler,
                            public EndDragHandler {
 public:
  Event<const PointerEventData&> down, up, click, enter, exit, beginDrag, drag, endDrag;

  void OnPointerDown(const PointerEventData& d) override { down.Raise(d); }
  void OnPointerUp(const PointerEventData& d) override { up.Raise(d); }
  void OnPointerClick(const PointerEventData& d) override { click.Raise(d); }
  void OnPointerEnter(const PointerEventData& d) override { enter.Raise(d); }
  void OnPointerExit(const PointerEventData& d) override { exit.Raise(d); }
  void OnBeginDrag(const PointerEventData& d) override { beginDrag.Raise(d); }
  void OnDrag(const PointerEventData& d) override { drag.Raise(d); }
  void OnEndDrag(const PointerEventData& d) override { endDrag.Raise(d); }
};

// Marks a UI object that does not count as the pointer being over the UI when it is the only thing hit (a
// full-screen touch catcher over the board, say).
class IgnorePointer final : public Component {};

}  // namespace engine
