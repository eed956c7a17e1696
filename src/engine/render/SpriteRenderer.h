#pragma once
// A textured rectangle in the x-y plane of its object, facing -z, drawn in the quad pass.
#include "engine/render/QuadBatch.h"

namespace engine {

class SpriteRenderer : public BatchedRenderer {
 public:
  Color GetColor() const { return _color; }
  void SetColor(Color color);
  // World units before the transform's scale; (1, 1) by default.
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size);
  // Where the object's origin sits in the rectangle, 0..1 from the bottom-left.
  void SetPivot(Vec2 pivot);
  // World-space bounds of the rectangle at the current transform.
  void WorldBounds(Vec3& min, Vec3& max) const;

  void EmitQuads(QuadSink& sink, const Camera& camera) override;

 private:
  Color _color = Color::White();
  Vec2 _size{1};
  Vec2 _pivot{0.5f};
};

}  // namespace engine
