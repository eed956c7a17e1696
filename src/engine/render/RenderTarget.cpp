/*
 * Builds, clears, resizes and resolves the GL objects behind an off-screen picture. The
 * constructor and Resize both build through Allocate, and Release undoes it, so an object added to
 * one must be added to the other. Without samples, drawing lands directly in the colour texture;
 * with samples it lands in renderbuffers and reaches the texture only through Resolve. The GL
 * calls, those of the destructor included, need the context current.
 */
#include "engine/render/RenderTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

// A sample count of 1 or less is stored as 0, so `_samples` alone tells whether the multisampled
// objects exist; 4 stays 4.
RenderTarget::RenderTarget(int width, int height, int samples, TargetDepth depth)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _samples(samples > 1 ? samples : 0), _depth(depth) {
  Allocate();
}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Compared after clamping, so that repeated calls with 0 x 0 on a 1 x 1 target keep the picture.
  if (width == _width && height == _height) return;
  Release();
  _width = width;
  _height = height;
  Allocate();
}

void RenderTarget::Allocate() {
  glGenTextures(1, &_colorTexture);
  glBindTexture(GL_TEXTURE_2D, _colorTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and GL's default minifying filter expects mipmaps: without
  // this line it would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  bool depth = _depth == TargetDepth::DepthStencil;
  if (depth) {
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
  }
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  if (_samples) {
    glGenRenderbuffers(1, &_msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    if (depth) {
      glGenRenderbuffers(1, &_msDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, _width, _height);
    }
    glGenFramebuffers(1, &_msFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
  }
  // Start from a defined picture: transparent black, far depth.
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  // The framebuffer binding, viewport, clear colour and depth mask are not restored; code drawing
  // elsewhere must set its own again.
  glViewport(0, 0, _width, _height);
  glClearColor(0, 0, 0, 0);
  // glClear honours the depth mask, so a mask left off by earlier drawing would keep the depth
  // from being cleared.
  glDepthMask(GL_TRUE);
  glClear(depth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
}

void RenderTarget::Release() {
  if (_msFramebuffer) glDeleteFramebuffers(1, &_msFramebuffer);
  if (_msColor) glDeleteRenderbuffers(1, &_msColor);
  if (_msDepth) glDeleteRenderbuffers(1, &_msDepth);
  if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
  if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
  if (_colorTexture) glDeleteTextures(1, &_colorTexture);
  // Zeroed because Allocate fills the optional names only when they apply, and the checks above
  // rely on 0 meaning none.
  _msFramebuffer = _msColor = _msDepth = _framebuffer = _depthBuffer = _colorTexture = 0;
}

void RenderTarget::Resolve() {
  if (!_samples) return;
  // A multisampled blit needs equal source and destination rectangles, hence the full size twice.
  // Only colour is copied; depth stays behind. Afterwards the single-sampled framebuffer is the
  // one bound for drawing.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace engine
