#pragma once
// An image: a sprite (or a plain colour) drawn over the rectangle, whole, nine-sliced or partly filled.
#include "engine/ui/Graphic.h"

namespace engine {

// A picture in the atlas. Sizes are in canvas units, which need not be its pixels: pictures are rasterised at
// the screen's density.
struct Sprite {
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};  // y down
  Vec2 size{0};
  Vec4 border{0};       // nine-slice insets: left, bottom, right, top, in units
  bool opaque = false;  // every pixel fully opaque
  bool IsValid() const { return size.x > 0 && size.y > 0; }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public Graphic {
 public:
  Sprite sprite;  // invalid: a plain rectangle in the image's colour
  ImageType type = ImageType::Simple;
  // Sliced: scales the borders (2 draws them twice as wide); the centre can be left out. A linear fill below 1
  // shortens a sliced image along the fill, its ends kept whole (a progress bar).
  float borderScale = 1;
  bool fillCenter = true;
  // Filled: the shown fraction, from the left or bottom (or, with fillFromEnd, from the right or top); radial
  // fills start at the top and run clockwise (or counter-clockwise).
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool fillFromEnd = false;
  bool fillClockwise = true;
  // Simple and filled: fit the sprite's aspect inside the rectangle, centred.
  bool preserveAspect = false;

  void Populate(MeshSink& sink, const GraphicContext& context) override;
  Vec2 PreferredSize(float pixelsPerUnit) override;
};

}  // namespace engine
