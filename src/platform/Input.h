#pragma once
// Input and window happenings as plain values, gathered once a frame by Window::PollEvents.
#include <cstdint>
#include <string>

#include "platform/PixelSize.h"

namespace platform {

enum class InputEventType : uint8_t {
  PointerDown,
  PointerMove,
  PointerUp,
  Wheel,
  Text,         // typed text, UTF-8
  Key,          // one of the keys the game reacts to
  Resize,       // the drawable size changed
  FocusLost,    // pauses the game; pointers held then count as released, and none are reported while paused
  FocusGained,  // resumes it, unless minimised
  Minimized,    // pauses the game
  Restored,     // resumes it, unless unfocused
  Quit,         // the window was closed or the process was told to stop
};

enum class Key : uint8_t { Paste, Backspace, Enter, Escape };

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  // Pointer events: 0 is the mouse, fingers count from 1 in the order they touched (an id is reused once its
  // finger lifts). Positions are drawable pixels from the top left; a Wheel event has the mouse's position.
  int pointer = 0;
  float x = 0;
  float y = 0;
  bool down = false;  // PointerMove: whether the pointer is pressed (a mouse can move unpressed)
  // Wheel: steps scrolled, positive to the right and away from the player.
  float wheelX = 0;
  float wheelY = 0;
  platform::Key key = platform::Key::Enter;
  std::string text;
  PixelSize size;  // Resize: the new drawable size in pixels
};

}  // namespace platform
