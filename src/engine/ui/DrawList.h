#pragma once
// The geometry of one canvas for one frame: a single vertex stream in screen pixels, in hierarchy order, cut
// into draw commands only where the texture changes. Masks clip the polygons themselves, so clipping never
// splits a batch.
#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UiVertex {
  Vec2 position{0};  // screen pixels, top left origin
  Vec2 uv{0};
  uint32_t color = 0xFFFFFFFF;  // RGBA8, straight alpha; red in the lowest byte
};

struct DrawCommand {
  TextureId texture = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class DrawList final : public MeshSink {
 public:
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand> commands;
  int sortOrder = 0;

  // Keeps the storage, so a steady frame allocates nothing.
  void Clear();
  // Where the next polygons go: their space to screen pixels, the clip rectangle on screen (when clipped) and an
  // alpha that multiplies their colour.
  void SetPlacement(const Affine2D& toScreen, const Rect* clip, float alpha);
  void AddPolygon(TextureId texture, std::span<const MeshVertex> polygon, Color color, bool snap = false) override;

 private:
  Affine2D _toScreen;
  Rect _clip;
  bool _clipped = false;
  float _alpha = 1;
};

}  // namespace engine
