#pragma once
// The geometry of one canvas for one frame: a single vertex stream in screen pixels, in hierarchy order, cut
// into draw commands where the texture changes. Masks clip the polygons themselves, so clipping never splits a
// batch. Once a list is complete, MergeCommands draws each polygon with an earlier command of its texture when
// nothing drawn in between overlaps it, so that a screen whose rows alternate sprites and letters from two atlas
// pages costs a few calls instead of two a row, with the same pixels.
//
// A list remembers what it held when it was last drawn (Drawn). Its bottom polygons that are still exactly those
// (a still menu under a modal that pops in) are its still part: MergeCommands keeps them in commands of their own,
// so that a renderer may draw them once into a picture it keeps and lay only the rest over it.
#include <array>
#include <cstdint>
#include <limits>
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
  // leastStillArea: the fewest pixels (by the polygons' bounds) worth a still part; none by default.
  void MergeCommands(float leastStillArea = std::numeric_limits<float>::infinity());

  // What the list draws, as a hash of its vertices and of the texture of each polygon: lists with the same pixels
  // have the same, however their commands are merged.
  uint64_t Content() const;

  // Marks the list as drawn as it is now; stillKept: its still part was drawn into a kept picture (and while it
  // stays, the next lists keep the same still part rather than a longer one). Only the bottom polygons that this
  // list and the next share can be still.
  void Drawn(bool stillKept);
  // The commands that draw the still part: the first StillCommands() of them, which draw nothing else. None when no
  // bottom polygons stayed, or too few to be worth a picture of their own, or when the kept part has just changed.
  size_t StillCommands() const { return _stillCommands; }
  // What the still part holds (its vertices and textures): the same id, the same pixels. 0 without one.
  uint64_t StillId() const { return _stillId; }

 private:
  struct Polygon {
    TextureId texture;
    uint32_t firstIndex, indexCount;
    Vec2 low, high;  // its bounds on screen
  };
  // How many bottom polygons are still, and what they hold.
  void FindStill(float leastArea);
  // Whether every vertex and index came through AddPolygon.
  bool AllInPolygons() const;
  std::vector<Polygon> _polygons;
  // The polygons and vertices as last drawn, their textures and vertex counts, and how many of them were kept.
  std::vector<UiVertex> _drawnVertices;
  std::vector<std::pair<TextureId, uint32_t>> _drawnPolygons;
  size_t _drawnKept = 0;
  size_t _stillPolygons = 0, _stillCommands = 0;
  uint64_t _stillId = 0;
  // Storage kept between frames for the merge: the command each polygon joins, the latest command over each cell
  // of a grid on the screen, and the reordered indices.
  std::vector<uint32_t> _commandOf;
  struct TextureCommands {
    TextureId texture = 0;
    std::vector<int32_t> commands;  // ascending
  };
  std::array<TextureCommands, 8> _textureCommands;
  std::vector<int32_t> _cells;
  std::vector<uint32_t> _merged;
  std::vector<DrawCommand> _mergedCommands;

  Affine2D _toScreen;
  Rect _clip;
  bool _clipped = false;
  float _alpha = 1;
};

}  // namespace engine
