// Component plumbing shared by the renderers: joining and leaving the render system, and their setters.
#include "engine/render/MeshRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace engine {

// Setting what a renderer already has changes nothing, so that code that sets its look every frame does not make
// the picture look changed.
void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  // Compares pointers, not contents: setting the same mesh again after editing it in place reports
  // no change.
  if (mesh == _mesh) return;
  _mesh = std::move(mesh);
  Changed();
}
void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (material == _material) return;
  _material = std::move(material);
  Changed();
}
void MeshRenderer::SetColor(Color color) {
  if (color == _color) return;
  _color = color;
  Changed();
}
void MeshRenderer::SetTextureTransform(Vec4 scaleOffset) {
  if (scaleOffset == _textureTransform) return;
  _textureTransform = scaleOffset;
  Changed();
}
void MeshRenderer::SetCustomData(Vec4 data) {
  // An exact comparison of the floats, so a value animated by even a tiny step counts as a change.
  if (data == _custom) return;
  _custom = data;
  Changed();
}
void MeshRenderer::SetContactShadow(bool shadow) {
  if (shadow == _shadow) return;
  _shadow = shadow;
  Changed();
}
void MeshRenderer::OnEnable() {
  // With no current RenderSystem the renderer is simply not added, and nothing here adds it later;
  // it would have to be enabled again.
  if (RenderSystem* system = RenderSystem::Current()) system->Add(this);
}
void MeshRenderer::OnDisable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Remove(this);
}

// Transforms the eight corners of the mesh's own box and takes the box around them. The result
// encloses the mesh but can be larger than a tight fit when the object is rotated. Without a mesh
// it is a single point, the object's position.
void MeshRenderer::WorldBounds(Vec3& min, Vec3& max) const {
  min = max = transform().Position();
  if (!_mesh) return;
  const Mat4& world = transform().LocalToWorld();
  Vec3 lo = _mesh->BoundsMin(), hi = _mesh->BoundsMax();
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of `corner` choose low or high per axis: 5 is binary 101, which gives hi.x, lo.y,
    // hi.z.
    Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    Vec3 p = Vec3(world * Vec4(local, 1));
    // Restarts from the first corner, since the object's position may lie outside the mesh's box
    // and would otherwise stretch the bounds.
    if (corner == 0) min = max = p;
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

void BatchedRenderer::SetSortingOrder(int order) {
  _sortingOrder = order;
  Changed();
}
void BatchedRenderer::SetTexture(std::shared_ptr<Texture> texture) {
  _texture = std::move(texture);
  Changed();
}
// A subclass that overrides this must call it as well, as TextRenderer does, or it never joins the
// render system.
void BatchedRenderer::OnEnable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Add(this);
}
void BatchedRenderer::OnDisable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Remove(this);
}

void SpriteRenderer::SetColor(Color color) {
  if (color == _color) return;
  _color = color;
  Changed();
}
void SpriteRenderer::SetSize(Vec2 size) {
  _size = size;
  Changed();
}
void SpriteRenderer::SetPivot(Vec2 pivot) {
  _pivot = pivot;
  Changed();
}

void SpriteRenderer::WorldBounds(Vec3& min, Vec3& max) const {
  const Transform& t = transform();
  // The pivot is a fraction of the size, placed at the local origin. Size (2, 1) with pivot (0.5,
  // 0.5) runs from (-1, -0.5) to (1, 0.5); with pivot (0, 0), from (0, 0) to (2, 1). EmitQuads has
  // the same formula, and the two must agree for the bounds to match what is drawn.
  Vec2 lo = -_pivot * _size, hi = (Vec2(1) - _pivot) * _size;
  min = max = t.TransformPoint({lo, 0});
  // All four corners are needed: under a rotation any of them can be the extreme one on an axis.
  for (Vec2 corner : {Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}) {
    Vec3 p = t.TransformPoint({corner, 0});
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

void SpriteRenderer::EmitQuads(QuadSink& sink, const Camera& /*camera*/) {
  const Transform& t = transform();
  Vec2 lo = -_pivot * _size, hi = (Vec2(1) - _pivot) * _size;
  auto corner = [&](float x, float y, float u, float v) {
    return QuadVertex{t.TransformPoint({x, y, 0}), {u, v}, _color};
  };
  // Corners go round from the top left: top right, bottom right, bottom left. v is 0 along the top
  // edge and 1 along the bottom, opposite to local y.
  sink.Add(corner(lo.x, hi.y, 0, 0), corner(hi.x, hi.y, 1, 0), corner(hi.x, lo.y, 1, 1), corner(lo.x, lo.y, 0, 1));
}

}  // namespace engine
