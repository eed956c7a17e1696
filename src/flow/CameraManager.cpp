/*
 * Frames the board for an orthographic camera and controls what that camera draws. Framing turns
 * the outline and the gate tracks into world points, works out the screen band the HUD leaves
 * free, then solves for the position and size that fit the points into that band. The fitting
 * functions keep no state; the manager holds the camera handle and the background fade.
 * PauseRender and ContinueRender work as a pair on the camera's clear mode, held picture and layer
 * mask.
 */
#include "flow/CameraManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "board/gate/GridGateEntity.h"
#include "board/grid/GridEntity.h"
#include "board/render/OutlineSettings.h"
#include "data/definitions/Constant.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"

namespace flow {

using namespace engine;

CameraFit FitCameraToBox(Vec3 boxMin, Vec3 boxMax, Vec3 position, Vec3 forward, Vec3 up, float aspect, Vec2 padding,
                         float minimumSize) {
  CameraFit fit;
  Vec3 centre = (boxMin + boxMax) * 0.5f;
  Vec3 f = glm::length(forward) > 1e-5f ? glm::normalize(forward) : Vec3(0);
  // Only the part of the move across the view is taken, so the camera keeps its depth along `f`.
  // Subtracting `up` lowers the camera by one unit, which shows the centre that much higher.
  fit.position = centre - f * glm::dot(centre - position, f) - up;
  Vec3 size = boxMax - boxMin + Vec3(padding, 0);
  if (glm::dot(f, f) >= FLT_MIN) size -= f * glm::dot(size, f);
  // A flat box or a bad aspect returns with the position set but `sized` false, so the caller must
  // check it before using the size.
  if (glm::dot(size, size) <= FLT_MIN || size.y <= 0 || aspect <= 0) return fit;
  float boxAspect = size.x / size.y;
  // The size is half the visible height. A 10 by 12 box on a 0.5625 aspect is too wide for its
  // height (0.833), so 6 grows to 6 * 0.833 / 0.5625, about 8.9.
  float orthographic = aspect >= boxAspect ? size.y / 2 : size.y / 2 * (boxAspect / aspect);
  fit.orthographicSize = std::max(orthographic, minimumSize);
  fit.sized = true;
  return fit;
}

void AddBoxCorners(Vec3 low, Vec3 high, std::vector<Vec3>& points) {
  // The three bits of `corner` pick high or low for x, y and z: corner 5 is high x, low y, high z.
  for (int corner = 0; corner < 8; ++corner)
    points.push_back({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
}

void AddTrackRoom(const SplineComponent& track, size_t cups, std::vector<Vec3>& points) {
  // A cup's lid is its widest part and stands this high towards the camera (-z) from the belt; the belt is wider,
  // and runs on a little past the track's start, and past that stands the count of the cups waiting behind it.
  constexpr float BeltHalfWidth = 0.86f, CupHeight = 1.5f, BeltLead = 0.7f, WaitingCount = 1.4f;
  float length = track.Length();
  if (length <= 0) return;
  float spacing = data::Constant::DISTANCE_BETWEEN_EACH_COLOR_ITEM;
  auto add = [&](Vec3 at) {
    AddBoxCorners(at - Vec3(BeltHalfWidth, BeltHalfWidth, CupHeight), at + Vec3(BeltHalfWidth, BeltHalfWidth, 0),
                  points);
  };
  // The places of the cups at rest, the front at the end and one spacing apart; a hair is rounding.
  size_t places = size_t(std::floor(length / spacing + 1e-3f)) + 1;
  // A track three spacings long has four places, the last at distance 0. The clamp keeps the
  // rounding allowance from asking for a distance below 0.
  for (size_t i = 0; i < places; ++i)
    add(track.EvaluateAtDistance(std::max(length - float(i) * spacing, 0.0f)).position);
  SplineSample start = track.EvaluateAtDistance(0);
  // The start is added on its own because a length that is not a whole number of spacings leaves
  // the last place short of it.
  add(start.position);
  add(start.position - start.tangent * BeltLead);
  if (cups > places) add(start.position - start.tangent * WaitingCount);
}

CameraFit FitViewToArea(const BoardView& view, Quat rotation, Vec3 position, Vec2 screen, Rect free,
                        float minimumSize) {
  CameraFit fit;
  fit.position = position;
  // Without board points or a usable area the position comes back unchanged and unsized; this also
  // keeps the divisions below from meeting a zero screen or area.
  if (view.board.empty() || screen.x <= 0 || screen.y <= 0 || free.width <= 0 || free.height <= 0) return fit;
  Vec3 right = rotation * Vec3(1, 0, 0), up = rotation * Vec3(0, 1, 0), forward = rotation * Vec3(0, 0, 1);
  // Extents across and up the view, of the board alone and of everything.
  Vec2 boardLow(FLT_MAX), boardHigh(-FLT_MAX);
  for (Vec3 p : view.board) {
    Vec2 at{glm::dot(p, right), glm::dot(p, up)};
    boardLow = glm::min(boardLow, at);
    boardHigh = glm::max(boardHigh, at);
  }
  Vec2 low = boardLow, high = boardHigh;
  for (Vec3 p : view.extras) {
    Vec2 at{glm::dot(p, right), glm::dot(p, up)};
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  // The free area in view units per orthographic size: x from -aspect to aspect, y from -1 (bottom) to 1 (top).
  float aspect = screen.x / screen.y;
  // Pixels count downwards and view units upwards, so y is flipped: on a 960 pixel screen, a free
  // band from 96 to 864 becomes 0.8 down to -0.8.
  Vec2 areaLow{(2 * free.x / screen.x - 1) * aspect, 1 - 2 * (free.y + free.height) / screen.y};
  Vec2 areaHigh{(2 * (free.x + free.width) / screen.x - 1) * aspect, 1 - 2 * free.y / screen.y};
  Vec2 need = (high - low) / (areaHigh - areaLow);
  float size = std::max({need.x, need.y, minimumSize});
  // Each axis: the camera's offset keeps everything inside, and the board's middle at the area's as far as it may.
  Vec2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    // A point v appears at (v - offset) / size, which gives these limits. With points from -4 to
    // 8, size 8 and an area from -0.8 to 0.8, they are 1.6 and 2.4; a board from -4 to 4 wants 0
    // and gets 1.6. As size is at least `need`, the limits can cross only by rounding, and then
    // their middle is used.
    float lowest = high[axis] - size * areaHigh[axis], highest = low[axis] - size * areaLow[axis];
    float wanted = (boardLow[axis] + boardHigh[axis]) / 2 - size * (areaLow[axis] + areaHigh[axis]) / 2;
    offset[axis] = lowest <= highest ? std::clamp(wanted, lowest, highest) : (lowest + highest) / 2;
  }
  // The offsets are measured along the view's own axes, so the position is rebuilt from them, with
  // the old depth kept along `forward`.
  fit.position = right * offset.x + up * offset.y + forward * glm::dot(position, forward);
  fit.orthographicSize = size;
  fit.sized = true;
  return fit;
}

namespace {
// Everything the framing keeps on screen: the outline's mesh bounds and each gate's track with its cups.
BoardView MeasureBoard(GameObject* borders, GameObject* gates) {
  BoardView view;
  if (borders) {
    std::vector<MeshRenderer*> renderers;
    borders->GetAllInChildren(renderers);
    for (MeshRenderer* renderer : renderers) {
      if (!renderer->IsActiveAndEnabled() || !renderer->GetMesh()) continue;
      Vec3 low, high;
      renderer->WorldBounds(low, high);
      AddBoxCorners(low, high, view.board);
    }
  }
  // The origin stands in for a missing outline, as FitViewToArea gives up on an empty board even
  // when there are tracks to show.
  if (view.board.empty()) view.board.push_back(Vec3(0));
  if (gates) {
    std::vector<board::GridGateEntity*> entities;
    gates->GetAllInChildren(entities);
    for (board::GridGateEntity* gate : entities)
      if (SplineComponent* track = gate->ActiveSpline())
        AddTrackRoom(*track, gate->OwnerModel().MatchedGateIds.size(), view.extras);
  }
  return view;
}
}  // namespace

void PoseBoardCamera(Camera& camera, float tiltDegrees, float distance) {
  Quat tilt = EulerDegrees(-tiltDegrees, 0, 0);
  camera.transform().SetRotation(tilt);
  // Stepping back along the view direction keeps the origin on the view's centre line, midway to
  // the far clip plane.
  camera.transform().SetPosition(-(tilt * Vec3(0, 0, 1)) * distance);
  camera.SetClipPlanes(1, distance * 2);
}

Camera* CameraManager::camera() {
  // The handle is weak, so a camera that has died is looked up again here. The result can still be
  // null, and callers check for that.
  if (!_ownerCamera)
    if (RenderSystem* render = RenderSystem::Current()) _ownerCamera = render->MainCamera();
  Camera* cam = _ownerCamera.Get();
  if (cam && !cam->gameObject().Get<board::OutlineSettings>() && !board::OutlineSettings::Instance())
    cam->gameObject().Add<board::OutlineSettings>().drawOutlineLayer = true;
  return cam;
}

Rect CameraManager::FreeArea(Vec2 screen) const {
  float top = screen.y * hudTopFraction, bottom = screen.y * (1 - hudBottomFraction);
  // With covers set, the HUD fractions are dropped and the band starts as the full height, which
  // each visible rectangle can only narrow.
  if (!screenCovers.empty()) top = 0, bottom = screen.y;
  for (const Weak<RectTransform>& cover : screenCovers) {
    RectTransform* bar = cover.Get();
    if (!bar) continue;
    std::vector<RectTransform*> parts;
    bar->gameObject().GetAllInChildren(parts, true);
    for (RectTransform* part : parts) {
      Rect r = part->ScreenRect();
      if (r.width <= 0 || r.height <= 0) continue;
      if (r.Center().y < screen.y / 2)
        top = std::max(top, r.y + r.height);
      else
        bottom = std::min(bottom, r.y);
    }
  }
  // The margin comes from the width on all four sides. With the default fractions and no covers,
  // 540 by 960 gives a margin of 10.8 and a band from 172.8 to 816, so the area is 518.4 by 621.6
  // at y 183.6.
  float margin = screen.x * screenMargin;
  return {margin, top + margin, std::max(0.0f, screen.x - 2 * margin), std::max(0.0f, bottom - top - 2 * margin)};
}

void CameraManager::UpdateOrthoByLevel() {
  Camera* cam = camera();
  if (!cam) return;
  GameObject* holder = boardBordersHolder.Get();
  GameObject* gatesHolder = boardGatesHolder.Get();
  if (EntitiesManager* entities = GameDirector::GetEntitiesManager())
    if (board::GridEntity* grid = entities->GridEntity()) {
      if (!holder) holder = grid->BordersHolder();
      if (!gatesHolder) gatesHolder = grid->gridGatesHolder.Get();
    }
  Vec2 screen{540, 960};
  if (RenderSystem* render = RenderSystem::Current(); render && render->ScreenHeight() > 0)
    screen = {float(render->ScreenWidth()), float(render->ScreenHeight())};
  Transform& pose = cam->transform();
  Quat tilt = EulerDegrees(-tiltDegrees, 0, 0);
  // A quaternion and its negative are the same rotation, hence the absolute value. The threshold
  // lets differences up to about half a degree pass without posing the camera again.
  if (glm::abs(glm::dot(pose.Rotation(), tilt)) < 0.99999f) {
    PoseBoardCamera(*cam, tiltDegrees, viewDistance);
  }
  CameraFit fit = FitViewToArea(MeasureBoard(holder, gatesHolder), pose.Rotation(), pose.Position(), screen,
                                FreeArea(screen), minimumOrthographicSize);
  pose.SetPosition(fit.position);
  if (fit.sized) cam->SetOrthographicSize(fit.orthographicSize);
}

Task<> CameraManager::PauseRender() {
  Camera* cam = camera();
  if (!cam) co_return;
  cam->SetClearMode(ClearMode::Nothing);
  cam->SetHoldPicture(true);
  // The camera may die before the next frame, so it is held weakly across the wait. Call
  // ContinueRender only after this task has ended, or the ground mask set below would replace the
  // full one.
  Weak<Camera> held = *cam;
  co_await NextFrame(FramePhase::EarlyUpdate, DestroyToken());
  if (held) held->SetCullingMask(groundMask);
}

void CameraManager::ContinueRender() {
  Camera* cam = camera();
  if (!cam) return;
  cam->SetCullingMask(cameraMask);
  cam->SetHoldPicture(false);
  cam->SetClearMode(ClearMode::Color);
}

void CameraManager::FadeBackground(float alpha, float seconds) {
  Camera* cam = camera();
  if (!cam) return;
  if (!_hasOpaqueBackground) {
    // The colour is saved once, before the first dimming; every later fade is worked out from it.
    _opaqueBackground = cam->BackgroundColor();
    _hasOpaqueBackground = true;
  }
  if (_backgroundFade.IsActive()) _backgroundFade.Kill();
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (seconds <= 0) {
    ApplyBackgroundAlpha(alpha);
    return;
  }
  Weak<CameraManager> self(*this);
  // Starting from the current alpha lets a fade that replaces a running one carry on without a
  // jump.
  _backgroundFade = engine::TweenFloat(_backgroundAlpha, alpha, seconds,
                                       [self](float value) {
                                         if (CameraManager* manager = self.Get()) manager->ApplyBackgroundAlpha(value);
                                       })
                        .SetUnscaled()
                        .SetTarget(gameObject());
}

void CameraManager::ApplyBackgroundAlpha(float alpha) {
  _backgroundAlpha = alpha;
  Camera* cam = camera();
  if (!cam || !_hasOpaqueBackground) return;
  // Scaling the saved colour rather than the camera's current one keeps repeated steps from
  // darkening it further: red 0.8 at alpha 0.5 is 0.4 each time.
  Color dimmed = _opaqueBackground;
  dimmed.r *= alpha;
  dimmed.g *= alpha;
  dimmed.b *= alpha;
  cam->SetBackgroundColor(dimmed);
}

// Loading a level does no framing here; UpdateOrthoByLevel has to be called for that.
Task<> CameraManager::RunLoadLevelAsync(bool) { co_return; }

void CameraManager::Shake(float stress) {
  Camera* cam = camera();
  if (!cam) return;
  cam->gameObject().GetOrAdd<CameraShake>().AddTrauma(stress);
}

}  // namespace flow
