#pragma once
// The level manager of the orthographic camera that shows the board: frames each new board with a margin, holds
// the picture while a board is rebuilt, and shakes the camera when a booster hits.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/spline/SplineComponent.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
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

// What the board camera keeps on screen: the board's own outline and everything else a player plans with (each
// gate's track with the cups on it), as world points.
struct BoardView {
  std::vector<engine::Vec3> board;
  std::vector<engine::Vec3> extras;
};

// Adds the eight corners of a world box.
void AddBoxCorners(engine::Vec3 low, engine::Vec3 high, std::vector<engine::Vec3>& points);
// Adds the room a gate's track takes with its queue of `cups` standing on it, from its end at the gate to the far
// end of its belt, and past that the count of the cups that wait out of sight when the track is too short for all.
void AddTrackRoom(const engine::SplineComponent& track, size_t cups, std::vector<engine::Vec3>& points);

// The camera position and orthographic size that show every point of the view inside `free` (pixels from the top
// left of a screen of `screen` pixels), as large as that allows and never below minimumSize, for a camera turned by
// `rotation` at the depth of `position`. Along an axis with room to spare, the board's own outline sits at the
// middle of the free area as far as the rest allows.
CameraFit FitViewToArea(const BoardView& view, engine::Quat rotation, engine::Vec3 position, engine::Vec2 screen,
                        engine::Rect free, float minimumSize);

// Turns the camera to look down on the board: tilted back by tiltDegrees about x, distance units from the origin
// along its view, clipping at twice that distance.
void PoseBoardCamera(engine::Camera& camera, float tiltDegrees, float distance);

class CameraManager final : public BaseManager {
 public:
  // Scene values.
  engine::Weak<engine::Camera> _ownerCamera;
  uint32_t cameraMask = ~0u;  // layers drawn while the board shows
  uint32_t groundMask = 0;    // layers drawn while the picture is held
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
  // The HUD's bars over the board (their own and their descendants' rectangles): the board is framed in the band
  // of the screen between the lowest of those in the top half and the highest in the bottom half.
  std::vector<engine::Weak<engine::RectTransform>> screenCovers;
  // Without covers: parts of the screen's height the HUD takes at the top and the bottom.
  float hudTopFraction = 0.18f;
  float hudBottomFraction = 0.15f;  // the booster bar
  // The gap kept from the screen's sides and from the HUD, in parts of the screen's width.
  float screenMargin = 0.02f;

  // Frames the current board: its outline and every gate's cups in the free band of the screen, as large as fits,
  // the board centred where the tracks leave room; never below the minimum size.
  void UpdateOrthoByLevel();
  // The screen rectangle left to the board on a screen of that many pixels, margins taken off.
  engine::Rect FreeArea(engine::Vec2 screen) const;
  // Holds the last picture: the camera stops clearing, and from the next frame draws only the ground layers.
  engine::Task<> PauseRender();
  // Draws the board again.
  void ContinueRender();
  // The board's background (the camera's clear colour) seen at `alpha` over black: 1 is the background as the
  // scene built it, lower dims it, over `seconds` of real time (0: at once). A booster dims it while it waits for
  // its target or plays its hit, so that the boxes stand out.
  void FadeBackground(float alpha, float seconds);
  float BackgroundAlpha() const { return _backgroundAlpha; }
  void OnHammerShake() { Shake(_hammerStress); }
  void OnBomberShake() { Shake(_bomberStress); }
  void OnBlockCollideShake() { Shake(_boxHitStress); }
  // The level camera, or the main camera when none is set. The first time it is found it gets the board's outline
  // settings, drawing the outline layer.
  engine::Camera* camera();

  engine::Task<> RunLoadLevelAsync(bool isFirstSessionPlay) override;

 private:
  void Shake(float stress);
  void ApplyBackgroundAlpha(float alpha);

  engine::Color _opaqueBackground{};
  bool _hasOpaqueBackground = false;
  float _backgroundAlpha = 1;
  engine::Tween _backgroundFade;
};

}  // namespace flow
