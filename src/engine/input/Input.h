#pragma once
// Input: the app (or the test driver) pushes raw pointer, wheel, text and key events as they arrive; the Input
// system queues them and raises them in the EarlyUpdate phase of the next frame, so that every listener sees
// input at the same point of the frame. Screen positions are pixels from the top left of the window.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerInput {
  int id = 0;  // 0: the mouse or the first finger
  PointerPhase phase = PointerPhase::Move;
  Vec2 position{0};  // screen pixels, top left origin
};

// The key codes the UI reacts to (the values SDL uses, so its events pass straight through).
namespace keys {
inline constexpr int32_t Backspace = 8;
inline constexpr int32_t Return = 13;
inline constexpr int32_t Escape = 27;
inline constexpr int32_t V = 'v';
inline constexpr int32_t LeftControl = 0x400000E0;
}  // namespace keys

struct KeyInput {
  int32_t key = 0;  // the platform's key code
  bool down = true;
  bool repeat = false;
};

// A pointer as it stands after this frame's events.
struct PointerState {
  int id = 0;
  Vec2 position{0};
  bool down = false;
};

// Sees events before the listeners of Input while it is set (a panel that covers the game): an event it takes is
// raised to no one and changes no pointer state.
class InputCapture {
 public:
  virtual ~InputCapture() = default;
  virtual bool TakePointer(const PointerInput& input) = 0;
  virtual bool TakeWheel(Vec2 delta, Vec2 position) = 0;
  virtual bool TakeText(std::string_view utf8) = 0;
  virtual bool TakeKey(const KeyInput& key) = 0;
};

class Input final : public System {
 public:
  Input();

  // Queue an event; it is raised in the next EarlyUpdate. Allocates nothing once warmed up, except for text.
  void PushPointer(int id, PointerPhase phase, Vec2 position);
  void PushPointerDown(int id, Vec2 position) { PushPointer(id, PointerPhase::Down, position); }
  void PushPointerMove(int id, Vec2 position) { PushPointer(id, PointerPhase::Move, position); }
  void PushPointerUp(int id, Vec2 position) { PushPointer(id, PointerPhase::Up, position); }
  // Wheel steps (positive y: away from the user) at the given pointer position.
  void PushWheel(Vec2 delta, Vec2 position);
  void PushText(std::string_view utf8);
  void PushKey(int32_t key, bool down, bool repeat = false);

  // Raised in EarlyUpdate in the order the events were pushed. Handlers may push more; those wait a frame.
  Event<const PointerInput&> pointer;
  Event<Vec2, Vec2> wheel;  // delta, position
  Event<std::string_view> text;
  Event<const KeyInput&> key;

  // Pointers seen so far (a lifted finger stays with down false until it is reused). Positions are those of the
  // last event raised.
  const std::vector<PointerState>& Pointers() const { return _pointers; }
  // The position of pointer id, or of the last pointer that moved when it is unknown.
  Vec2 PointerPosition(int id = 0) const;
  bool IsPointerDown(int id = 0) const;
  bool AnyPointerDown() const;

  // Whether the current pointer is over a UI object that takes input (so board input should ignore it). The UI
  // sets the probe; with none, the pointer counts as over the UI.
  bool IsPointerOverUI() const;
  bool IsPointerOverUI(Vec2 position) const;
  void SetOverUIProbe(std::function<bool(Vec2)> probe) { _overUI = std::move(probe); }
  // One capture at a time; null removes it. It must outlive its use.
  void SetCapture(InputCapture* capture) { _capture = capture; }

  void OnPhase(FramePhase phase) override;

 private:
  enum class Kind : uint8_t { Pointer, Wheel, Text, Key };
  struct Queued {
    Kind kind = Kind::Pointer;
    PointerInput pointer;
    Vec2 wheelDelta{0};
    KeyInput key;
    uint32_t textIndex = 0;
  };
  void Dispatch();
  PointerState& StateOf(int id);

  std::vector<Queued> _queue;
  std::vector<Queued> _dispatching;
  std::vector<std::string> _texts;
  std::vector<std::string> _dispatchingTexts;
  std::vector<PointerState> _pointers;
  std::function<bool(Vec2)> _overUI;
  InputCapture* _capture = nullptr;
  Vec2 _lastPosition{0};
};

}  // namespace engine
