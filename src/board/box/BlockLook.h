#pragma once
// How a box shows what happens to it: the component on a box template's visual that content implements with the
// art (the tray, its wells, the segments, ice, outline). The box drives it; it holds no rules. Colours are the
// level's colour ids (0 to 16), which the look turns into its palette.
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace board {

class BlockLook : public engine::Component {
 public:
  // Colours the whole tray.
  virtual void SetColor(int colorId) = 0;
  // Colours one of the two segments of a multi-colour tray; ignored outside 0..1 or on a one-cell tray.
  virtual void SetSegmentColor(int segment, int colorId) = 0;
  // The white outline of a held box.
  virtual void SetOutline(bool on) = 0;
  // The warning mark of a box that can never reach a gate; on the segments when isSegment.
  virtual void SetWarn(bool warn, bool isSegment) = 0;
  virtual void SetIce(bool on) = 0;
  virtual void SetStar(bool on) = 0;
  // The booster highlight while the hammer waits for its target.
  virtual void SetHighlight(bool on) = 0;
  // Flying off the board: the look may drop its shadow and glow.
  virtual void SetFlyOut(bool on) = 0;
  // The burst of a cleared box, a while after the clear starts.
  virtual engine::Task<> OnBoxClear(engine::CancellationToken token) = 0;
};

}  // namespace board
