#pragma once
// The level manager of the orthographic camera that shows the board: frames each new board with a margin, holds
// the picture while a board is rebuilt, and shakes the camera when a booster hits.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "flow/BaseManager.h"

namespace flow {

// The camera pose and orthographic size that frame a box of the world. Pure, for the manager and its checks.
struct CameraFit {
  engine::Vec3 position{0};
  float orthographicSize = 0;
  bool sized = false;  // false: the box was empty, the size stays as it was
};
// boxMin, boxMax: world bounds of the board (the origin included). position, forward, up: the camera's now.
// aspect: screen width / height. The board centre sits one unit above the centre of the view.
CameraFit FitCameraToBox(engine::Vec3 boxMin, engine::Vec3 boxMax, engine::Vec3 position, engine::Vec3 forward,
                         engine::Vec3 up, float aspect, engine::Vec2 padding, float minimumSize);

// Turns the camera to look down on the board: tilted back by tiltDegrees about x, distance units from the origin
// along its view, clipping at twice that distance.
void PoseBoardCamera(engine::Camera& camera, float tiltDegrees, float distance);

class CameraManager final : public BaseManager {
 public:
  // Scene values.
  engine::Weak<engine::Camera> _ownerCamera;
  uint32_t cameraMask = ~0u;  // layers drawn while the board shows
  uint32_t groundMask = 0;    // layers drawn while the picture is held
  float boundingBoxPaddingX = 2;
  // Small: the HUD's bands below are reserved on their own.
  float boundingBoxPaddingY = 4;
  float minimumOrthographicSize = 8;
  // The board is seen tilted about x by this much, so that walls show their height; framing turns the camera so.
  float tiltDegrees = 18;
  // How far from the board the camera stands along its view; an orthographic view looks the same from any depth.
  float viewDistance = 60;
  float _hammerStress = 0.6f;
  float _bomberStress = 0.6f;
  float _boxHitStress = 0.1f;
  // The object whose mesh renderers (its own and its descendants') are the board's outline. Unset: the current
  // grid's border holder, through the entities manager; with neither, the board box is only the origin.
  engine::Weak<engine::GameObject> boardBordersHolder;
  // The object whose descendant gates' tracks are framed too, whole, so that the cups on them are on screen and no
  // track runs under the HUD. Unset: the current grid's gate holder.
  engine::Weak<engine::GameObject> boardGatesHolder;
  // Parts of the screen's height the HUD covers at the top and the bottom; the board is framed between them.
  float hudTopFraction = 0.22f;
  float hudBottomFraction = 0.15f;  // the booster bar

  // Frames the current board: centred, sized to fit its padded bounds on this screen, never below the minimum.
  void UpdateOrthoByLevel();
  // Holds the last picture: the camera stops clearing, and from the next frame draws only the ground layers.
  engine::Task<> PauseRender();
  // Draws the board again.
  void ContinueRender();
  void OnHammerShake() { Shake(_hammerStress); }
  void OnBomberShake() { Shake(_bomberStress); }
  void OnBlockCollideShake() { Shake(_boxHitStress); }
  // The level camera, or the main camera when none is set. The first time it is found it gets the board's outline
  // settings, drawing the outline layer.
  engine::Camera* camera();

  engine::Task<> RunLoadLevelAsync(bool isFirstSessionPlay) override;

 private:
  void Shake(float stress);
};

}  // namespace flow
