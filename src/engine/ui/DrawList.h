#pragma once
// The geometry of one canvas for one frame: a single vertex stream in screen pixels, in hierarchy order, cut
// into draw commands where the texture changes. Masks clip the polygons themselves, so clipping never splits a
// batch. Once a list is complete, MergeCommands draws each polygon with an earlier command of its texture when
// nothing drawn in between overlaps it, so that a screen whose rows alternate sprites and letters from two atlas
// pages costs a few calls instead of two a row, with the same pixels.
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
  // Reorders the indices so that each texture is drawn in as few commands as the overlaps allow. Polygons whose
  // screen bounds meet keep their order, so every pixel blends the same layers in the same order. The vertices
  // stay as they were.
  void MergeCommands();

 private:
  struct Polygon {
    TextureId texture;
    uint32_t firstIndex, indexCount;
    Vec2 low, high;  // its bounds on screen
  };
  std::vector<Polygon> _polygons;
  // Storage kept between frames for the merge: the command each polygon joins, the latest command over each cell
  // of a grid on the screen, and the reordered indices.
  std::vector<uint32_t> _commandOf;
  std::vector<int32_t> _cells;
  std::vector<uint32_t> _merged;
  std::vector<DrawCommand> _mergedCommands;

  Affine2D _toScreen;
  Rect _clip;
  bool _clipped = false;
  float _alpha = 1;
};

}  // namespace engine
