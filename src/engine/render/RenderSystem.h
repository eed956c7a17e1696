#pragma once
// The renderer: draws every enabled camera in the PostLateUpdate phase into a multisampled scene target, applies the
// post passes, and shows the result on the context's framebuffer.
//
// A frame in which nothing changed is not drawn: the system keeps a cheap signature of what it would draw
// (transform and renderer versions, camera settings, live particles, the screen size) and skips drawing and
// swapping while it stays the same. MarkDirty forces the next frame. With the edge filter, a frame in which only the
// overlays changed draws them again over the scene's last filtered picture, and no camera (only those of their
// layers that changed, when the bottom ones stayed); and a frame in which only the scene changed lays the overlays'
// kept picture over it instead of drawing them again. While the cameras, the overlays and every quad stay as they
// were, a frame in which some meshes changed clears and draws again only the screen rectangle around where those
// meshes were and where they are. A mesh's own texture whose pixels change in place goes unseen by both: call
// MarkDirty, as after editing a material.
//
// Add it to the runtime after the systems that move things (tweens, physics, UI layout), since they run earlier in
// the same phase. Cameras and renderers find it when they are enabled, so add it before building the scene.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace platform {
class GlContext;
}

namespace engine {

class Camera;
class MeshRenderer;
class BatchedRenderer;
struct Material;

struct RenderStats {
  uint64_t framesDrawn = 0;
  uint64_t framesSkipped = 0;
  uint32_t drawCalls = 0;  // in the last drawn frame
  uint32_t instances = 0;  // meshes drawn in the last drawn frame
  uint32_t triangles = 0;  // in the last drawn frame, every pass but the overlays'
  uint64_t totalDrawCalls = 0;
  // Drawn frames that redrew only the part of the screen where something changed.
  uint64_t framesPartial = 0;
};

// One soft key light over the whole scene, with hemisphere ambient and a rim highlight.
struct Lighting {
  Vec3 keyDirection = glm::normalize(Vec3(-0.4f, -0.12f, -0.9f));  // towards the light, world space
  Color keyColor{1.0f, 0.96f, 0.9f, 1};
  float keyIntensity = 0.55f;
  Color skyAmbient{0.5f, 0.54f, 0.62f, 1};      // from -z, above the board
  Color groundAmbient{0.42f, 0.38f, 0.42f, 1};  // from +z
  Color rimColor{1.0f, 0.98f, 0.92f, 1};
  float shadowStrength = 0.38f;
};

// A white (or any colour) outline around the shapes in mask, drawn over the picture after every camera. Fill mask
// with a second camera: SetTarget(mask), SetDrawSilhouettes(true), clear colour Clear, the outline layer only. Make
// it a child of the main camera at the local origin with the same size and clip planes, so that it sees the same.
struct OutlinePass {
  RenderTarget* mask = nullptr;
  Color color = Color::White();
  float thickness = 1;  // in 1080-pixel-high screen pixels, so it keeps its look at any resolution
};

// The part of a screen that overlays draw on, as a grid of square tiles.
class OverlayCoverage {
 public:
  static constexpr int TilePixels = 16;

  // An empty grid over a width x height pixel screen.
  void Reset(int width, int height);
  // Marks the tiles under a rectangle of screen pixels, from the top-left; a rectangle past the screen is clipped.
  void Add(float left, float top, float right, float bottom);
  void AddAll() { Add(0, 0, float(_width), float(_height)); }
  bool Empty() const { return !_any; }
  // Each row of tiles' marked runs as rectangles of pixels from the bottom-left (GL's window coordinates), clipped
  // to the screen: x, y, width, height.
  template <class F>
  void ForEachRun(F&& visit) const {
    for (int row = 0; row < _rows; ++row)
      for (int column = 0; column < _columns;) {
        if (!_tiles[size_t(row) * size_t(_columns) + size_t(column)]) {
          ++column;
          continue;
        }
        int first = column;
        while (column < _columns && _tiles[size_t(row) * size_t(_columns) + size_t(column)]) ++column;
        int x = first * TilePixels, y = row * TilePixels;
        visit(x, y, std::min(column * TilePixels, _width) - x, std::min(y + TilePixels, _height) - y);
      }
  }
  // The smallest rectangle holding every marked tile, as ForEachRun's are; zero sized when none is.
  void Bounds(int& x, int& y, int& width, int& height) const;

 private:
  std::vector<uint8_t> _tiles;  // rows from the bottom
  int _width = 0, _height = 0, _columns = 0, _rows = 0;
  int _low[2] = {0, 0}, _high[2] = {0, 0};  // marked tiles, high exclusive
  bool _any = false;
};

// Something drawn over the cameras' picture in screen pixels, such as the UI's canvases. Draw is called with the
// scene target bound, the viewport on the whole screen, blending ONE, ONE_MINUS_SRC_ALPHA and no depth test.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  // True when the overlay's picture changed since it was last drawn: the frame is then drawn again.
  virtual bool NeedsRedraw() const = 0;
  // Draws into a width x height pixel screen; adds its draw calls to drawCalls.
  virtual void Draw(int width, int height, uint32_t& drawCalls) = 0;
  // Marks every pixel the last Draw may have changed; the whole screen unless the overlay says better. While the
  // overlays stay the same the renderer lays their kept picture over each new scene there, and nowhere else.
  virtual void Cover(OverlayCoverage& coverage) const { coverage.AddAll(); }
  // An overlay whose bottom layers are as they were when last drawn (a still menu under a modal that pops in) may
  // name what they hold: the same id, the same pixels; 0 when none are. The renderer then draws them once with
  // DrawStill into a picture of the scene that it keeps, and while the id and the scene stay, lays only the rest
  // (DrawAboveStill) over a copy of that picture. Only the first overlay's still layers are kept.
  virtual uint64_t StillId() const { return 0; }
  virtual void DrawStill(int /*width*/, int /*height*/, uint32_t& /*drawCalls*/) {}
  virtual void DrawAboveStill(int width, int height, uint32_t& drawCalls) { Draw(width, height, drawCalls); }
  // True when what the overlay draws this frame paints every pixel opaquely, so that nothing under it shows.
  virtual bool HidesScene() const { return false; }
};

// Anti-aliasing samples for a device with this much memory: 4 from 8001 MB, none up to 3000 MB, else 2.
constexpr int SamplesForMemory(int megabytes) { return megabytes >= 8001 ? 4 : megabytes <= 3000 ? 0 : 2; }

// How the picture's edges are smoothed.
struct AntiAliasing {
  int samples = 0;          // multisampling: 0, 2 or 4, clamped to what the driver offers
  bool edgeFilter = false;  // with no samples: a pass over the drawn picture that softens its stair-steps
};

// Whether GL_RENDERER names a rasteriser that runs on the CPU.
bool IsSoftwareRenderer(std::string_view rendererName);

// The game's choice, made once at start. A GPU takes the samples its memory allows. A software rasteriser pays for
// every sample on the CPU (4 samples cost it more than the rest of the frame): it takes none and the edge filter.
AntiAliasing ChooseAntiAliasing(int megabytes, std::string_view rendererName);

class RenderSystem : public System {
 public:
  // Draws through context, which must outlive the system, with the context's sample count.
  explicit RenderSystem(platform::GlContext& context);
  // samples: 0, 2 or 4, clamped to what the driver offers; chosen once at start from the device's memory.
  RenderSystem(platform::GlContext& context, int samples);
  // The edge filter is dropped when samples remain after clamping.
  RenderSystem(platform::GlContext& context, AntiAliasing antiAliasing);
  ~RenderSystem() override;

  void OnPhase(FramePhase phase) override;

  // Draws now if anything changed (or always with force); returns whether it drew.
  bool Render(bool force = false);
  // Draws the overlays alone, over transparent black, straight into the context's framebuffer and shows them. For
  // a first frame that has nothing but overlays (the start-up cover): it makes no offscreen picture and needs no
  // copy of one to the screen, whose shader a software rasteriser would build first. Render draws so by itself
  // while the first overlay hides the scene (a loading panel), and the whole frame otherwise.
  void PresentOverlaysOnly();
  void MarkDirty() {
    _dirty = true;
    _overlaysKept = false;
  }
  // Has Render draw whole frames while the overlays hide the scene, until they let it through, so that what the
  // scene's frames use is set up before it shows: a software rasteriser builds its shaders and targets on first
  // use, and a frame that does so takes several frames' time.
  void PrepareScene() { _sceneWanted = true; }
  bool PreparesScene() const { return _sceneWanted; }
  // Whether frames draw by themselves (the game) or only when Render is called (the test driver, which draws
  // nothing but its screenshots).
  void SetDrawEachFrame(bool drawEachFrame) { _drawEachFrame = drawEachFrame; }
  const RenderStats& Stats() const { return _stats; }
  Lighting& GetLighting() { return _lighting; }
  void SetLighting(const Lighting& lighting);
  void SetOutline(const OutlinePass& outline);
  int Samples() const { return _samples; }
  bool EdgeFilter() const { return _edgeFilter; }

  // Screen size in pixels (the context's drawable).
  int ScreenWidth() const;
  int ScreenHeight() const;
  // The camera with the lowest depth drawing to the screen, or null: the "main" camera for input.
  Camera* MainCamera() const;

  // Writes the last drawn picture to a PNG file; returns an empty string or the error naming the path.
  std::string CaptureToPng(const std::string& path);
  // Writes RGBA bytes (rows top first, width * height * 4 of them) as an opaque PNG; an error text, or empty.
  static std::string WritePng(const std::string& path, std::span<const uint8_t> rgba, int width, int height);
  // The last drawn picture as RGBA bytes, rows top first.
  std::vector<uint8_t> ReadPixels();
  // One pixel of the last drawn picture, (0, 0) at the top-left.
  Color ReadPixel(int x, int y);

  // Overlays draw after every camera, in the order added; the overlay must be removed before it dies.
  void AddOverlay(RenderOverlay* overlay);
  void RemoveOverlay(RenderOverlay* overlay);

  // Called by the components when enabled and disabled.
  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(MeshRenderer* renderer);
  void Remove(MeshRenderer* renderer);
  void Add(BatchedRenderer* renderer);
  void Remove(BatchedRenderer* renderer);

  // The render system of the current runtime, or null.
  static RenderSystem* Current();

 private:
  struct Instance;
  struct Batch;
  class QuadBuffer;
  // A rectangle of target pixels from the bottom-left, grown point by point; empty until the first.
  struct PixelBounds {
    float low[2] = {0, 0}, high[2] = {0, 0};
    bool any = false;
    void Grow(float x, float y);
    void Grow(const PixelBounds& other);
  };

  // A rectangle of screen pixels from the bottom-left, high ends exclusive.
  struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Meet(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
  };
  // What each mesh renderer was when the scene was last drawn, and the screen pixels it could touch then.
  struct Seen {
    uint64_t key = 0;
    PixelBounds bounds;
  };

  // What the cameras would draw, as versions; whether something in it changes on its own this frame; whether an
  // overlay's picture changed.
  uint64_t Signature() const;
  bool SceneAnimating() const;
  bool OverlaysChanged() const;
  // Whether only a part of the scene changed since it was last drawn, and which part (_damage); brings _seen up to
  // date either way.
  bool FindDamage();
  uint64_t StillKey() const;
  PixelBounds ScreenBounds(const MeshRenderer& renderer, std::span<const Mat4> viewProjections) const;
  // The cameras, the outline and the edge filter, over the whole screen or only inside _damage; then the overlays
  // over the filtered scene, into _composed.
  void DrawScene(bool partial);
  // Brings _composed up to date inside area from _filtered and the kept overlays.
  void ComposeArea(const PixelRect& area);
  // overStillScene: the scene is as when last composed, and the first overlay's still layers may be kept with it.
  void ComposeOverlays(bool overStillScene);
  // Draws the overlays into _overlayPicture over transparent black, and marks where they lie.
  void KeepOverlays();
  // Lays the kept overlays over the filtered scene in framebuffer, which is the screen's size.
  void LayKeptOverlays(uint32_t framebuffer);
  // Makes _composed the last presented picture when it was shown straight from the filtered scene.
  void ComposeIfDeferred();
  void EnsureTargets();
  void DrawCamera(Camera& camera);
  // Fills _drawOrder with the meshes camera sees, opaque (grouped for instancing, near to far) or translucent (far to
  // near).
  void CollectMeshes(const Camera& camera, const Mat4& viewProjection, bool translucent);
  void DrawMeshes(Camera& camera, const Mat4& viewProjection, bool translucent);
  // Grows bounds by the pixels of the target that the collected meshes cover.
  void GrowBounds(const Mat4& viewProjection, const Rect& pixels, PixelBounds& bounds) const;
  void DrawShadows(const Mat4& viewProjection);
  void DrawQuads(Camera& camera, const Mat4& viewProjection);
  void DrawOutline();
  void DrawOutlineRing(PixelRect ring, float thickness);
  // The outline's passes run first when a shape is picked up, and a software rasteriser builds their shaders in that
  // frame: a stall under the player's finger. Run once under a cover, into one pixel, they cost it nothing later.
  bool WarmOutline();
  // Filters the resolved scene into _filtered inside area: only inside what the screen's cameras drew, copied
  // elsewhere.
  // Returns the part of it brought up to date: all of it, or the whole picture when the filtered rectangle moved.
  PixelRect FilterEdges(PixelRect area);
  void DrawOverlays(RenderTarget& target);
  // aboveStill: the first overlay draws only what lies above its still layers.
  void DrawOverlays(uint32_t framebuffer, int width, int height, bool aboveStill = false);
  // The finished picture: shown, captured and read back.
  RenderTarget& Picture() const { return _composed ? *_composed : *_scene; }
  void Present();
  bool SceneHidden() const { return !_overlays.empty() && _overlays.front()->HidesScene(); }
  // The overlays alone into the window, the offscreen picture left as it was (see PresentOverlaysOnly).
  void PresentOverlays();
  // What the window shows, drawn into Picture() for reading, after a frame that went straight to the window.
  void DrawPictureOfOverlays();
  // Makes Picture() hold what the window shows, before it is read.
  void PictureUpToDate();

  platform::GlContext& _context;
  int _samples = 0;
  bool _edgeFilter = false;
  bool _drawEachFrame = true;
  // Drawn multisampled, resolved into its texture, which is shown and captured; with the edge filter, filtered into
  // _filtered and copied into _composed under the overlays, which is.
  std::unique_ptr<RenderTarget> _scene;
  std::unique_ptr<RenderTarget> _filtered;
  std::unique_ptr<RenderTarget> _composed;
  // A shader compiled the first time a frame needs it: a software rasteriser takes tens of milliseconds over each,
  // and the first frames (the loading panel) need none of these. A failed build is logged once and stays null.
  struct LazyShader {
    std::string name, vertex, fragment;
    std::shared_ptr<Shader> shader = nullptr;
    bool tried = false;
    Shader* Get();
  };
  LazyShader _lit;
  LazyShader _litPlain;
  LazyShader _silhouette;
  LazyShader _quad;
  LazyShader _shadow;
  LazyShader _outline;
  // The overlays alone, premultiplied over transparent black, where _overlayCoverage marks; valid while they have
  // not changed since it was drawn and _overlaysKept says so. A frame that draws the scene under kept overlays shows
  // the filtered scene with them laid on top straight on the screen, and makes _composed the same only when it is read.
  std::unique_ptr<RenderTarget> _overlayPicture;
  OverlayCoverage _overlayCoverage;
  LazyShader _overlayLayer;
  uint32_t _overlayRunArray = 0, _overlayRunBuffer = 0;
  std::vector<float> _overlayRunVertices;
  bool _overlaysKept = false;
  bool _composeDeferred = false;
  // The last frame was the overlays alone, straight in the window: Picture() holds it only once pictured.
  bool _overlaysOnlyShown = false;
  bool _overlaysPictured = false;
  bool _sceneWanted = false;  // PrepareScene, until the scene shows
  bool _outlineWarm = false;
  // What _overlayPicture holds instead while the overlays change over a still scene: the filtered scene with the
  // first overlay's still layers over it, as of this key (their id and the scene's version); 0 when it does not.
  uint64_t _stillPictureKey = 0;
  uint64_t _sceneVersion = 0;  // bumped each time the scene is drawn
  std::shared_ptr<Shader> _edgeShader;
  std::shared_ptr<Texture> _white;
  std::shared_ptr<Texture> _dot;
  std::unique_ptr<QuadBuffer> _quads;
  uint32_t _instanceBuffer = 0;
  uint32_t _emptyVertexArray = 0;

  std::vector<Camera*> _cameras;
  std::vector<MeshRenderer*> _meshes;
  std::vector<BatchedRenderer*> _batched;
  std::vector<RenderOverlay*> _overlays;
  // Scratch reused every frame so that a steady frame allocates nothing.
  std::vector<Camera*> _cameraOrder;
  std::vector<MeshRenderer*> _drawOrder;
  struct Keyed {
    float depth;  // in clip space, smaller is nearer
    MeshRenderer* renderer;
  };
  struct Group {
    float depth;
    uint32_t begin, end;  // in _keyed
  };
  std::vector<Keyed> _keyed;
  std::vector<Group> _groups;
  std::vector<float> _instanceData;
  // What _keyed, _groups and _drawOrder hold: a collection asked for again with the same camera, view and meshes
  // in the same call of Render is not made again.
  struct Collected {
    const Camera* camera;
    Mat4 viewProjection;
    bool translucent;
    uint64_t render;
    uint32_t membership;
    bool operator==(const Collected&) const = default;
  };
  std::optional<Collected> _collected;
  uint64_t _renders = 0;  // calls of Render
  std::vector<BatchedRenderer*> _batchedOrder;

  Lighting _lighting;
  OutlinePass _outlinePass;
  RenderStats _stats;
  // The part of the outline mask drawn this frame; the outline pass is clipped to it, grown by the outline's reach,
  // since the ring can only lie there. Empty: nothing to outline.
  PixelBounds _maskBounds;
  // Where the outline mask may hold silhouettes, in _maskContentTarget; the rest of it is clear. Null: not known.
  PixelBounds _maskContent;
  const RenderTarget* _maskContentTarget = nullptr;
  // The part of the scene the screen's cameras drew meshes on this frame: the edge filter runs only there (the rest
  // is the flat clear colour).
  PixelBounds _drawnBounds;
  PixelBounds _filterBounds;
  PixelRect _filterRect;  // the pixels _filtered holds filtered
  // While the cameras, the overlays and every quad stay as they were, a frame redraws only the screen pixels of the
  // meshes that changed, where they were and where they are, grown by what reaches past a mesh: the outline's ring
  // and the filter's neighbours. Everything else is kept from the last frame.
  std::unordered_map<const MeshRenderer*, Seen> _seen;
  std::vector<Mat4> _seenViews;
  uint64_t _stillKey = 0;
  uint64_t _groupOrder = 0;
  PixelRect _damage;
  bool _partial = false;
  uint32_t _unflushedTriangles = 0;  // drawn since the last flush
  uint64_t _lastSignature = 0;
  uint32_t _membership = 0;  // bumped when a component joins or leaves
  bool _dirty = true;
  bool _hasPicture = false;
};

}  // namespace engine
