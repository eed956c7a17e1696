#pragma once
// An off-screen picture: a colour texture with a depth buffer, optionally drawn multisampled and resolved into the
// texture. Cameras draw into one with Camera::SetTarget; post passes read its Texture(). A picture that is only
// ever copied and drawn flat onto (a filtered scene, the overlays) can go without the depth buffer, which costs as
// much memory as the colour.
#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

enum class TargetDepth { DepthStencil, None };

class RenderTarget {
 public:
  // width x height pixels with `samples` anti-aliasing samples (0: none). Needs a current context.
  RenderTarget(int width, int height, int samples = 0, TargetDepth depth = TargetDepth::DepthStencil);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Reallocates when the size changes; the picture is then lost.
  void Resize(int width, int height);
  int Width() const { return _width; }
  int Height() const { return _height; }
  int Samples() const { return _samples; }

  // The framebuffer to draw into (the multisampled one when there is one).
  uint32_t DrawFramebuffer() const { return _samples ? _msFramebuffer : _framebuffer; }
  // The single-sampled framebuffer holding Texture(); valid after Resolve.
  uint32_t ResolvedFramebuffer() const { return _framebuffer; }
  // Copies the multisampled picture into the texture; nothing to do without samples.
  void Resolve();
  // Colour texture (GL id), readable after Resolve.
  uint32_t TextureId() const { return _colorTexture; }

 private:
  void Allocate();
  void Release();

  int _width = 0;
  int _height = 0;
  int _samples = 0;
  TargetDepth _depth = TargetDepth::DepthStencil;
  uint32_t _framebuffer = 0;
  uint32_t _colorTexture = 0;
  uint32_t _depthBuffer = 0;
  uint32_t _msFramebuffer = 0;
  uint32_t _msColor = 0;
  uint32_t _msDepth = 0;
};

}  // namespace engine
