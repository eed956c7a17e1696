/*
 * Builds an OpenGL ES 3.0 context on a caller's window, or on a small hidden window of its own
 * when there is no display. Both factories make the object first, then run the private Finish to
 * create the context, check its version and settle the sample count; an early return lets the
 * destructor undo what was done so far. The headless path then adds a framebuffer object, whose id
 * stays 0 on a window, so Clear binds the right target in both cases. Drawing, resizing and
 * teardown all act on whichever context is current on the calling thread.
 */
#include "platform/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

// The switch has no default, so a compiler can warn when a new error is not named here; the last
// return covers values outside the enum.
const char* GlErrorName(GlError error) {
  switch (error) {
    case GlError::None:
      return "none";
    case GlError::NoVideo:
      return "no video";
    case GlError::NoWindow:
      return "no window";
    case GlError::NoContext:
      return "no OpenGL ES 3.0 context";
    case GlError::WrongVersion:
      return "OpenGL ES older than 3.0";
    case GlError::NoFramebuffer:
      return "incomplete framebuffer";
  }
  return "unknown";
}

namespace {

// The null context makes the result test false. A missing window gives the message "no window: no
// window given".
GlContextResult Fail(GlError error, std::string message) {
  return {nullptr, error, std::string(GlErrorName(error)) + ": " + std::move(message)};
}

// Major and minor from a GL_VERSION string such as "OpenGL ES 3.2 Mesa 22.3.6".
bool ParseEsVersion(const char* text, int& major, int& minor) {
  // glGetString returns null when the query fails.
  if (!text) return false;
  const char* prefix = "OpenGL ES ";
  std::string_view view(text);
  size_t at = view.find(prefix);
  if (at == std::string_view::npos) return false;
  // Both numbers must be read. For "OpenGL ES 3.2 Mesa 22.3.6" the scan starts after the ten
  // characters of the prefix and gives 3 and 2; "OpenGL ES-CM 1.1" lacks the prefix and is refused
  // above.
  return std::sscanf(text + at + std::char_traits<char>::length(prefix), "%d.%d", &major, &minor) == 2;
}

// SDL unloads the GL library with the last GL window, and the driver loses track of memory it then frees on the next
// load; tests make many contexts. One extra reference keeps it loaded for the process.
void KeepLibraryLoaded() {
  static bool kept = false;  // process-wide like the library itself, not game state
  // A failed load leaves the flag false, so the next headless context tries again.
  if (!kept && SDL_GL_LoadLibrary(nullptr) == 0) kept = true;
}

}  // namespace

// SDL keeps these attributes globally and uses them when it creates a window and its context, so
// they must be set before either exists.
void GlContext::PrepareWindowAttributes() {
  // EGL rather than GLX, so that the desktop goes the same way as a phone and the offscreen driver.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The renderer anti-aliases in its own target; the window's buffer stays single-sampled.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// Leaves _ownsWindow false, so the destructor drops the context but not the caller's window.
GlContextResult GlContext::ForWindow(SDL_Window* window, GlContextOptions options) {
  if (!window) return Fail(GlError::NoWindow, "no window given");
  std::unique_ptr<GlContext> self(new GlContext());
  self->_window = window;
  std::string message;
  GlError error = self->Finish(options, message);
  if (error != GlError::None) return Fail(error, message);
  // The swap interval belongs to the current context, so it can be set only after Finish has made
  // this one current.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return {std::move(self), GlError::None, {}};
}

GlContextResult GlContext::Headless(int width, int height, GlContextOptions options) {
  std::unique_ptr<GlContext> self(new GlContext());
  self->_headless = true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // A driver already chosen in the environment is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(GlError::NoVideo, SDL_GetError());
  }
  PrepareWindowAttributes();
  // SDL loads a GL library only once video is running, and the driver hint set just above decides
  // which one it loads.
  KeepLibraryLoaded();
  // Its size does not matter: frames go to the framebuffer object, and the window only gives the
  // context a surface.
  self->_window = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!self->_window) return Fail(GlError::NoWindow, SDL_GetError());
  self->_ownsWindow = true;
  std::string message;
  GlError error = self->Finish(options, message);
  if (error != GlError::None) return Fail(error, message);
  // A renderbuffer with a zero side cannot complete a framebuffer, so a request for 0x0 becomes
  // 1x1.
  if (!self->AllocateFramebuffer(std::max(width, 1), std::max(height, 1)))
    return Fail(GlError::NoFramebuffer, "headless target of " + std::to_string(width) + "x" + std::to_string(height));
  return {std::move(self), GlError::None, {}};
}

// Shared by both factories and needs _window set. On failure it fills message and leaves any
// context in _context for the destructor to delete.
GlError GlContext::Finish(GlContextOptions options, std::string& message) {
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    message = SDL_GetError();
    return GlError::NoContext;
  }
  SDL_GL_MakeCurrent(_window, _context);
  int major = 0, minor = 0;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!ParseEsVersion(version, major, minor) || major < 3) {
    message = version ? version : "no version string";
    return GlError::WrongVersion;
  }
  _version = version;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  _rendererName = renderer ? renderer : "";
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  _maxSamples = int(maxSamples);
  // With 4 wanted and a driver limit of 2 this gives 2; a negative wish gives 0.
  _samples = std::clamp(options.samples, 0, _maxSamples);
  // One sample smooths nothing, so it counts as no multisampling.
  if (_samples == 1) _samples = 0;
  return GlError::None;
}

// The three objects are generated once and kept; a later call only replaces their storage, so the
// id from Framebuffer() survives a resize. The framebuffer is left bound.
bool GlContext::AllocateFramebuffer(int width, int height) {
  if (!_framebuffer) glGenFramebuffers(1, &_framebuffer);
  if (!_colorBuffer) glGenRenderbuffers(1, &_colorBuffer);
  if (!_depthBuffer) glGenRenderbuffers(1, &_depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  _width = width;
  _height = height;
  return complete;
}

// The GL objects are deleted while their context is current, the context is released before it is
// deleted, and an owned window goes last because the context was made on it.
GlContext::~GlContext() {
  if (_context) {
    SDL_GL_MakeCurrent(_window, _context);
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
  }
  if (_ownsWindow && _window) SDL_DestroyWindow(_window);
  // Video stays up once started and the GL library stays loaded (see KeepLibraryLoaded). SDL_Quit at exit ends both.
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(_window, _context); }

void GlContext::Swap() {
  if (_headless)
    glFlush();
  else
    SDL_GL_SwapWindow(_window);
}

void GlContext::Clear(float red, float green, float blue) {
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  // The size is asked for on each call, so the viewport follows a window the user has resized.
  glViewport(0, 0, Width(), Height());
  glClearColor(red, green, blue, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlContext::Finish() { glFinish(); }

// On a window this is in pixels, which can exceed the window's own size on a high-density screen.
int GlContext::Width() const {
  if (_headless) return _width;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return w;
}

int GlContext::Height() const {
  if (_headless) return _height;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return h;
}

void GlContext::Resize(int width, int height) {
  if (!_headless || (width == _width && height == _height)) return;
  // Reallocation acts on the current context, which may be another one when several exist.
  MakeCurrent();
  AllocateFramebuffer(std::max(width, 1), std::max(height, 1));
}

}  // namespace platform
