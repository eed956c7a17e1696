#pragma once
// The game's window: portrait, resizable, drawn at the display's full pixel density. Its OpenGL ES 3.0 context
// is made by GlContext::ForWindow on Native(); the window sets the context's attributes before it is created,
// since the display system picks its pixel format then.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/PixelSize.h"
#include "platform/Result.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

// A window's icon: straight-alpha RGBA pixels, rows top first.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct WindowOptions {
  std::string title = "Vantorel";
  std::optional<WindowIcon> icon = std::nullopt;
  // The window's size in screen units (--size). Without it the window fills the desktop's usable height at
  // 9:16.
  std::optional<PixelSize> size = std::nullopt;
};

class Window {
 public:
  // Starts the video system and opens the window; one window per process. Fails with a clear message when
  // there is no display: the video system would otherwise quietly pick a driver that shows nothing (drawing
  // with no display is GlContext::Headless, with no Window).
  static Result<std::unique_ptr<Window>> Create(const WindowOptions& options);
  // Closes the window and stops the video system.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // For the GL context; owned by this object.
  SDL_Window* Native() const { return _window; }
  // Shows the icon in the title bar and the task list; one with no pixels, or the wrong number, is passed over.
  void SetIcon(const WindowIcon& icon);
  // The window's size in screen units, and in pixels (larger on high-density displays).
  PixelSize Size() const;
  PixelSize DrawableSize() const;
  // Drawable pixels per screen unit.
  float PixelRatio() const;
  // How much larger than at 96 dpi the display wants things drawn; 1 when it does not say.
  float ContentScale() const;

  // Replaces `events` with what happened since the last call; reuses its storage, so a steady frame
  // allocates nothing. When the game is paused (minimised or unfocused) this waits, spending no frames and no
  // processor time, until it resumes or is told to quit. The event that pauses is returned at once, so the
  // game can react to it before the wait begins. A quit signal (see QuitSignals) becomes a Quit event.
  void PollEvents(std::vector<InputEvent>& events);
  bool IsPaused() const { return _minimized || !_focused; }
  // Queues the event the desktop sends when the player switches to another program: the next PollEvents reports
  // the focus lost and pauses. For tools that measure the game in the background on a display with no window
  // manager to take the focus away.
  void PostFocusLost();

 private:
  explicit Window(SDL_Window* window);
  void Translate(const SDL_Event& event, std::vector<InputEvent>& events);
  int FingerPointer(int64_t finger, bool press);

  SDL_Window* _window;
  bool _focused = true;
  bool _minimized = false;
  bool _quitSent = false;
  std::vector<std::pair<int64_t, int>> _fingers;  // touching finger → pointer id
};

}  // namespace platform
