/*
 * Translates one SDL event at a time into calls on Input's queue; the position ratio and the
 * finger helper are worked out afresh for each event, so nothing is kept between calls.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

bool FeedSdlEvent(Input& input, const SDL_Event& event, Vec2 windowSize, Vec2 drawableSize) {
  // A window 800 points wide with 1600 drawable pixels gives ratio 2, so a mouse x of 100 becomes
  // 200; a zero window size gives 1 instead of a division by zero.
  Vec2 ratio{windowSize.x > 0 ? drawableSize.x / windowSize.x : 1,
             windowSize.y > 0 ? drawableSize.y / windowSize.y : 1};
  auto finger = [&](const SDL_TouchFingerEvent& f, PointerPhase phase) {
    // Touches skip the ratio: x 0.5 of 1600 pixels is 800. The added 1 keeps id 0 for the mouse.
    input.PushPointer(int(f.fingerId) + 1, phase, {f.x * drawableSize.x, f.y * drawableSize.y});
    return true;
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other mouse buttons count as not handled, so the caller gets false for them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      input.PushPointer(0, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                        Vec2(float(event.button.x), float(event.button.y)) * ratio);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.PushPointerMove(0, Vec2(float(event.motion.x), float(event.motion.y)) * ratio);
      return true;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // The wheel is placed where Input last raised pointer 0, not at a move that is still queued.
      input.PushWheel({float(event.wheel.x), float(event.wheel.y)}, input.PointerPosition(0));
      return true;
    case SDL_FINGERDOWN:
      return finger(event.tfinger, PointerPhase::Down);
    case SDL_FINGERMOTION:
      return finger(event.tfinger, PointerPhase::Move);
    case SDL_FINGERUP:
      return finger(event.tfinger, PointerPhase::Up);
    case SDL_TEXTINPUT:
      input.PushText(event.text.text);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      input.PushKey(int32_t(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
