/*
 * Opens the game's SDL window and turns SDL's event queue into the game's own InputEvent list.
 * Create starts the video subsystem, refuses drivers that show nothing, sets the GL attributes and
 * then makes the window. PollEvents drains the queue through Translate, which also keeps the
 * focus, minimised and quit flags. Those flags decide IsPaused, and so whether PollEvents returns
 * at once or stays in its wait loop. Mouse and finger positions both leave here in drawable
 * pixels.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "platform/GlContext.h"
#include "platform/Signals.h"

namespace platform {

namespace {

// How long a paused wait sleeps before looking at the quit signal again.
constexpr int PausedWaitMilliseconds = 100;

// Fields other than the type keep their defaults, so a mouse event carries the default pointer id,
// while fingers are numbered from 1.
InputEvent Make(InputEventType type) {
  InputEvent event;
  event.type = type;
  return event;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowOptions& options) {
  // The game turns signals into quit requests itself, and pointer events are kept apart from touch events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // With both hints off, one press cannot arrive twice, once as a button and once as a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return Error{fmt::format("cannot start the video system: {}", SDL_GetError())};
  // SDL returns null when no driver is active. A string_view must not be built from null, so that
  // case becomes an empty name and is refused below.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
    // No Window exists yet to stop the video system in its destructor, so each failing return from
    // here on does it by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{
        fmt::format("no display to open a window on (the video system fell back to its '{}' driver); run the game on a "
                    "desktop, with DISPLAY or WAYLAND_DISPLAY set",
                    driver)};
  }

  // Used only when no size was asked for and the display cannot report its usable area.
  PixelSize size{540, 960};
  if (options.size) {
    size = *options.size;
  } else if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // Leave room for the title bar.
    size.height = usable.h * 92 / 100;
    // Integer maths rounds down: a usable height of 1040 gives 1040 * 92 / 100 = 956, and a width
    // of 956 * 9 / 16 = 537.
    size.width = size.height * 9 / 16;
  }

  GlContext::PrepareWindowAttributes();
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The text is copied before the video system stops, since SDL_GetError points into SDL's own
    // buffer, which later SDL calls may overwrite.
    const std::string message = fmt::format("cannot open the window: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{message};
  }
  SDL_SetWindowMinimumSize(window, 180, 320);
  // Text input stays on from here, so typed characters reach Translate as SDL_TEXTINPUT without
  // the game asking for them.
  SDL_StartTextInput();
  // The constructor is private, so make_unique cannot reach it. From here the Window owns the SDL
  // window and the video system's shutdown.
  auto made = std::unique_ptr<Window>(new Window(window));
  if (options.icon) made->SetIcon(*options.icon);
  return made;
}

void Window::SetIcon(const WindowIcon& icon) {
  // Four bytes per pixel with no padding: a 32 by 32 icon must hold exactly 4096 bytes. The exact
  // match keeps SDL from reading past the end of the vector.
  if (icon.width <= 0 || icon.rgba.size() != size_t(icon.width) * size_t(icon.height) * 4) return;
  // The surface only borrows the pixels, which outlive it here.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return;
  // SDL makes its own copy of the icon, so the surface can be freed right after.
  SDL_SetWindowIcon(_window, surface);
  SDL_FreeSurface(surface);
}

// Room for ten fingers up front: the list does not reallocate until an eleventh is down at the
// same time.
Window::Window(SDL_Window* window) : _window(window) { _fingers.reserve(10); }

Window::~Window() {
  // The window has to go before the video system that it belongs to.
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::Size() const {
  PixelSize size;
  SDL_GetWindowSize(_window, &size.width, &size.height);
  return size;
}

PixelSize Window::DrawableSize() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
  return size;
}

// A drawable 1080 wide in a window 540 wide gives 2.0. The ratio comes from the widths and is used
// for both axes; a window with no width gives 1.
float Window::PixelRatio() const {
  const PixelSize window = Size();
  return window.width > 0 ? float(DrawableSize().width) / float(window.width) : 1.0f;
}

// Uses the display's diagonal dpi: 144 dpi gives 144 / 96 = 1.5.
float Window::ContentScale() const {
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(_window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 1.0f;
  return dpi / 96.0f;
}

// Maps SDL's arbitrary finger ids to small pointer ids. A new press takes the lowest free id from
// 1 up: with 1 and 3 in use, it gets 2. A finger that is already known keeps its id.
int Window::FingerPointer(int64_t finger, bool press) {
  for (const auto& [known, pointer] : _fingers)
    if (known == finger) return pointer;
  // A move or lift whose press was never seen has no pointer, and Translate drops it.
  if (!press) return -1;
  int pointer = 1;
  while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& entry) { return entry.second == pointer; }))
    ++pointer;
  _fingers.emplace_back(finger, pointer);
  return pointer;
}

// Pointer events that arrive while the game is paused are dropped: the game treats a pause as the end of every
// press, and a finger's id is still freed when it lifts.
void Window::Translate(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_QUIT:
      // The flag is shared with the signal check in PollEvents, so the game gets one Quit however
      // many requests arrive.
      if (!_quitSent) events.push_back(Make(InputEventType::Quit));
      _quitSent = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          InputEvent resized = Make(InputEventType::Resize);
          // The size is asked for again in pixels, because the event itself carries screen units.
          resized.size = DrawableSize();
          events.push_back(resized);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Only a change is reported: a real loss of focus after one queued by PostFocusLost adds
          // no second event.
          if (_focused) events.push_back(Make(InputEventType::FocusLost));
          _focused = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!_focused) events.push_back(Make(InputEventType::FocusGained));
          _focused = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!_minimized) events.push_back(Make(InputEventType::Minimized));
          _minimized = true;
          break;
        // Each of these means the window is visible again. The first to arrive clears the flag, so
        // several in a row give one Restored.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          if (_minimized) events.push_back(Make(InputEventType::Restored));
          _minimized = false;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      {
        // SDL gives mouse positions in screen units; at a ratio of 2, x = 100 becomes 200.
        const float ratio = PixelRatio();
        InputEvent pointer =
            Make(event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp);
        pointer.x = float(event.button.x) * ratio;
        pointer.y = float(event.button.y) * ratio;
        pointer.down = event.type == SDL_MOUSEBUTTONDOWN;
        if (!IsPaused()) events.push_back(pointer);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      {
        const float ratio = PixelRatio();
        InputEvent pointer = Make(InputEventType::PointerMove);
        pointer.x = float(event.motion.x) * ratio;
        pointer.y = float(event.motion.y) * ratio;
        // The state holds the buttons held during the move, so a plain hover is reported with
        // `down` false.
        pointer.down = (event.motion.state & SDL_BUTTON_LMASK) != 0;
        if (!IsPaused()) events.push_back(pointer);
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A system with reversed scrolling marks its events as flipped; undoing that gives one sign
      // convention, so a flipped 1.5 becomes -1.5.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent wheel = Make(InputEventType::Wheel);
      wheel.wheelX = event.wheel.preciseX * flip;
      wheel.wheelY = event.wheel.preciseY * flip;
      const float ratio = PixelRatio();
      wheel.x = float(event.wheel.mouseX) * ratio;
      wheel.y = float(event.wheel.mouseY) * ratio;
      if (!IsPaused()) events.push_back(wheel);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a press may add a finger to the list.
      const int id = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) break;
      const PixelSize drawable = DrawableSize();
      InputEvent pointer = Make(event.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                : event.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                             : InputEventType::PointerMove);
      pointer.pointer = id;
      // Finger positions are fractions of the window, so they scale by the drawable size and need
      // no PixelRatio: 0.5 across 1080 pixels is 540.
      pointer.x = event.tfinger.x * float(drawable.width);
      pointer.y = event.tfinger.y * float(drawable.height);
      pointer.down = event.type != SDL_FINGERUP;
      if (!IsPaused()) events.push_back(pointer);
      // Freed last, since the release event still carries the id. The next new finger may then
      // reuse it.
      if (event.type == SDL_FINGERUP) std::erase_if(_fingers, [&](const auto& entry) { return entry.second == id; });
      break;
    }
    case SDL_TEXTINPUT: {
      // Text and keys are not held back by IsPaused as pointer events are.
      InputEvent text = Make(InputEventType::Text);
      text.text = event.text.text;
      events.push_back(std::move(text));
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode code = event.key.keysym.sym;
      const bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
      InputEvent key = Make(InputEventType::Key);
      // A plain V matches nothing here and reaches the game as Text instead. SDL repeats
      // SDL_KEYDOWN while a key is held, so a held Backspace gives several events.
      if (code == SDLK_v && control)
        key.key = Key::Paste;
      else if (code == SDLK_BACKSPACE)
        key.key = Key::Backspace;
      else if (code == SDLK_RETURN || code == SDLK_KP_ENTER)
        key.key = Key::Enter;
      else if (code == SDLK_ESCAPE || code == SDLK_AC_BACK)
        key.key = Key::Escape;
      else
        break;
      events.push_back(key);
      break;
    }
    default:
      break;
  }
}

void Window::PostFocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  event.window.windowID = SDL_GetWindowID(_window);
  SDL_PushEvent(&event);
}

void Window::PollEvents(std::vector<InputEvent>& events) {
  events.clear();
  // A signal puts no event in SDL's queue here, so it is looked at separately, after each drain.
  const auto checkSignal = [&] {
    if (QuitSignals::Requested() && !_quitSent) {
      events.push_back(Make(InputEventType::Quit));
      _quitSent = true;
    }
  };
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event, events);
  checkSignal();
  // A paused game waits here. The pausing event itself went out above, on the call that saw it. Events that
  // arrive while paused (a resize, say) are kept for the frame that resumes.
  const bool pausedBefore = IsPaused() && std::none_of(events.begin(), events.end(), [](const InputEvent& e) {
                              return e.type == InputEventType::FocusLost || e.type == InputEventType::Minimized;
                            });
  // Paused with no pausing event in the list means that an earlier call already reported it. The
  // call that sees FocusLost returns here; the next one waits.
  if (!pausedBefore) return;
  // A quit ends the wait even though the game is still paused, and once it has been sent no later
  // call waits.
  while (IsPaused() && !_quitSent) {
    // On a timeout there is no event to translate, and only the signal is checked.
    if (SDL_WaitEventTimeout(&event, PausedWaitMilliseconds)) {
      Translate(event, events);
      while (SDL_PollEvent(&event)) Translate(event, events);
    }
    checkSignal();
  }
}

}  // namespace platform
