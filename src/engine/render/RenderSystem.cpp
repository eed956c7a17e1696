#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/VertexAttributes.h"
#include "engine/scene/GameObject.h"
#include "platform/GlContext.h"

namespace engine {

namespace {

// Inputs every mesh shader gets: the engine's vertex layout plus, per instance, the model matrix, the renderer's
// colour and its texture transform.
constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aUvTransform;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Normals take the inverse transpose; its multiple by the determinant (the cofactors: three cross products, no
  // division) points the same way once normalised, given the determinant's sign for a mirroring transform.
  mat3 m = mat3(aModel);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactors * aNormal * (dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0);
  vUv = aUv * aUvTransform.xy + aUvTransform.zw;
  vColor = aColor * aTint;
  gl_Position = uViewProjection * world;
}
)";

// Soft toy lighting: a wrapped key light, sky-and-ground ambient, a gentle highlight and a rim towards the viewer's
// silhouette edges.
constexpr const char* LitFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uMaterialColor;
uniform vec3 uKeyDirection;
uniform vec3 uKeyColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uRimColor;
uniform vec3 uToViewer;
uniform vec3 uHalfway;  // normalize(uKeyDirection + uToViewer)
uniform vec3 uSurface;  // rim, gloss, emission
uniform float uTranslucent;
out vec4 fragColor;
// The powers by multiplication: pow costs an exp and a log on a software rasteriser.
float Cube(float x) { return x * x * x; }
float Power48(float x) {
  float p = Cube(x);
  p *= p;
  p *= p;
  p *= p;
  return p * p;
}
void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uToViewer) < -0.2 && !gl_FrontFacing) n = -n;
#ifdef TEXTURED
  vec4 albedo = texture(uTexture, vUv) * uMaterialColor * vColor;
#else
  vec4 albedo = uMaterialColor * vColor;
#endif
  float wrap = 0.5;
  float diffuse = clamp((dot(n, uKeyDirection) + wrap) / (1.0 + wrap), 0.0, 1.0);
  diffuse = diffuse * diffuse * (3.0 - 2.0 * diffuse);
  vec3 ambient = mix(uGround, uSky, clamp(0.5 - 0.5 * n.z, 0.0, 1.0));
  float specular = Power48(max(dot(n, uHalfway), 0.0)) * uSurface.y;
  float facing = max(dot(n, uToViewer), 0.0);
  float rim = Cube(1.0 - facing) * uSurface.x * clamp(0.35 + 0.65 * dot(n, uKeyDirection) + 0.5, 0.0, 1.0);
  vec3 lit = albedo.rgb * (ambient + uKeyColor * diffuse) + uKeyColor * specular + uRimColor * rim;
  vec3 color = mix(lit, albedo.rgb, uSurface.z);
  fragColor = uTranslucent > 0.5 ? vec4(color * albedo.a, albedo.a) : vec4(color, 1.0);
}
)";

constexpr const char* SilhouetteFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(1.0) * vColor.a; }
)";

// The contact shadows: soft rounded blobs on their quads' uv squares, in one draw of quads placed in world space. A
// software rasteriser pays for each instance of an instanced draw about as much as for a draw of its own. They go
// through the quads' vertex shader: only the colour's alpha is read, which its premultiplying leaves as it is.
constexpr const char* ShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 p = abs(vUv * 2.0 - 1.0);
  float soft = 0.45;
  float d = length(max(p - vec2(1.0 - soft), 0.0)) / soft;
  float a = 1.0 - smoothstep(0.0, 1.0, d);
  fragColor = vec4(0.0, 0.0, 0.0, a * a * vColor.a);
}
)";

constexpr const char* QuadVertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* QuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

constexpr const char* FullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Marks the pixels just outside the mask's shapes.
constexpr const char* OutlineFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uMask;
uniform vec2 uTexel;
uniform float uThickness;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  float inside = texture(uMask, vUv).a;
  float near = 0.0;
  for (int i = 0; i < 12; ++i) {
    float angle = float(i) * 0.5235988;
    vec2 offset = vec2(cos(angle), sin(angle)) * uThickness * uTexel;
    near = max(near, texture(uMask, vUv + offset).a);
    near = max(near, texture(uMask, vUv + offset * 0.5).a);
  }
  float a = clamp(near - inside, 0.0, 1.0) * uColor.a;
  fragColor = vec4(uColor.rgb * a, a);
}
)";

// Softens stair-steps where no samples were taken: the pixel and the means of the 2x2 pixels at two of its
// corners, upper right and lower left, between them covering its neighbourhood. Where their luma differs from the
// pixel's, it blends towards their mean, the more the stronger the contrast. A software rasteriser runs both sides of
// a branch, so every pixel pays for all its reads; it fetches the seven pixels whole, which costs it half of what
// two filtered reads between pixels do. Reads past the picture's edge take its edge pixel.
constexpr const char* EdgeFilterFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
uniform ivec2 uLast;  // the picture's last column and row
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(ivec2 p) { return texelFetch(uPicture, clamp(p, ivec2(0), uLast), 0).rgb; }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 centre = texelFetch(uPicture, p, 0);
  vec3 a = 0.25 * (centre.rgb + At(p + ivec2(1, 0)) + At(p + ivec2(0, 1)) + At(p + ivec2(1, 1)));
  vec3 b = 0.25 * (centre.rgb + At(p - ivec2(1, 0)) + At(p - ivec2(0, 1)) + At(p - ivec2(1, 1)));
  float m = Luma(centre.rgb);
  float contrast = max(abs(Luma(a) - m), abs(Luma(b) - m));
  float strength = clamp((contrast - max(0.02, m * 0.08)) * 6.0, 0.0, 1.0) * 0.6;
  fragColor = vec4(mix(centre.rgb, 0.5 * (a + b), strength), centre.a);
}
)";

// The overlays' kept picture laid over the scene on the screen's tiles that they cover, pixel for pixel.
constexpr const char* OverlayLayerVertex = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
uniform vec2 uScreen;
void main() { gl_Position = vec4(aPixel / uScreen * 2.0 - 1.0, 0.0, 1.0); }
)";

constexpr const char* OverlayLayerFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uOverlays;
out vec4 fragColor;
void main() { fragColor = texelFetch(uOverlays, ivec2(gl_FragCoord.xy), 0); }
)";

std::shared_ptr<Shader> Build(std::string_view name, std::string_view vertex, std::string_view fragment) {
  ShaderResult result = Shader::Compile(name, vertex, fragment);
  if (!result) LogError("renderer: {}", result.error);
  return result.shader;
}

constexpr size_t InstanceFloats = 28;
constexpr uint32_t FlushTriangles = 4000;

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash;
}

// The unit quad of a renderer's contact shadow, placed in the world.
Mat4 ShadowModel(const MeshRenderer& renderer, const Lighting& lighting) {
  const Mesh& mesh = *renderer.GetMesh();
  Vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
  Vec2 size = Vec2(hi - lo);
  // Each blob slides a little away from the light.
  Vec2 slide = -Vec2(lighting.keyDirection) * 0.08f;
  // The foot of a shape is its largest z (height grows along -z); the blob sits just above it.
  Vec3 foot{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, hi.z - 0.004f};
  Mat4 local =
      glm::translate(Mat4(1), foot + Vec3(slide * size, 0)) * glm::scale(Mat4(1), Vec3(size * 1.18f + Vec2(0.12f), 1));
  return renderer.transform().LocalToWorld() * local;
}

}  // namespace

// A streamed vertex buffer of quads, flushed whenever the texture changes or it fills.
class RenderSystem::QuadBuffer final : public QuadSink {
 public:
  static constexpr size_t MaxQuads = 2048;

  QuadBuffer() {
    _vertices.reserve(MaxQuads * 4);
    std::vector<uint16_t> indices;
    indices.reserve(MaxQuads * 6);
    for (size_t q = 0; q < MaxQuads; ++q) {
      auto b = uint16_t(q * 4);
      indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
    }
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(MaxQuads * 4 * sizeof(QuadVertex)), nullptr, GL_STREAM_DRAW);
    constexpr auto stride = GLsizei(sizeof(QuadVertex));
    VertexAttribute(SlotPosition, 3, stride, offsetof(QuadVertex, position));
    VertexAttribute(SlotUv, 2, stride, offsetof(QuadVertex, uv));
    VertexAttribute(SlotColor, 4, stride, offsetof(QuadVertex, color));
    glBindVertexArray(0);
  }
  ~QuadBuffer() override {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
  }

  void Begin(uint32_t* drawCalls, uint32_t* triangles) {
    _drawCalls = drawCalls;
    _triangles = triangles;
  }
  void UseTexture(const Texture& texture) {
    if (texture.Id() == _texture) return;
    Flush();
    _texture = texture.Id();
  }
  void Add(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) override {
    if (_vertices.size() + 4 > MaxQuads * 4) Flush();
    _vertices.insert(_vertices.end(), {a, b, c, d});
  }
  void Flush() {
    if (_vertices.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(_vertices.size() * sizeof(QuadVertex)), _vertices.data());
    glDrawElements(GL_TRIANGLES, GLsizei(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++*_drawCalls;
    *_triangles += uint32_t(_vertices.size() / 2);
    _vertices.clear();
  }
  void End() {
    Flush();
    _texture = 0;
  }

 private:
  std::vector<QuadVertex> _vertices;
  uint32_t _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0;
  uint32_t _texture = 0;
  uint32_t* _drawCalls = nullptr;
  uint32_t* _triangles = nullptr;
};

RenderSystem* RenderSystem::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().FindSystem<RenderSystem>() : nullptr;
}

RenderSystem::RenderSystem(platform::GlContext& context) : RenderSystem(context, context.Samples()) {}

bool IsSoftwareRenderer(std::string_view rendererName) {
  std::string name(rendererName);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (std::string_view word : {"llvmpipe", "softpipe", "swiftshader", "swrast", "software"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

AntiAliasing ChooseAntiAliasing(int megabytes, std::string_view rendererName) {
  if (IsSoftwareRenderer(rendererName)) return {.samples = 0, .edgeFilter = true};
  return {.samples = SamplesForMemory(megabytes)};
}

RenderSystem::RenderSystem(platform::GlContext& context, int samples)
    : RenderSystem(context, AntiAliasing{.samples = samples}) {}

RenderSystem::RenderSystem(platform::GlContext& context, AntiAliasing antiAliasing) : _context(context) {
  _context.MakeCurrent();
  _samples = std::clamp(antiAliasing.samples, 0, _context.MaxSamples());
  if (_samples == 1) _samples = 0;
  _edgeFilter = antiAliasing.edgeFilter && _samples == 0;
  if (_edgeFilter) _edgeShader = Build("edge filter", FullscreenVertex, EdgeFilterFragment);
  _edgeFilter = _edgeShader != nullptr;
  // Most materials have no texture: their variant saves a texture read per pixel, dear on a software rasteriser.
  std::string_view lit = LitFragment;
  size_t afterVersion = lit.find('\n') + 1;
  _lit = {"lit", std::string(MeshVertex),
          std::string(lit.substr(0, afterVersion)) + "#define TEXTURED\n" + std::string(lit.substr(afterVersion))};
  _litPlain = {"lit, untextured", std::string(MeshVertex), std::string(LitFragment)};
  _silhouette = {"silhouette", std::string(MeshVertex), std::string(SilhouetteFragment)};
  _shadow = {"contact shadow", std::string(QuadVertexSource), std::string(ShadowFragment)};
  _quad = {"quad", std::string(QuadVertexSource), std::string(QuadFragment)};
  _outline = {"outline", std::string(FullscreenVertex), std::string(OutlineFragment)};
  _overlayLayer = {"kept overlays", std::string(OverlayLayerVertex), std::string(OverlayLayerFragment)};
  std::array<uint8_t, 4> white{255, 255, 255, 255};
  _white = Texture::FromPixels(1, 1, white).texture;
  constexpr int DotSize = 32;
  std::vector<uint8_t> dot(size_t{DotSize} * DotSize * 4, 255);
  for (int y = 0; y < DotSize; ++y)
    for (int x = 0; x < DotSize; ++x) {
      float dx = (float(x) + 0.5f) / DotSize * 2 - 1, dy = (float(y) + 0.5f) / DotSize * 2 - 1;
      float falloff = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      dot[size_t(y * DotSize + x) * 4 + 3] = uint8_t(255 * Clamp01(falloff * 2.2f));
    }
  _dot = Texture::FromPixels(DotSize, DotSize, dot, {.filter = TextureFilter::Mipmapped}).texture;
  _quads = std::make_unique<QuadBuffer>();
  glGenBuffers(1, &_instanceBuffer);
  glGenVertexArrays(1, &_emptyVertexArray);
  glGenVertexArrays(1, &_overlayRunArray);
  glGenBuffers(1, &_overlayRunBuffer);
  glBindVertexArray(_overlayRunArray);
  glBindBuffer(GL_ARRAY_BUFFER, _overlayRunBuffer);
  VertexAttribute(SlotPosition, 2, GLsizei(2 * sizeof(float)), 0);
  glBindVertexArray(0);
  _instanceData.reserve(256 * InstanceFloats);
}

Shader* RenderSystem::LazyShader::Get() {
  if (!tried) {
    tried = true;
    shader = Build(name, vertex, fragment);
  }
  return shader.get();
}

RenderSystem::~RenderSystem() {
  _context.MakeCurrent();
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteVertexArrays(1, &_emptyVertexArray);
  glDeleteVertexArrays(1, &_overlayRunArray);
  glDeleteBuffers(1, &_overlayRunBuffer);
}

void RenderSystem::OnPhase(FramePhase phase) {
  if (phase == FramePhase::PostLateUpdate && _drawEachFrame) Render();
}

void RenderSystem::SetLighting(const Lighting& lighting) {
  _lighting = lighting;
  _dirty = true;
}

void RenderSystem::SetOutline(const OutlinePass& outline) {
  _outlinePass = outline;
  _dirty = true;
}

int RenderSystem::ScreenWidth() const { return _context.Width(); }
int RenderSystem::ScreenHeight() const { return _context.Height(); }

Camera* RenderSystem::MainCamera() const {
  Camera* best = nullptr;
  for (Camera* camera : _cameras)
    if (!camera->Target() && (!best || camera->Depth() < best->Depth())) best = camera;
  return best;
}

template <class T>
static void AddUnique(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
static void RemoveItem(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

void RenderSystem::Add(Camera* camera) {
  AddUnique(_cameras, camera);
  ++_membership;
}
void RenderSystem::Remove(Camera* camera) {
  RemoveItem(_cameras, camera);
  ++_membership;
}
void RenderSystem::Add(MeshRenderer* renderer) {
  AddUnique(_meshes, renderer);
  ++_membership;
}
void RenderSystem::Remove(MeshRenderer* renderer) {
  RemoveItem(_meshes, renderer);
  ++_membership;
}
void RenderSystem::Add(BatchedRenderer* renderer) {
  AddUnique(_batched, renderer);
  ++_membership;
}
void RenderSystem::Remove(BatchedRenderer* renderer) {
  RemoveItem(_batched, renderer);
  ++_membership;
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
  AddUnique(_overlays, overlay);
  ++_membership;
  _overlaysKept = false;
}
void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
  RemoveItem(_overlays, overlay);
  ++_membership;
  _overlaysKept = false;
}

void OverlayCoverage::Reset(int width, int height) {
  _width = std::max(width, 0), _height = std::max(height, 0);
  _columns = (_width + TilePixels - 1) / TilePixels, _rows = (_height + TilePixels - 1) / TilePixels;
  _tiles.assign(size_t(_columns) * size_t(_rows), 0);
  _any = false;
}

void OverlayCoverage::Add(float left, float top, float right, float bottom) {
  // A pixel whose centre a polygon's edge passes just outside of is not drawn; one pixel more keeps a rounding
  // from losing it. Comparisons that a NaN fails end here.
  if (!(right > left && bottom > top)) return;
  auto w = float(_width), h = float(_height);
  float x0 = std::clamp(left - 1, 0.0f, w), x1 = std::clamp(right + 1, 0.0f, w);
  float y0 = std::clamp(h - bottom - 1, 0.0f, h), y1 = std::clamp(h - top + 1, 0.0f, h);
  if (!(x1 > x0 && y1 > y0)) return;
  int c0 = int(x0) / TilePixels, c1 = std::min(int(std::ceil(x1)) - 1, _width - 1) / TilePixels;
  int r0 = int(y0) / TilePixels, r1 = std::min(int(std::ceil(y1)) - 1, _height - 1) / TilePixels;
  for (int row = r0; row <= r1; ++row)
    std::fill_n(_tiles.begin() + std::ptrdiff_t(row) * _columns + c0, c1 - c0 + 1, uint8_t{1});
  if (!_any) {
    _low[0] = c0, _low[1] = r0, _high[0] = c1 + 1, _high[1] = r1 + 1;
    _any = true;
  }
  _low[0] = std::min(_low[0], c0), _low[1] = std::min(_low[1], r0);
  _high[0] = std::max(_high[0], c1 + 1), _high[1] = std::max(_high[1], r1 + 1);
}

void OverlayCoverage::Bounds(int& x, int& y, int& width, int& height) const {
  x = y = width = height = 0;
  if (!_any) return;
  x = _low[0] * TilePixels, y = _low[1] * TilePixels;
  width = std::min(_high[0] * TilePixels, _width) - x;
  height = std::min(_high[1] * TilePixels, _height) - y;
}

bool RenderSystem::SceneAnimating() const {
  for (const BatchedRenderer* renderer : _batched)
    if (renderer->IsAnimating()) return true;
  return false;
}

bool RenderSystem::OverlaysChanged() const {
  // Each overlay is asked, even after one has answered: an overlay builds what it will draw while it answers.
  bool changed = false;
  for (const RenderOverlay* overlay : _overlays) changed = overlay->NeedsRedraw() || changed;
  return changed;
}

uint64_t RenderSystem::Signature() const {
  uint64_t hash = Mix(_membership, (uint64_t(ScreenWidth()) << 32) | uint64_t(ScreenHeight()));
  for (const Camera* camera : _cameras) hash = Mix(Mix(hash, camera->Version()), camera->transform().Version());
  for (const MeshRenderer* renderer : _meshes) {
    hash = Mix(Mix(Mix(hash, renderer->Version()), renderer->transform().Version()), renderer->gameObject().Layer());
    if (renderer->GetMesh()) hash = Mix(hash, renderer->GetMesh()->Version());
  }
  for (const BatchedRenderer* renderer : _batched)
    hash = Mix(Mix(Mix(hash, renderer->Version()), renderer->transform().Version()), renderer->gameObject().Layer());
  return hash;
}

void RenderSystem::EnsureTargets() {
  int w = std::max(ScreenWidth(), 1), h = std::max(ScreenHeight(), 1);
  if (!_scene) {
    _scene = std::make_unique<RenderTarget>(w, h, _samples);
    if (_edgeFilter) {
      // Only the cameras draw with depth; the filter's output and the composed picture are copied and drawn flat.
      _filtered = std::make_unique<RenderTarget>(w, h, 0, TargetDepth::None);
      _composed = std::make_unique<RenderTarget>(w, h, 0, TargetDepth::None);
    }
    _dirty = true;
  } else if (_scene->Width() != w || _scene->Height() != h) {
    _scene->Resize(w, h);
    if (_filtered) _filtered->Resize(w, h);
    if (_composed) _composed->Resize(w, h);
    _dirty = true;
    _overlaysKept = false;
  }
}

bool RenderSystem::Render(bool force) {
  _context.MakeCurrent();
  ++_renders;
  bool overlaysChanged = OverlaysChanged();
  // Under a loading panel nothing of the scene shows: it is neither drawn nor filtered, and the frame path's
  // set-up on a software rasteriser (its targets, the copy to the window) waits for a frame that shows the scene.
  bool hidden = SceneHidden();
  if (hidden && !_sceneWanted) {
    if (!force && !overlaysChanged && _overlaysOnlyShown) {
      ++_stats.framesSkipped;
      return false;
    }
    PresentOverlays();
    return true;
  }
  _sceneWanted = _sceneWanted && hidden;
  _overlaysOnlyShown = false;
  EnsureTargets();
  if (hidden && !_outlineWarm) _outlineWarm = WarmOutline();
  uint64_t signature = Signature();
  bool sameScene = !_dirty && _hasPicture && signature == _lastSignature && !SceneAnimating();
  if (!force && sameScene && !overlaysChanged) {
    ++_stats.framesSkipped;
    return false;
  }
  _stats.drawCalls = 0;
  if (overlaysChanged) _overlaysKept = false;
  // The filtered scene is kept apart from the overlays: while only they change (a modal over a still menu), they
  // are drawn again over it, and the cameras and the filter are not; nor are their bottom layers that stayed. While
  // only the scene changes (a box dragged under a still HUD), the overlays' picture is kept: drawn once, alone, and
  // laid over each new scene where they lie, which costs a software rasteriser half of drawing them. It is kept from
  // the first frame after they last changed, so that overlays that change every frame are drawn once a frame, and no
  // more.
  bool layKept = false;
  if (sameScene && _composed) {
    ComposeOverlays(true);
  } else if (FindDamage()) {
    // _composed must hold the last frame whole before parts of it are redone.
    ComposeIfDeferred();
    DrawScene(true);
    _lastSignature = signature;
    ++_stats.framesPartial;
  } else {
    DrawScene(false);
    _lastSignature = signature;
    layKept = _composed && !overlaysChanged && !_overlays.empty() && _filtered->Width() == _context.Width() &&
              _filtered->Height() == _context.Height() && _overlayLayer.Get();
    if (layKept) {
      if (!_overlaysKept) KeepOverlays();
    } else if (_composed) {
      ComposeOverlays(false);
    } else {
      DrawOverlays(*_scene);
      _scene->Resolve();
    }
  }
  _dirty = false;
  if (layKept) {
    // Straight from the filtered scene onto the screen, the overlays laid over it there: one copy of the picture
    // instead of two. _composed catches up only when the picture is read.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _filtered->ResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _context.Framebuffer());
    int w = _filtered->Width(), h = _filtered->Height();
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    LayKeptOverlays(_context.Framebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _context.Swap();
    _composeDeferred = true;
  } else
    Present();
  ++_stats.framesDrawn;
  _stats.totalDrawCalls += _stats.drawCalls;
  _hasPicture = true;
  return true;
}

void RenderSystem::DrawScene(bool partial) {
  _partial = partial;
  ++_sceneVersion;
  _stats.instances = 0;
  _stats.triangles = 0;
  _maskBounds = {};
  _drawnBounds = {};

  _cameraOrder.assign(_cameras.begin(), _cameras.end());
  // Ties break on the object id so that the order repeats; std::sort needs no temporary buffer, unlike
  // std::stable_sort.
  std::sort(_cameraOrder.begin(), _cameraOrder.end(), [](const Camera* a, const Camera* b) {
    return a->Depth() != b->Depth() ? a->Depth() < b->Depth() : a->Id().index < b->Id().index;
  });
  for (Camera* camera : _cameraOrder)
    if (!camera->HoldsPicture()) DrawCamera(*camera);
  DrawOutline();
  if (_filtered) {
    _scene->Resolve();
    PixelRect whole{0, 0, _filtered->Width(), _filtered->Height()};
    PixelRect filtered = FilterEdges(partial ? _damage : whole);
    if (partial) ComposeArea(filtered);
  }
  _partial = false;
}

void RenderSystem::ComposeArea(const PixelRect& area) {
  if (area.Empty()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _filtered->ResolvedFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _composed->DrawFramebuffer());
  glBlitFramebuffer(area.x0, area.y0, area.x1, area.y1, area.x0, area.y0, area.x1, area.y1, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  if (_overlays.empty()) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
  LayKeptOverlays(_composed->DrawFramebuffer());
  glDisable(GL_SCISSOR_TEST);
}

RenderSystem::PixelRect RenderSystem::PixelRect::Meet(const PixelRect& other) const {
  PixelRect meet{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
  return meet.Empty() ? PixelRect{} : meet;
}

uint64_t RenderSystem::StillKey() const {
  uint64_t hash = Mix(_membership, (uint64_t(ScreenWidth()) << 32) | uint64_t(ScreenHeight()));
  for (const Camera* camera : _cameras) hash = Mix(Mix(hash, camera->Version()), camera->transform().Version());
  for (const BatchedRenderer* renderer : _batched)
    hash = Mix(Mix(Mix(hash, renderer->Version()), renderer->transform().Version()), renderer->gameObject().Layer());
  return hash;
}

RenderSystem::PixelBounds RenderSystem::ScreenBounds(const MeshRenderer& renderer,
                                                     std::span<const Mat4> toPixels) const {
  PixelBounds bounds;
  const std::shared_ptr<Mesh>& mesh = renderer.GetMesh();
  if (!mesh || !renderer.GetMaterial()) return bounds;
  std::array<Vec3, 12> points;
  size_t count = 8;
  Vec3 lo, hi;
  renderer.WorldBounds(lo, hi);
  for (int corner = 0; corner < 8; ++corner)
    points[size_t(corner)] = {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
  if (renderer.CastsContactShadow() && !renderer.GetMaterial()->translucent) {
    Mat4 model = ShadowModel(renderer, _lighting);
    for (Vec2 corner : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f), Vec2(-0.5f, 0.5f)})
      points[count++] = Vec3(model * Vec4(corner, 0, 1));
  }
  for (const Mat4& view : toPixels)
    for (size_t i = 0; i < count; ++i) {
      Vec4 p = view * Vec4(points[i], 1);
      if (!(p.w > 1e-6f)) {
        // Behind the eye: it could be anywhere on the screen.
        bounds.Grow(0, 0);
        bounds.Grow(float(ScreenWidth()), float(ScreenHeight()));
        return bounds;
      }
      bounds.Grow(p.x / p.w, p.y / p.w);
    }
  return bounds;
}

bool RenderSystem::FindDamage() {
  uint64_t still = StillKey();
  // Whether last frame's screen bounds still hold: the same cameras, seeing from where they did.
  bool boundsHold = _hasPicture && !_dirty && still == _stillKey && !_seen.empty();
  _stillKey = still;
  bool partial = boundsHold && _edgeFilter && _composed && !SceneAnimating() && (_overlays.empty() || _overlaysKept) &&
                 _filtered->Width() == _context.Width() && _filtered->Height() == _context.Height() &&
                 _scene->Width() == _context.Width() && _scene->Height() == _context.Height();
  // Each drawing camera's projection into screen pixels, from the bottom-left.
  _seenViews.clear();
  auto screenWidth = float(_scene->Width()), screenHeight = float(_scene->Height());
  float margin = 3;  // the filter's neighbours, and rounding
  uint64_t order = 0;
  for (Camera* camera : _cameras) {
    if (camera->HoldsPicture()) {
      partial = false;  // what it holds shows only where the others do not draw over it
      continue;
    }
    RenderTarget* target = camera->Target();
    bool mask = target && camera->DrawsSilhouettes() && target == _outlinePass.mask;
    if (target && !mask) partial = false;  // a picture read by something other than the outline
    int width = target ? target->Width() : _scene->Width(), height = target ? target->Height() : _scene->Height();
    Rect pixels = camera->PixelRect(width, height);
    Mat4 viewProjection = camera->Projection(pixels.height > 0 ? pixels.width / pixels.height : 1.0f) * camera->View();
    float sx = screenWidth / float(width), sy = screenHeight / float(height);
    Mat4 toPixels = glm::translate(Mat4(1), Vec3((pixels.x + pixels.width * 0.5f) * sx,
                                                 (pixels.y + pixels.height * 0.5f) * sy, 0)) *
                    glm::scale(Mat4(1), Vec3(pixels.width * 0.5f * sx, pixels.height * 0.5f * sy, 1));
    _seenViews.push_back(toPixels * viewProjection);
    if (mask) {
      float thickness = _outlinePass.thickness * float(target->Height()) / 1080.0f * 3.0f;
      margin += std::ceil((thickness + 2) * std::max(sx, sy));
    }
    if (!target) {
      // Opaque groups that trade places draw ties the other way, anywhere on the screen.
      CollectMeshes(*camera, viewProjection, false);
      for (const Group& group : _groups) {
        const MeshRenderer* first = _keyed[group.begin].renderer;
        order = Mix(Mix(order, uint64_t(uintptr_t(first->GetMaterial().get()))),
                    uint64_t(uintptr_t(first->GetMesh().get())));
      }
    }
  }
  if (order != _groupOrder) partial = false;
  _groupOrder = order;
  if (!boundsHold) _seen.clear();
  PixelBounds damage;
  for (const MeshRenderer* renderer : _meshes) {
    const std::shared_ptr<Mesh>& mesh = renderer->GetMesh();
    uint64_t key =
        Mix(Mix(Mix(Mix(renderer->Version(), renderer->transform().Version()), renderer->gameObject().Layer()),
                uint64_t(uintptr_t(mesh.get()))),
            mesh ? mesh->Version() : 0);
    auto [entry, added] = _seen.try_emplace(renderer);
    Seen& seen = entry->second;
    if (!added && seen.key == key) continue;
    damage.Grow(seen.bounds);  // where it was
    seen.key = key;
    seen.bounds = ScreenBounds(*renderer, _seenViews);
    damage.Grow(seen.bounds);  // and where it is
  }
  if (!partial) return false;
  _damage = {};
  if (damage.any) {
    PixelRect grown{int(std::floor(damage.low[0] - margin)), int(std::floor(damage.low[1] - margin)),
                    int(std::ceil(damage.high[0] + margin)), int(std::ceil(damage.high[1] + margin))};
    _damage = grown.Meet({0, 0, _scene->Width(), _scene->Height()});
  }
  return true;
}

void RenderSystem::ComposeOverlays(bool overStillScene) {
  _composeDeferred = false;
  int w = _composed->Width(), h = _composed->Height();
  uint64_t still = !overStillScene || _overlays.empty() ? 0 : _overlays.front()->StillId();
  if (!still) {
    _stillPictureKey = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _filtered->ResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _composed->DrawFramebuffer());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    DrawOverlays(*_composed);
    return;
  }
  // A still menu costs a software rasteriser about as much as the modal that pops in over it, each frame; a copy of
  // its picture with the scene costs it little. That picture takes the place of the overlays' kept picture, which
  // serves only frames in which the scene changes under still overlays.
  uint64_t key = Mix(still, _sceneVersion);
  if (!_overlayPicture || _overlayPicture->Width() != w || _overlayPicture->Height() != h || key != _stillPictureKey) {
    if (!_overlayPicture)
      _overlayPicture = std::make_unique<RenderTarget>(w, h, 0, TargetDepth::None);
    else if (_overlayPicture->Width() != w || _overlayPicture->Height() != h)
      _overlayPicture->Resize(w, h);
    _overlaysKept = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _filtered->ResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _overlayPicture->DrawFramebuffer());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _overlayPicture->DrawFramebuffer());
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _overlays.front()->DrawStill(w, h, _stats.drawCalls);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    _stillPictureKey = key;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _overlayPicture->ResolvedFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _composed->DrawFramebuffer());
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  DrawOverlays(_composed->DrawFramebuffer(), w, h, true);
}

void RenderSystem::KeepOverlays() {
  int w = _filtered->Width(), h = _filtered->Height();
  _stillPictureKey = 0;
  if (!_overlayPicture)
    _overlayPicture = std::make_unique<RenderTarget>(w, h, 0, TargetDepth::None);
  else if (_overlayPicture->Width() != w || _overlayPicture->Height() != h)
    _overlayPicture->Resize(w, h);
  // Only the covered tiles are ever laid on the scene, so only they need clearing.
  _overlayCoverage.Reset(w, h);
  for (const RenderOverlay* overlay : _overlays) overlay->Cover(_overlayCoverage);
  int x = 0, y = 0, width = 0, height = 0;
  _overlayCoverage.Bounds(x, y, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _overlayPicture->DrawFramebuffer());
  if (width > 0 && height > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  DrawOverlays(*_overlayPicture);
  _overlayRunVertices.clear();
  _overlayCoverage.ForEachRun([&](int rx, int ry, int rw, int rh) {
    auto x0 = float(rx), y0 = float(ry), x1 = float(rx + rw), y1 = float(ry + rh);
    _overlayRunVertices.insert(_overlayRunVertices.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
  });
  glBindBuffer(GL_ARRAY_BUFFER, _overlayRunBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_overlayRunVertices.size() * sizeof(float)), _overlayRunVertices.data(),
               GL_STATIC_DRAW);
  _overlaysKept = true;
}

void RenderSystem::LayKeptOverlays(uint32_t framebuffer) {
  if (_overlayRunVertices.empty()) return;
  Shader* layer = _overlayLayer.Get();
  if (!layer) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, _overlayPicture->Width(), _overlayPicture->Height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  layer->Use();
  Shader::Set(layer->CachedLocation(0, "uScreen"),
              Vec2(float(_overlayPicture->Width()), float(_overlayPicture->Height())));
  Shader::Set(layer->CachedLocation(1, "uOverlays"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _overlayPicture->TextureId());
  glBindVertexArray(_overlayRunArray);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(_overlayRunVertices.size() / 2));
  ++_stats.drawCalls;
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

void RenderSystem::ComposeIfDeferred() {
  if (!_composeDeferred) return;
  _composeDeferred = false;
  int w = _composed->Width(), h = _composed->Height();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _filtered->ResolvedFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _composed->DrawFramebuffer());
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  LayKeptOverlays(_composed->DrawFramebuffer());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::DrawCamera(Camera& camera) {
  RenderTarget& target = camera.Target() ? *camera.Target() : *_scene;
  glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
  Rect pixels = camera.PixelRect(target.Width(), target.Height());
  glViewport(GLint(pixels.x), GLint(pixels.y), GLsizei(pixels.width), GLsizei(pixels.height));
  if (_partial && !camera.Target()) {
    // Only the changed part of the screen is drawn again, cleared first.
    PixelRect view{int(pixels.x), int(pixels.y), int(pixels.x + pixels.width), int(pixels.y + pixels.height)};
    view = view.Meet(_damage);
    glScissor(view.x0, view.y0, view.x1 - view.x0, view.y1 - view.y0);
  } else {
    glScissor(GLint(pixels.x), GLint(pixels.y), GLsizei(pixels.width), GLsizei(pixels.height));
  }
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
  Mat4 viewProjection = camera.Projection(aspect) * camera.View();
  bool mask = camera.DrawsSilhouettes() && camera.Target() && camera.Target() == _outlinePass.mask;
  bool clears = camera.GetClearMode() == ClearMode::Color;
  if (clears) {
    Color bg = camera.BackgroundColor();
    glClearColor(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a);
    if (mask && _maskContentTarget == &target) {
      // Only the outline pass reads the mask, and only near the silhouettes in it: it is cleared where the last
      // ones lie and these will, and stays clear elsewhere. A whole-screen clear costs a software rasteriser more
      // than the silhouettes.
      CollectMeshes(camera, viewProjection, false);
      PixelBounds region = _maskContent;
      GrowBounds(viewProjection, pixels, region);
      if (region.any) {
        auto x0 = std::max(GLint(std::floor(region.low[0])) - 1, GLint(pixels.x));
        auto y0 = std::max(GLint(std::floor(region.low[1])) - 1, GLint(pixels.y));
        auto x1 = std::min(GLint(std::ceil(region.high[0])) + 1, GLint(pixels.x + pixels.width));
        auto y1 = std::min(GLint(std::ceil(region.high[1])) + 1, GLint(pixels.y + pixels.height));
        if (x1 > x0 && y1 > y0) {
          glScissor(x0, y0, x1 - x0, y1 - y0);
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
          glScissor(GLint(pixels.x), GLint(pixels.y), GLsizei(pixels.width), GLsizei(pixels.height));
        }
      }
    } else {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  } else if (camera.GetClearMode() == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  DrawMeshes(camera, viewProjection, false);
  if (mask && clears) {
    _maskContent = {};
    GrowBounds(viewProjection, pixels, _maskContent);
    _maskContentTarget = &target;
    _maskBounds.Grow(_maskContent);
  } else if (&target == _maskContentTarget) {
    _maskContentTarget = nullptr;  // what it holds is no longer known: the next mask clears it whole
    if (mask) GrowBounds(viewProjection, pixels, _maskBounds);
  } else if (mask) {
    GrowBounds(viewProjection, pixels, _maskBounds);
  }
  bool onScreen = !camera.Target() && !camera.DrawsSilhouettes();
  if (onScreen && _filtered) GrowBounds(viewProjection, pixels, _drawnBounds);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!camera.DrawsSilhouettes()) {
    DrawShadows(viewProjection);  // under the opaque meshes just collected
    DrawMeshes(camera, viewProjection, true);
    if (onScreen && _filtered) GrowBounds(viewProjection, pixels, _drawnBounds);
    DrawQuads(camera, viewProjection);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (camera.Target()) camera.Target()->Resolve();
}

namespace {

void AppendInstance(std::vector<float>& data, const Mat4& model, Color tint, Vec4 uvTransform, Vec4 custom = Vec4(0)) {
  const float* m = glm::value_ptr(model);
  data.insert(data.end(), m, m + 16);
  data.insert(data.end(), {tint.r, tint.g, tint.b, tint.a, uvTransform.x, uvTransform.y, uvTransform.z, uvTransform.w,
                           custom.x, custom.y, custom.z, custom.w});
}

// Points the instance attributes of the bound vertex array at the instance buffer.
void BindInstanceAttributes(uint32_t buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  auto stride = GLsizei(InstanceFloats * sizeof(float));
  // Four floats each: the model matrix's four columns, then the colour, the extra and the custom values.
  auto perInstance = [stride](GLuint slot, size_t firstFloat) {
    VertexAttribute(slot, 4, stride, firstFloat * sizeof(float));
    glVertexAttribDivisor(slot, 1);
  };
  for (GLuint column = 0; column < 4; ++column) perInstance(SlotInstanceModel + column, size_t{column} * 4);
  perInstance(SlotInstanceColor, 16);
  perInstance(SlotInstanceExtra, 20);
  perInstance(SlotInstanceCustom, 24);
}

}  // namespace

void RenderSystem::CollectMeshes(const Camera& camera, const Mat4& viewProjection, bool translucent) {
  // The damage check collects the screen camera's opaque meshes, and the draw right after it asks for the same.
  Collected asked{&camera, viewProjection, translucent, _renders, _membership};
  if (_collected && *_collected == asked) return;
  _collected = asked;
  // Each renderer's depth once: a comparison that multiplies matrices costs more than the rest of the sort.
  _keyed.clear();
  for (MeshRenderer* renderer : _meshes)
    if (renderer->GetMesh() && renderer->GetMaterial() && renderer->GetMaterial()->translucent == translucent &&
        camera.Sees(renderer->gameObject().Layer())) {
      // Opaque meshes by the centre of their bounds, which tells a floor from what stands on it where their pivots
      // lie level; see-through ones by their pivot, the order their art is made for.
      Vec4 at{renderer->transform().Position(), 1};
      if (!translucent) {
        const Mesh& mesh = *renderer->GetMesh();
        at = renderer->transform().LocalToWorld() * Vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1);
      }
      Vec4 clip = viewProjection * at;
      _keyed.push_back({clip.z / (clip.w != 0 ? clip.w : 1.0f), renderer});
    }
  _drawOrder.clear();
  if (translucent) {
    // Far to near, so that each blends over what is behind it.
    std::sort(_keyed.begin(), _keyed.end(), [](const Keyed& a, const Keyed& b) {
      return a.depth != b.depth ? a.depth > b.depth : a.renderer->Id().index < b.renderer->Id().index;
    });
    for (const Keyed& k : _keyed) _drawOrder.push_back(k.renderer);
    return;
  }
  // Grouped by material and mesh for instancing, near to far inside a group; then the groups near to far by their
  // mean depth. Opaque meshes drawn in front first hide what lies behind them before it is shaded.
  std::sort(_keyed.begin(), _keyed.end(), [](const Keyed& a, const Keyed& b) {
    const MeshRenderer *x = a.renderer, *y = b.renderer;
    if (x->GetMaterial() != y->GetMaterial()) return x->GetMaterial() < y->GetMaterial();
    if (x->GetMesh() != y->GetMesh()) return x->GetMesh() < y->GetMesh();
    return a.depth != b.depth ? a.depth < b.depth : x->Id().index < y->Id().index;
  });
  _groups.clear();
  for (size_t begin = 0; begin < _keyed.size();) {
    size_t end = begin;
    float sum = 0;
    const MeshRenderer* first = _keyed[begin].renderer;
    while (end < _keyed.size() && _keyed[end].renderer->GetMaterial() == first->GetMaterial() &&
           _keyed[end].renderer->GetMesh() == first->GetMesh())
      sum += _keyed[end++].depth;
    _groups.push_back({sum / float(end - begin), uint32_t(begin), uint32_t(end)});
    begin = end;
  }
  std::sort(_groups.begin(), _groups.end(),
            [](const Group& a, const Group& b) { return a.depth != b.depth ? a.depth < b.depth : a.begin < b.begin; });
  for (const Group& group : _groups)
    for (uint32_t i = group.begin; i < group.end; ++i) _drawOrder.push_back(_keyed[i].renderer);
}

void RenderSystem::DrawMeshes(Camera& camera, const Mat4& viewProjection, bool translucent) {
  CollectMeshes(camera, viewProjection, translucent);
  Vec3 toViewer = -camera.Forward();
  for (size_t begin = 0; begin < _drawOrder.size();) {
    Material& material = *_drawOrder[begin]->GetMaterial();
    Mesh& mesh = *_drawOrder[begin]->GetMesh();
    size_t end = begin;
    _instanceData.clear();
    int mirrored = 0;
    while (end < _drawOrder.size() && _drawOrder[end]->GetMaterial().get() == &material &&
           _drawOrder[end]->GetMesh().get() == &mesh) {
      MeshRenderer& r = *_drawOrder[end];
      const Mat4& model = r.transform().LocalToWorld();
      if (mesh.oneSided && glm::determinant(glm::mat3(model)) < 0) ++mirrored;
      AppendInstance(_instanceData, model, r.GetColor(), r.TextureTransform(), r.CustomData());
      ++end;
    }
    // A mirroring transform turns the winding round; a batch with both kinds is drawn whole. See-through meshes
    // show their far side.
    bool cull = mesh.oneSided && !translucent && (mirrored == 0 || mirrored == int(end - begin));
    if (cull) {
      glEnable(GL_CULL_FACE);
      glCullFace(mirrored == 0 ? GL_BACK : GL_FRONT);
    } else {
      glDisable(GL_CULL_FACE);
    }
    const Shader* shader = camera.DrawsSilhouettes() ? _silhouette.Get()
                           : material.shader         ? material.shader.get()
                           : material.texture        ? _lit.Get()
                                                     : _litPlain.Get();
    if (shader) {
      shader->Use();
      // The uniforms every mesh shader may read; slots index the shader's own location cache.
      auto at = [&](size_t slot, const char* name) { return shader->CachedLocation(slot, name); };
      Shader::Set(at(0, "uViewProjection"), viewProjection);
      Shader::Set(at(1, "uMaterialColor"), material.color.ToVec4());
      Shader::Set(at(2, "uKeyDirection"), glm::normalize(_lighting.keyDirection));
      Shader::Set(at(3, "uKeyColor"), Rgb(_lighting.keyColor) * _lighting.keyIntensity);
      Shader::Set(at(4, "uSky"), Rgb(_lighting.skyAmbient));
      Shader::Set(at(5, "uGround"), Rgb(_lighting.groundAmbient));
      Shader::Set(at(6, "uRimColor"), Rgb(_lighting.rimColor));
      Shader::Set(at(7, "uToViewer"), toViewer);
      Shader::Set(at(8, "uSurface"), Vec3(material.rim, material.gloss, material.emission));
      Shader::Set(at(9, "uTexture"), 0);
      Shader::Set(at(10, "uTranslucent"), translucent ? 1.0f : 0.0f);
      Shader::Set(at(11, "uHalfway"), glm::normalize(glm::normalize(_lighting.keyDirection) + toViewer));
      (material.texture ? *material.texture : *_white).Bind(0);
      mesh.Bind();
      BindInstanceAttributes(_instanceBuffer);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceData.size() * sizeof(float)), _instanceData.data(),
                   GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh.IndexCount()), GL_UNSIGNED_INT, nullptr, GLsizei(end - begin));
      ++_stats.drawCalls;
      _stats.instances += uint32_t(end - begin);
      _stats.triangles += mesh.IndexCount() / 3 * uint32_t(end - begin);
      // A software rasteriser shades nothing of a target until its commands are flushed, then sets up the next ones
      // while its threads shade: flushed now and then, setting up and shading overlap.
      _unflushedTriangles += mesh.IndexCount() / 3 * uint32_t(end - begin);
      if (_unflushedTriangles >= FlushTriangles) {
        glFlush();
        _unflushedTriangles = 0;
      }
    }
    begin = end;
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void RenderSystem::PixelBounds::Grow(const PixelBounds& other) {
  if (!other.any) return;
  Grow(other.low[0], other.low[1]);
  Grow(other.high[0], other.high[1]);
}

void RenderSystem::PixelBounds::Grow(float x, float y) {
  if (!any) {
    low[0] = high[0] = x;
    low[1] = high[1] = y;
    any = true;
  }
  low[0] = std::min(low[0], x), high[0] = std::max(high[0], x);
  low[1] = std::min(low[1], y), high[1] = std::max(high[1], y);
}

void RenderSystem::GrowBounds(const Mat4& viewProjection, const Rect& pixels, PixelBounds& bounds) const {
  for (const MeshRenderer* renderer : _drawOrder) {
    Vec3 lo, hi;
    renderer->WorldBounds(lo, hi);
    for (int corner = 0; corner < 8; ++corner) {
      Vec4 clip =
          viewProjection * Vec4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z, 1);
      float w = clip.w != 0 ? clip.w : 1.0f;
      bounds.Grow(pixels.x + (clip.x / w * 0.5f + 0.5f) * pixels.width,
                  pixels.y + (clip.y / w * 0.5f + 0.5f) * pixels.height);
    }
  }
}

void RenderSystem::DrawShadows(const Mat4& viewProjection) {
  Shader* shadow = _shadow.Get();
  if (!shadow) return;
  Color tint(0, 0, 0, _lighting.shadowStrength);
  bool begun = false;
  for (MeshRenderer* renderer : _drawOrder) {
    if (!renderer->CastsContactShadow()) continue;
    if (!begun) {
      shadow->Use();
      Shader::Set(shadow->Location("uViewProjection"), viewProjection);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1, -1);
      _quads->Begin(&_stats.drawCalls, &_stats.triangles);
      _quads->UseTexture(*_white);
      begun = true;
    }
    Mat4 model = ShadowModel(*renderer, _lighting);
    // The unit quad's corners clockwise from the top-left, v = 0 at the top (+y).
    auto corner = [&](float x, float y, float u, float v) {
      return QuadVertex{Vec3(model * Vec4(x, y, 0, 1)), {u, v}, tint};
    };
    _quads->Add(corner(-0.5f, 0.5f, 0, 0), corner(0.5f, 0.5f, 1, 0), corner(0.5f, -0.5f, 1, 1),
                corner(-0.5f, -0.5f, 0, 1));
  }
  if (!begun) return;
  _quads->End();
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void RenderSystem::DrawQuads(Camera& camera, const Mat4& viewProjection) {
  Shader* quad = _quad.Get();
  if (!quad) return;
  _batchedOrder.clear();
  for (BatchedRenderer* renderer : _batched)
    if (camera.Sees(renderer->gameObject().Layer())) _batchedOrder.push_back(renderer);
  if (_batchedOrder.empty()) return;
  std::sort(_batchedOrder.begin(), _batchedOrder.end(), [](const BatchedRenderer* a, const BatchedRenderer* b) {
    return a->SortingOrder() != b->SortingOrder() ? a->SortingOrder() < b->SortingOrder()
                                                  : a->Id().index < b->Id().index;
  });
  quad->Use();
  Shader::Set(quad->Location("uViewProjection"), viewProjection);
  Shader::Set(quad->Location("uTexture"), 0);
  _quads->Begin(&_stats.drawCalls, &_stats.triangles);
  for (BatchedRenderer* renderer : _batchedOrder) {
    std::shared_ptr<Texture> texture = renderer->GetTexture();
    _quads->UseTexture(texture ? *texture : renderer->RoundByDefault() ? *_dot : *_white);
    renderer->EmitQuads(*_quads, camera);
  }
  _quads->End();
  glBindVertexArray(0);
}

void RenderSystem::DrawOutline() {
  RenderTarget* mask = _outlinePass.mask;
  if (!mask || !_maskBounds.any) return;
  if (!_outline.Get()) return;
  RenderTarget& target = *_scene;
  // The mask spans the whole screen at its own size; the ring reaches its thickness (in mask pixels) past the shapes.
  float thickness = _outlinePass.thickness * float(mask->Height()) / 1080.0f * 3.0f;
  float scaleX = float(target.Width()) / float(std::max(mask->Width(), 1));
  float scaleY = float(target.Height()) / float(std::max(mask->Height(), 1));
  float reach = thickness + 2;
  const PixelBounds& m = _maskBounds;
  auto x0 = GLint(std::floor((m.low[0] - reach) * scaleX)), y0 = GLint(std::floor((m.low[1] - reach) * scaleY));
  auto x1 = GLint(std::ceil((m.high[0] + reach) * scaleX)), y1 = GLint(std::ceil((m.high[1] + reach) * scaleY));
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, GLint(target.Width())), y1 = std::min(y1, GLint(target.Height()));
  if (x1 <= x0 || y1 <= y0) return;
  // The ring is part of the picture the edge filter smooths.
  _drawnBounds.Grow(float(x0), float(y0));
  _drawnBounds.Grow(float(x1), float(y1));
  PixelRect ring{x0, y0, x1, y1};
  if (_partial) ring = ring.Meet(_damage);
  DrawOutlineRing(ring, thickness);
}

void RenderSystem::DrawOutlineRing(PixelRect ring, float thickness) {
  RenderTarget& mask = *_outlinePass.mask;
  Shader* outline = _outline.Get();
  glBindFramebuffer(GL_FRAMEBUFFER, _scene->DrawFramebuffer());
  glViewport(0, 0, _scene->Width(), _scene->Height());
  glEnable(GL_SCISSOR_TEST);
  glScissor(ring.x0, ring.y0, ring.x1 - ring.x0, ring.y1 - ring.y0);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  outline->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mask.TextureId());
  Shader::Set(outline->Location("uMask"), 0);
  Shader::Set(outline->Location("uTexel"), Vec2(1.0f / float(mask.Width()), 1.0f / float(mask.Height())));
  Shader::Set(outline->Location("uThickness"), thickness);
  Shader::Set(outline->Location("uColor"), _outlinePass.color.ToVec4());
  glBindVertexArray(_emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++_stats.drawCalls;
  ++_stats.triangles;
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

bool RenderSystem::WarmOutline() {
  RenderTarget* mask = _outlinePass.mask;
  Camera* silhouettes = nullptr;
  for (Camera* camera : _cameras)
    if (mask && camera->Target() == mask && camera->DrawsSilhouettes()) silhouettes = camera;
  if (!silhouettes || !_outline.Get()) return false;
  // The silhouettes of every mesh, into one pixel of the mask, cleared again after; then the ring over that pixel of
  // the picture, where the clear mask adds nothing.
  uint32_t sees = silhouettes->CullingMask();
  silhouettes->SetCullingMask(~0u);
  glBindFramebuffer(GL_FRAMEBUFFER, mask->DrawFramebuffer());
  Rect pixels = silhouettes->PixelRect(mask->Width(), mask->Height());
  glViewport(GLint(pixels.x), GLint(pixels.y), GLsizei(pixels.width), GLsizei(pixels.height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(pixels.x), GLint(pixels.y), 1, 1);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
  DrawMeshes(*silhouettes, silhouettes->Projection(aspect) * silhouettes->View(), false);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  mask->Resolve();
  silhouettes->SetCullingMask(sees);
  _collected.reset();  // what was collected was for the changed mask
  DrawOutlineRing({int(pixels.x), int(pixels.y), int(pixels.x) + 1, int(pixels.y) + 1}, 1);
  return true;
}

RenderSystem::PixelRect RenderSystem::FilterEdges(PixelRect area) {
  RenderTarget& out = *_filtered;
  int w = out.Width(), h = out.Height();
  // A frame in which no camera drew (all hold their picture) keeps the last frame's bounds, and its smoothing.
  if (_drawnBounds.any) _filterBounds = _drawnBounds;
  // The filter reads a pixel's neighbours, so the pixels just outside what was drawn change too.
  const PixelBounds& b = _filterBounds;
  GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (b.any) {
    x0 = std::max(GLint(std::floor(b.low[0])) - 2, 0), y0 = std::max(GLint(std::floor(b.low[1])) - 2, 0);
    x1 = std::min(GLint(std::ceil(b.high[0])) + 2, GLint(w)), y1 = std::min(GLint(std::ceil(b.high[1])) + 2, GLint(h));
  }
  if (x1 <= x0 || y1 <= y0) x0 = x1 = y0 = y1 = 0;
  // Where the filtered rectangle moved, pixels outside the area change too.
  PixelRect filtered{x0, y0, x1, y1};
  if (!(filtered == _filterRect)) area = {0, 0, w, h};
  _filterRect = filtered;
  // Outside the filtered rectangle the picture is copied as it is: the strips below and above it, then beside it.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _scene->ResolvedFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out.DrawFramebuffer());
  auto copy = [&area](GLint left, GLint bottom, GLint right, GLint top) {
    PixelRect strip = PixelRect{left, bottom, right, top}.Meet(area);
    if (!strip.Empty())
      glBlitFramebuffer(strip.x0, strip.y0, strip.x1, strip.y1, strip.x0, strip.y0, strip.x1, strip.y1,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  copy(0, 0, w, y0);
  copy(0, y1, w, h);
  copy(0, y0, x0, y1);
  copy(x1, y0, w, y1);
  PixelRect inside = filtered.Meet(area);
  if (inside.Empty()) return area;
  glBindFramebuffer(GL_FRAMEBUFFER, out.DrawFramebuffer());
  glViewport(0, 0, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(inside.x0, inside.y0, inside.x1 - inside.x0, inside.y1 - inside.y0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  _edgeShader->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _scene->TextureId());
  Shader::Set(_edgeShader->CachedLocation(0, "uPicture"), 0);
  Shader::Set(_edgeShader->CachedLocation(1, "uLast"), IVec2(w - 1, h - 1));
  glBindVertexArray(_emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++_stats.drawCalls;
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  return area;
}

void RenderSystem::DrawOverlays(RenderTarget& target) {
  DrawOverlays(target.DrawFramebuffer(), target.Width(), target.Height());
}

void RenderSystem::DrawOverlays(uint32_t framebuffer, int width, int height, bool aboveStill) {
  if (_overlays.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  for (RenderOverlay* overlay : _overlays) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (aboveStill && overlay == _overlays.front())
      overlay->DrawAboveStill(width, height, _stats.drawCalls);
    else
      overlay->Draw(width, height, _stats.drawCalls);
  }
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

void RenderSystem::PresentOverlaysOnly() {
  _context.MakeCurrent();
  static_cast<void>(OverlaysChanged());  // each overlay builds what it will draw while it is asked
  PresentOverlays();
}

void RenderSystem::PresentOverlays() {
  int w = _context.Width(), h = _context.Height();
  glBindFramebuffer(GL_FRAMEBUFFER, _context.Framebuffer());
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  _stats.drawCalls = 0;
  DrawOverlays(_context.Framebuffer(), w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _context.Swap();
  _dirty = true;
  _overlaysKept = false;
  _overlaysOnlyShown = true;
  _overlaysPictured = false;
  ++_stats.framesDrawn;
  _stats.totalDrawCalls += _stats.drawCalls;
}

void RenderSystem::DrawPictureOfOverlays() {
  EnsureTargets();
  RenderTarget& picture = Picture();
  glBindFramebuffer(GL_FRAMEBUFFER, picture.DrawFramebuffer());
  glViewport(0, 0, picture.Width(), picture.Height());
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawOverlays(picture);
  picture.Resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _composeDeferred = false;
}

void RenderSystem::Present() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Picture().ResolvedFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _context.Framebuffer());
  int w = _scene->Width(), h = _scene->Height();
  // At the same size a plain copy: the rasteriser copies rows instead of filtering every pixel.
  bool sameSize = w == _context.Width() && h == _context.Height();
  glBlitFramebuffer(0, 0, w, h, 0, 0, _context.Width(), _context.Height(), GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _context.Swap();
}

void RenderSystem::PictureUpToDate() {
  if (!_overlaysOnlyShown) {
    ComposeIfDeferred();
  } else if (!_overlaysPictured) {
    DrawPictureOfOverlays();
    _overlaysPictured = true;
  }
}

std::vector<uint8_t> RenderSystem::ReadPixels() {
  _context.MakeCurrent();
  PictureUpToDate();
  if (!_scene) return {};
  int w = _scene->Width(), h = _scene->Height();
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Picture().ResolvedFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom.
  size_t row = size_t(w) * 4;
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(pixels.begin() + std::ptrdiff_t(size_t(y) * row),
                     pixels.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                     pixels.begin() + std::ptrdiff_t(size_t(h - 1 - y) * row));
  return pixels;
}

Color RenderSystem::ReadPixel(int x, int y) {
  _context.MakeCurrent();
  PictureUpToDate();
  if (!_scene || x < 0 || y < 0 || x >= _scene->Width() || y >= _scene->Height()) return Color::Clear();
  std::array<uint8_t, 4> p{};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Picture().ResolvedFramebuffer());
  glReadPixels(x, _scene->Height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::string RenderSystem::CaptureToPng(const std::string& path) {
  if (!_hasPicture) Render(true);
  std::vector<uint8_t> pixels = ReadPixels();
  if (pixels.empty()) return path + ": nothing drawn";
  return WritePng(path, pixels, _scene->Width(), _scene->Height());
}

std::string RenderSystem::WritePng(const std::string& path, std::span<const uint8_t> rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return path + ": the picture has no pixels";
  std::vector<uint8_t> pixels(rgba.begin(), rgba.end());
  // The screen is opaque; a cleared-to-transparent corner would otherwise save as holes.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return path + ": " + SDL_GetError();
  int failed = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return failed ? path + ": " + SDL_GetError() : std::string();
}

}  // namespace engine
