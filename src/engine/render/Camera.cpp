/*
 * Holds a camera's settings and derives its matrices, screen conversions and culling planes from
 * them. Setters bump the version just when a value differs. Mapping joins viewport, projection and
 * view; the screen conversions and the frustum all build on it, so they agree with one another.
 * Enabling and disabling add the camera to and remove it from the current RenderSystem, when there
 * is one.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

void Camera::SetOrthographicSize(float size) { Assign(_size, size); }
void Camera::SetOrthographic(bool orthographic) { Assign(_orthographic, orthographic); }
void Camera::SetFieldOfView(float degrees) { Assign(_fieldOfView, degrees); }
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // Compared together, so changing both planes bumps the version once, where two Assign calls
  // would bump it twice.
  if (_near == nearPlane && _far == farPlane) return;
  _near = nearPlane;
  _far = farPlane;
  Changed();
}
void Camera::SetDepth(int depth) { Assign(_depth, depth); }
void Camera::SetCullingMask(uint32_t mask) { Assign(_cullingMask, mask); }
void Camera::SetClearMode(ClearMode mode) { Assign(_clearMode, mode); }
void Camera::SetBackgroundColor(Color color) { Assign(_background, color); }
void Camera::SetViewport(Rect viewport) { Assign(_viewport, viewport); }
void Camera::SetShakeOffset(Vec3 offset) { Assign(_shake, offset); }
void Camera::SetHoldPicture(bool hold) { Assign(_hold, hold); }
void Camera::SetTarget(RenderTarget* target) { Assign(_target, target); }
void Camera::SetDrawSilhouettes(bool silhouettes) { Assign(_silhouettes, silhouettes); }

void Camera::OnEnable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Add(this);
}
void Camera::OnDisable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Remove(this);
}

Vec3 Camera::Forward() const { return transform().Forward(); }

Mat4 Camera::View() const {
  Quat rotation = transform().Rotation();
  // The rotation turns the shake from the camera's own axes into world space.
  Vec3 position = transform().Position() + rotation * _shake;
  // Built from position and rotation alone, so scaling the camera's object does not zoom the
  // picture.
  Mat4 world = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
  // The camera looks along +z; OpenGL's eye space looks along -z.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::Projection(float aspect) const {
  if (!_orthographic) return glm::perspective(_fieldOfView * Deg2Rad, aspect, _near, _far);
  // With a size of 5 and an aspect of 2 the view spans -10 to 10 across and -5 to 5 up.
  return glm::ortho(-_size * aspect, _size * aspect, -_size, _size, _near, _far);
}

Rect Camera::PixelRect(int targetWidth, int targetHeight) const {
  auto w = float(targetWidth), h = float(targetHeight);
  return {std::round(_viewport.x * w), std::round(_viewport.y * h), std::round(_viewport.width * w),
          std::round(_viewport.height * h)};
}

namespace {

struct ScreenMapping {
  Mat4 viewProjection;
  Rect pixels;  // bottom-left origin
};

ScreenMapping Mapping(const Camera& camera, int screenWidth, int screenHeight) {
  Rect pixels = camera.PixelRect(screenWidth, screenHeight);
  // A viewport without height gets an aspect of 1, which avoids a division by zero.
  float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
  return {camera.Projection(aspect) * camera.View(), pixels};
}

}  // namespace

Vec3 Camera::WorldToScreen(Vec3 world, int screenWidth, int screenHeight) const {
  ScreenMapping m = Mapping(*this, screenWidth, screenHeight);
  Vec4 clip = m.viewProjection * Vec4(world, 1);
  // In perspective w is zero for a point level with the camera, and dividing by 1 avoids a
  // division by zero. A point behind the camera still gets a pixel; the negative depth returned
  // with it tells the two cases apart.
  Vec2 ndc = Vec2(clip) / (clip.w != 0 ? clip.w : 1.0f);
  // Normalised coordinates run from -1 to 1 with y up. On a full 800 by 600 viewport (0, 1) gives
  // x 400 and a bottom-up y of 600, which the return flips to 0, the top edge.
  float x = m.pixels.x + (ndc.x * 0.5f + 0.5f) * m.pixels.width;
  float y = m.pixels.y + (ndc.y * 0.5f + 0.5f) * m.pixels.height;
  return {x, float(screenHeight) - y, glm::dot(world - transform().Position(), Forward())};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, float depth, int screenWidth, int screenHeight) const {
  ScreenMapping m = Mapping(*this, screenWidth, screenHeight);
  float bottomUp = float(screenHeight) - screen.y;
  // The inverse of WorldToScreen's mapping; the floor of 1 pixel keeps an empty viewport from
  // dividing by zero.
  Vec2 ndc{(screen.x - m.pixels.x) / std::max(m.pixels.width, 1.0f) * 2 - 1,
           (bottomUp - m.pixels.y) / std::max(m.pixels.height, 1.0f) * 2 - 1};
  Mat4 inverse = glm::inverse(m.viewProjection);
  Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
  Vec3 onNear = Vec3(nearPoint) / nearPoint.w;
  // Orthographic rays all run along Forward, and onNear is already _near in front, so only the
  // rest of the depth is added.
  if (_orthographic) return onNear + Forward() * (depth - _near);
  // Along the ray through the pixel until the point lies depth in front of the camera.
  Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
  Vec3 ray = Vec3(farPoint) / farPoint.w - onNear;
  // The dot product is the depth the whole ray covers. With planes at 0.1 and 100, a depth of 10
  // goes 9.9 / 99.9, about 0.099, of the way along it.
  return onNear + ray * ((depth - _near) / glm::dot(ray, Forward()));
}

Frustum Camera::ViewFrustum(int screenWidth, int screenHeight) const {
  // Each plane is a sum or difference of the fourth row of the view-projection and one of the first three.
  Mat4 m = glm::transpose(Mapping(*this, screenWidth, screenHeight).viewProjection);
  Frustum frustum;
  for (size_t axis = 0; axis < 3; ++axis) {
    // The transpose makes m[i] a row, as GLM stores columns. A point is inside when -w <= x <= w,
    // which is row 3 plus and minus row 0 both giving at least 0; y and z follow alike.
    frustum.planes[axis * 2] = m[3] + m[int(axis)];
    frustum.planes[axis * 2 + 1] = m[3] - m[int(axis)];
  }
  // The offset is divided along with the normal, so the plane stays the same and its dot product
  // becomes a distance in world units.
  for (Vec4& plane : frustum.planes) plane /= glm::length(Vec3(plane));
  return frustum;
}

bool Frustum::Intersects(Vec3 min, Vec3 max) const {
  for (const Vec4& plane : planes) {
    // The corner furthest along the plane's normal: when even it is outside, the whole box is.
    Vec3 far{plane.x >= 0 ? max.x : min.x, plane.y >= 0 ? max.y : min.y, plane.z >= 0 ? max.z : min.z};
    // A box that just touches a plane gives 0 and is kept.
    if (glm::dot(Vec3(plane), far) + plane.w < 0) return false;
  }
  return true;
}

Vec3 Camera::ScreenToPlane(Vec2 screen, float planeZ, int screenWidth, int screenHeight) const {
  Vec3 origin = ScreenToWorld(screen, _near, screenWidth, screenHeight);
  Vec3 direction = _orthographic ? Forward() : ScreenToWorld(screen, _far, screenWidth, screenHeight) - origin;
  // A ray parallel to the plane never meets it, so the starting point's x and y are used instead
  // of dividing by nearly zero.
  if (std::fabs(direction.z) < Epsilon) return {origin.x, origin.y, planeZ};
  // From z = -9.9 with a direction z of 1, the plane z = 0 is 9.9 directions away. The factor is
  // negative when the plane lies behind the starting point.
  return origin + direction * ((planeZ - origin.z) / direction.z);
}

}  // namespace engine
