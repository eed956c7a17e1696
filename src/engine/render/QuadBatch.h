#pragma once
// Textured quads drawn after the opaque meshes, sorted by sorting order, in batches of one texture.
//
// BatchedRenderer is the seam for anything drawn as quads: sprites, particles and, later, world-space text (a text
// component emits one quad per glyph from its font atlas).
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  Color color;  // straight alpha; the shader premultiplies
};

// Receives quads for one texture; corners go clockwise from the top-left.
class QuadSink {
 public:
  virtual ~QuadSink() = default;
  virtual void Add(const QuadVertex& topLeft, const QuadVertex& topRight, const QuadVertex& bottomRight,
                   const QuadVertex& bottomLeft) = 0;
};

class BatchedRenderer : public Component {
 public:
  // Lower orders draw first (behind).
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);
  // Null: white.
  std::shared_ptr<Texture> GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture);

  // Adds this frame's quads in world space; camera is the one drawing, for quads that face it.
  virtual void EmitQuads(QuadSink& sink, const Camera& camera) = 0;
  // True while the picture changes on its own (live particles): the frame is drawn even with nothing else changed.
  // Call Changed() when it stops, so that the frame without it is drawn too.
  virtual bool IsAnimating() const { return false; }
  // With no texture set: true draws a soft round dot, false a plain white quad.
  virtual bool RoundByDefault() const { return false; }
  // Bumped by setters; subclasses call Changed() when what they draw changes.
  uint32_t Version() const { return _version; }

 protected:
  void Changed() { ++_version; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _sortingOrder = 0;
  std::shared_ptr<Texture> _texture;
  uint32_t _version = 1;
};

}  // namespace engine
