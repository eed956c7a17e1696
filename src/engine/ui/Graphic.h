#pragma once
// Something a canvas draws: the base of Image and Text. A graphic fills a mesh sink with polygons in its own
// space (units, origin at the pivot, y up); the canvas places, clips, fades and batches them.
#include <span>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/text/Atlas.h"

namespace engine {

class RectTransform;
class UiSystem;

struct MeshVertex {
  Vec2 position{0};  // units in the graphic's own space
  Vec2 uv{0};        // texture coordinates, y down
};

class MeshSink {
 public:
  virtual ~MeshSink() = default;
  // A convex polygon of 3 to 8 vertices in order. With snap, the polygon is moved so that its first vertex falls
  // on a whole pixel (crisp text).
  virtual void AddPolygon(TextureId texture, std::span<const MeshVertex> vertices, Color color, bool snap = false) = 0;
};

struct GraphicContext {
  float pixelsPerUnit = 1;
  AtlasRegion white;           // for untextured shapes
  const Rect* rect = nullptr;  // the graphic's own rectangle when the caller has it
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether a pointer over this graphic hits it (and whatever is behind it does not).
  bool raycastTarget = true;

  // Fills the sink with this graphic's polygons.
  virtual void Populate(MeshSink& sink, const GraphicContext& context) = 0;
  // The size the graphic would like, in units, for layout groups and size fitters; zero when it has none.
  virtual Vec2 PreferredSize(float pixelsPerUnit) {
    (void)pixelsPerUnit;
    return {0, 0};
  }
  RectTransform& rectTransform();
  // The rectangle to fill: the context's, else the rect transform's.
  Rect RectFor(const GraphicContext& context);

 protected:
  void OnCreate() override;
};

}  // namespace engine
