/*
 * Draws the UI's lists of indexed triangles with one shader and one pair of streaming buffers.
 * DrawLists first brings the atlas textures up to date through SyncPages, then sets the GL state,
 * refills the buffers for each list it draws and issues one draw per command that has a texture.
 * If the shader fails to compile, _shader stays empty and drawing does nothing. The GL context
 * must be current for construction, drawing and destruction.
 */
#include "engine/ui/UiRenderer.h"

#include <GLES3/gl3.h>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexAttributes.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Positions are in pixels with y down from the top: on a 200 by 100 screen, (50, 0) maps to (-0.5,
// 1).
constexpr const char* vertexSource = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 color;
uniform vec2 screen;
out vec2 fragmentUv;
out vec4 fragmentColor;
void main() {
  fragmentUv = uv;
  // Vertex colours are straight alpha; textures are premultiplied.
  fragmentColor = vec4(color.rgb * color.a, color.a);
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

// Both factors are premultiplied, so the product is too: alpha 0.5 times alpha 0.5 gives 0.25,
// with rgb scaled alike.
constexpr const char* fragmentSource = R"(#version 300 es
precision mediump float;
in vec2 fragmentUv;
in vec4 fragmentColor;
uniform sampler2D atlas;
out vec4 outColor;
void main() { outColor = texture(atlas, fragmentUv) * fragmentColor; }
)";

}  // namespace

UiRenderer::UiRenderer() {
  ShaderResult result = Shader::Compile("ui", vertexSource, fragmentSource);
  if (!result) {
    _error = result.error;
    LogError("UI shader: {}", _error);
    return;
  }
  _shader = std::move(result.shader);
  _screenLocation = _shader->Location("screen");
  _textureLocation = _shader->Location("atlas");
  glGenVertexArrays(1, &_vertexArray);
  glGenBuffers(1, &_vertexBuffer);
  glGenBuffers(1, &_indexBuffer);
  glBindVertexArray(_vertexArray);
  // The vertex array records the index buffer binding, and each attribute records the buffer bound
  // to GL_ARRAY_BUFFER when it is set, so both are bound before the attributes.
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  const auto stride = GLsizei(sizeof(UiVertex));
  VertexAttribute(SlotPosition, 2, stride, offsetof(UiVertex, position));
  VertexAttribute(SlotUv, 2, stride, offsetof(UiVertex, uv));
  // Normalised bytes: 255 reaches the shader as 1.0.
  VertexAttribute(SlotColor, 4, stride, offsetof(UiVertex, color), GL_UNSIGNED_BYTE, GL_TRUE);
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
  if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
  if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

// An id encodes a position in _external, the third texture getting externalTextureBase + 2, so
// entries must not move while draw commands use their ids.
uint32_t UiRenderer::AddExternalTexture(std::shared_ptr<Texture> texture) {
  _external.push_back(std::move(texture));
  return externalTextureBase + uint32_t(_external.size() - 1);
}

void UiRenderer::SyncPages(UiSystem& ui) {
  Atlas& atlas = ui.atlas();
  for (TextureId id = 0; id < atlas.PageCount(); ++id) {
    const Atlas::Page& page = atlas.GetPage(id);
    if (id >= _pages.size()) {
      // A new page holds a few glyphs yet: only the rows written so far are uploaded. The rest of the texture is
      // undefined until written, so every band goes up with the gap row under it, which a sample at the bottom
      // edge of an image reaches.
      TextureResult texture = Texture::Unfilled(page.width, page.height);
      if (!texture) LogError("UI atlas page {}: {}", id, texture.error);
      if (texture) {
        auto [from, to] = atlas.RowsChangedSince(id, Atlas::BlankVersion);
        texture.texture->UpdateRows(from, std::min(to + 1, page.height), page.pixels);
      }
      // Pushed even when creation failed, so that an index in _pages stays equal to the page id;
      // the draw loop skips empty entries.
      _pages.push_back(std::move(texture.texture));
      _pageVersions.push_back(page.version);
    } else if (_pageVersions[id] != page.version && _pages[id]) {
      auto [from, to] = atlas.RowsChangedSince(id, _pageVersions[id]);
      _pages[id]->UpdateRows(from, std::min(to + 1, page.height), page.pixels);
      _pageVersions[id] = page.version;
    }
    // The page's pixels are the source of every upload, so they are released only once the texture
    // holds the current version.
    if (_releasesSealedPages && _pages[id] && _pageVersions[id] == page.version && !page.pixels.empty() &&
        atlas.IsSealed(id))
      atlas.ReleasePixels(id);
  }
}

void UiRenderer::Draw(UiSystem& ui, Vec2 viewport) {
  _drawCalls = 0;
  if (!_shader) return;
  DrawLists(ui, ui.BuildDrawLists(), viewport);
}

void UiRenderer::DrawLists(UiSystem& ui, const std::vector<DrawList>& lists, Vec2 viewport, Part part) {
  _drawCalls = 0;
  if (!_shader) return;
  SyncPages(ui);
  glViewport(0, 0, GLsizei(viewport.x), GLsizei(viewport.y));
  // Depth, cull and blend state stay as set here after the call, so a later pass has to set what
  // it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Fits the premultiplied shader output; GL_SRC_ALPHA as the source factor would apply alpha
  // twice and darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _shader->Use();
  Shader::Set(_screenLocation, viewport);
  Shader::Set(_textureLocation, 0);
  glBindVertexArray(_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  for (const DrawList& list : lists) {
    bool first = &list == &lists.front();
    // With five commands in the first list, three of them still, Still draws 0 to 2, while
    // AboveStill draws 3 and 4 and then the other lists whole.
    size_t from = first && part == Part::AboveStill ? list.StillCommands() : 0;
    size_t to = first && part == Part::Still ? list.StillCommands() : list.commands.size();
    if (part == Part::Still && !first) break;
    if (from >= to) continue;
    // A fresh store for each list: a software rasteriser may still be reading the last list's, and writing over
    // it would first wait for every draw queued before.
    _vertexCapacity = std::max(_vertexCapacity, list.vertices.size());
    // Capacities only grow: after a list of 100 vertices, one of 40 still asks for a store of 100
    // and fills just the front of it.
    _indexCapacity = std::max(_indexCapacity, list.indices.size());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertexCapacity * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indexCapacity * sizeof(uint32_t)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                    list.indices.data());
    for (size_t c = from; c < to; ++c) {
      const DrawCommand& command = list.commands[c];
      const Texture* texture = nullptr;
      // Ids from externalTextureBase up index _external, lower ones are atlas pages. A command
      // without a texture is skipped and not counted.
      if (command.texture >= externalTextureBase) {
        size_t index = command.texture - externalTextureBase;
        texture = index < _external.size() ? _external[index].get() : nullptr;
      } else if (command.texture < _pages.size()) {
        texture = _pages[command.texture].get();
      }
      if (!texture) continue;
      texture->Bind(0);
      // The offset is in bytes: firstIndex 6 starts at byte 24.
      glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                     BufferOffset(size_t(command.firstIndex) * sizeof(uint32_t)));
      ++_drawCalls;
    }
  }
  glBindVertexArray(0);
}

}  // namespace engine
