#pragma once
// A camera, orthographic unless made perspective. It looks along its transform's forward (+z) with its up (+y) at
// the top of the picture, so a board in the x-y plane is seen from -z. Cameras draw in ascending depth order.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTarget;

enum class ClearMode { Color, DepthOnly, Nothing };

// The six planes that bound what a camera sees, in world space: (normal, offset), with dot(normal, p) + offset >= 0
// inside.
struct Frustum {
  std::array<Vec4, 6> planes{};
  // Whether the axis-aligned box from min to max lies at least partly inside. Conservative: a box near a corner
  // of the frustum, outside but not wholly beyond any single plane, also counts.
  bool Intersects(Vec3 min, Vec3 max) const;
};

class Camera : public Component {
 public:
  // Half the visible height in world units.
  float OrthographicSize() const { return _size; }
  void SetOrthographicSize(float size);
  // Perspective cameras see a vertical field of view (degrees) in place of the orthographic size.
  bool IsOrthographic() const { return _orthographic; }
  void SetOrthographic(bool orthographic);
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);
  float Near() const { return _near; }
  float Far() const { return _far; }
  void SetClipPlanes(float nearPlane, float farPlane);

  int Depth() const { return _depth; }
  void SetDepth(int depth);
  // Bit n set: objects on layer n are drawn.
  uint32_t CullingMask() const { return _cullingMask; }
  void SetCullingMask(uint32_t mask);
  bool Sees(int layer) const { return (_cullingMask >> uint32_t(layer)) & 1u; }

  ClearMode GetClearMode() const { return _clearMode; }
  void SetClearMode(ClearMode mode);
  Color BackgroundColor() const { return _background; }
  void SetBackgroundColor(Color color);
  // Part of the target in 0..1 from the bottom-left.
  Rect Viewport() const { return _viewport; }
  void SetViewport(Rect viewport);
  // Added to the position in the camera's own axes; for shakes, so that the framed pose stays untouched.
  Vec3 ShakeOffset() const { return _shake; }
  void SetShakeOffset(Vec3 offset);
  // While held the camera draws nothing and its last picture stays on screen.
  bool HoldsPicture() const { return _hold; }
  void SetHoldPicture(bool hold);
  // Null: the screen. The target must outlive its use by this camera.
  RenderTarget* Target() const { return _target; }
  void SetTarget(RenderTarget* target);
  // Draws every object as a flat opaque silhouette of its renderer colour's alpha, for masks such as outlines.
  bool DrawsSilhouettes() const { return _silhouettes; }
  void SetDrawSilhouettes(bool silhouettes);

  // Matrices for a target of the given pixel size. View maps to OpenGL's eye space (looking down -z).
  Mat4 View() const;
  Mat4 Projection(float aspect) const;
  // Pixel rectangle of the viewport in a target of that size.
  Rect PixelRect(int targetWidth, int targetHeight) const;

  // Screen pixels have their origin at the top-left of a screen of screenWidth x screenHeight pixels.
  // A world point's screen pixel and depth (distance in front of the camera).
  Vec3 WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const;
  // The world point under a screen pixel, `depth` units in front of the camera.
  Vec3 ScreenToWorld(Vec2 screen, float depth, int screenWidth, int screenHeight) const;
  // The world point under a screen pixel on the plane z = planeZ (the board's plane for z = 0).
  Vec3 ScreenToPlane(Vec2 screen, float planeZ, int screenWidth, int screenHeight) const;
  // The direction the camera looks, in world space.
  Vec3 Forward() const;
  // What the camera sees on a screen of that size.
  Frustum ViewFrustum(int screenWidth, int screenHeight) const;

  // Bumped by every setter that changes a value; the renderer compares it to see a change.
  uint32_t Version() const { return _version; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed() { ++_version; }
  // A setter given the value it holds changes nothing: a camera that copies another's settings every frame does
  // not make the picture look changed.
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

  float _size = 5;
  float _fieldOfView = 60;
  bool _orthographic = true;
  float _near = 0.1f;
  float _far = 100;
  int _depth = 0;
  uint32_t _cullingMask = ~0u;
  ClearMode _clearMode = ClearMode::Color;
  Color _background = Color::Hex(0x5AB8F5);
  Rect _viewport{0, 0, 1, 1};
  Vec3 _shake{0};
  bool _hold = false;
  bool _silhouettes = false;
  RenderTarget* _target = nullptr;
  uint32_t _version = 1;
};

}  // namespace engine
