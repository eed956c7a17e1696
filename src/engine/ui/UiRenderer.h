#pragma once
// Draws the UI system's canvases with OpenGL ES 3.0: one vertex stream per canvas, one draw call per command,
// textures from the atlas pages (re-uploaded when a page changes). Create, use and destroy it with the render
// context current.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Shader;
class Texture;
class UiSystem;
class DrawList;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // False (with the reason in Error) when the shader did not build; Draw then does nothing.
  bool IsReady() const { return _shader != nullptr; }
  // For a renderer that is its atlas's only reader for good: once a page that takes no more images has been
  // uploaded, its copy in main memory is released (Atlas::ReleasePixels). Off by default.
  void SetReleasesSealedPages(bool releases) { _releasesSealedPages = releases; }
  const std::string& Error() const { return _error; }

  // Builds the draw lists and draws them over what is in the bound framebuffer, whose size is viewport pixels.
  void Draw(UiSystem& ui, Vec2 viewport);
  // What DrawLists draws: every list, the still part of the first one alone, or everything but it (DrawList).
  enum class Part { All, Still, AboveStill };
  // Draws lists already built by ui.BuildDrawLists().
  void DrawLists(UiSystem& ui, const std::vector<DrawList>& lists, Vec2 viewport, Part part = Part::All);
  // Makes a texture drawable by UI sprites outside the atlas; the returned id goes in Sprite::texture (with uv
  // 0..1). The renderer keeps the texture alive.
  uint32_t AddExternalTexture(std::shared_ptr<Texture> texture);
  // Draw calls issued by the last Draw.
  size_t LastDrawCalls() const { return _drawCalls; }

 private:
  void SyncPages(UiSystem& ui);
  bool _releasesSealedPages = false;

  std::shared_ptr<Shader> _shader;
  std::string _error;
  int _screenLocation = -1, _textureLocation = -1;
  uint32_t _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0;
  size_t _vertexCapacity = 0, _indexCapacity = 0;
  std::vector<std::shared_ptr<Texture>> _pages;
  std::vector<uint32_t> _pageVersions;
  std::vector<std::shared_ptr<Texture>> _external;
  size_t _drawCalls = 0;
};

}  // namespace engine
