#pragma once
// The white outline around the boxes being held. The board camera must draw the outline layer too. It sits on the
// camera that draws the board: a hidden second camera, riding on it, draws the silhouettes of the outlined boxes into a
// mask, and the renderer rings the mask over the picture. Outlined boxes are moved to the outline layer while outlined
// and back afterwards; a box on a layer the board camera does not draw is never outlined. The mask is drawn only while
// the list is not empty, and once more after it empties so that the last ring disappears; and once while the scene is
// set up under a cover.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Component.h"

namespace board {

class SetBoxColor;

class OutlineSettings final : public engine::Component {
 public:
  // The layer the outlined boxes stand on while outlined.
  static constexpr int OutlineLayer = 8;

  // The one instance of the runtime, or null.
  static OutlineSettings* Instance();

  float outlineThickness = 2;  // screen pixels of a 1080-high screen
  // Draws whatever stands on the outline layer every frame, for pieces that move themselves onto the layer instead
  // of listing a colour setter here.
  bool drawOutlineLayer = false;
  engine::Color colorOutline = engine::Color::White();

  // Adds the setter unless it is listed already.
  void AddOutline(SetBoxColor& outline);
  void RemoveOutline(SetBoxColor& outline);
  size_t OutlineCount() const { return _outlines.size(); }
  // Frames in which the outline camera drew, for the checks that it stops.
  int FramesDrawn() const { return _framesDrawn; }
  bool RenderTheNextFrame() const { return _renderTheNextFrame; }

 protected:
  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Entry {
    engine::Weak<SetBoxColor> setter;
    int layer = 0;
    bool moved = false;
  };
  void Draw(bool draw);

  std::vector<Entry> _outlines;
  engine::Weak<engine::Camera> _sourceCamera;
  engine::Weak<engine::Camera> _outlineCamera;
  std::unique_ptr<engine::RenderTarget> _renderTexture;
  bool _renderTheNextFrame = false;
  bool _drawing = false;
  bool _isInstance = false;
  bool _warmed = false;
  int _framesDrawn = 0;
};

}  // namespace board
