#pragma once
// An OpenGL ES 3.0 context, on a window or headless.
//
// On a window the context draws into the window's own framebuffer (id 0). Headless, SDL's offscreen video driver
// gives a surface that cannot be resized, so the context draws into a framebuffer object of the size asked for and
// resizes that instead. Either way Framebuffer() and Size() say where the final picture goes.
//
// Anti-aliasing is not taken from the window: the renderer draws into its own multisampled target with Samples()
// samples and resolves it into Framebuffer(), which works the same on a window and headless.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
using SDL_GLContext = void*;

namespace platform {

enum class GlError {
  None,
  NoVideo,       // SDL's video subsystem (or the offscreen driver) could not start
  NoWindow,      // no window was given, or the hidden headless window could not be made
  NoContext,     // the driver refused an OpenGL ES 3.0 context
  WrongVersion,  // a context came back but it is older than OpenGL ES 3.0
  NoFramebuffer  // the headless framebuffer object is incomplete
};

const char* GlErrorName(GlError error);

struct GlContextOptions {
  int samples = 0;    // anti-aliasing samples wanted: 0, 2 or 4; clamped to what the driver offers
  bool vsync = true;  // window only
};

class GlContext;

// A context or the reason there is none. message is for the log and names what failed.
struct GlContextResult {
  std::unique_ptr<GlContext> context;
  GlError error = GlError::None;
  std::string message;
  explicit operator bool() const { return context != nullptr; }
};

class GlContext {
 public:
  // Sets the SDL attributes for an ES 3.0 context; call before creating a window with SDL_WINDOW_OPENGL.
  static void PrepareWindowAttributes();
  // A context on window, which the caller owns and must keep alive until the context is destroyed.
  static GlContextResult ForWindow(SDL_Window* window, GlContextOptions options = {});
  // A context with no display: starts SDL's offscreen driver and draws into a width x height framebuffer
  // object. Sets SDL_VIDEODRIVER=offscreen for this process when video is not started yet.
  static GlContextResult Headless(int width, int height, GlContextOptions options = {});

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();
  // Shows the finished frame: swaps the window's buffers; headless it only flushes.
  void Swap();
  // Fills Framebuffer() with one colour (and clears its depth), as the first thing a frame does.
  void Clear(float red, float green, float blue);
  // Waits until the driver has carried out every command sent so far: the picture is finished.
  void Finish();

  bool IsHeadless() const { return _headless; }
  // The framebuffer the finished picture goes into: 0 on a window, the context's own object headless.
  uint32_t Framebuffer() const { return _framebuffer; }
  // Drawable size in pixels.
  int Width() const;
  int Height() const;
  // Headless only: reallocates the framebuffer object; a window follows its window instead.
  void Resize(int width, int height);
  // Samples for the renderer's multisampled target after clamping (0 means none).
  int Samples() const { return _samples; }
  // The most samples the driver offers for a colour target.
  int MaxSamples() const { return _maxSamples; }
  // GL_RENDERER and GL_VERSION, for the log.
  const std::string& RendererName() const { return _rendererName; }
  const std::string& Version() const { return _version; }

 private:
  GlContext() = default;
  GlError Finish(GlContextOptions options, std::string& message);
  bool AllocateFramebuffer(int width, int height);

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  bool _ownsWindow = false;
  bool _headless = false;
  uint32_t _framebuffer = 0;
  uint32_t _colorBuffer = 0;
  uint32_t _depthBuffer = 0;
  int _width = 0;
  int _height = 0;
  int _samples = 0;
  int _maxSamples = 0;
  std::string _rendererName;
  std::string _version;
};

}  // namespace platform
