#pragma once
// Fits the level camera to the board and shakes it.
#include "flow/BaseManager.h"

namespace flow {

class CameraManager final : public BaseManager {
 public:
  // Fits the orthographic game camera to the bounds of the board's border renderers plus the padding, never below
  // the minimum orthographic size.
  void UpdateOrthoByLevel();
};

}  // namespace flow
