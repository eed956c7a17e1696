#include "flow/CameraManager.h"

#include <cfloat>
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
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"

namespace flow {

using namespace engine;

CameraFit FitCameraToBox(Vec3 boxMin, Vec3 boxMax, Vec3 position, Vec3 forward, Vec3 up, float aspect, Vec2 padding,
                         float minimumSize) {
  CameraFit fit;
  Vec3 centre = (boxMin + boxMax) * 0.5f;
  Vec3 f = glm::length(forward) > 1e-5f ? glm::normalize(forward) : Vec3(0);
  fit.position = centre - f * glm::dot(centre - position, f) - up;
  Vec3 size = boxMax - boxMin + Vec3(padding, 0);
  if (glm::dot(f, f) >= FLT_MIN) size -= f * glm::dot(size, f);
  if (glm::dot(size, size) <= FLT_MIN || size.y <= 0 || aspect <= 0) return fit;
  float boxAspect = size.x / size.y;
  float orthographic = aspect >= boxAspect ? size.y / 2 : size.y / 2 * (boxAspect / aspect);
  fit.orthographicSize = std::max(orthographic, minimumSize);
  fit.sized = true;
  return fit;
}

namespace {
// Grows the box by every gate's track, a cup's radius round it.
void GrowByQueues(GameObject& gatesHolder, Vec3& low, Vec3& high) {
  constexpr float CupRadius = 0.7f;
  std::vector<board::GridGateEntity*> gates;
  gatesHolder.GetAllInChildren(gates);
  for (board::GridGateEntity* gate : gates) {
    SplineComponent* track = gate->ActiveSpline();
    if (!track || track->Length() <= 0) continue;
    for (int i = 0; i <= 12; ++i) {
      Vec3 at = track->Evaluate(float(i) / 12).position;
      low = glm::min(low, at - Vec3(CupRadius, CupRadius, 0));
      high = glm::max(high, at + Vec3(CupRadius, CupRadius, 0));
    }
  }
}
}  // namespace

void PoseBoardCamera(Camera& camera, float tiltDegrees, float distance) {
  Quat tilt = EulerDegrees(-tiltDegrees, 0, 0);
  camera.transform().SetRotation(tilt);
  camera.transform().SetPosition(-(tilt * Vec3(0, 0, 1)) * distance);
  camera.SetClipPlanes(1, distance * 2);
}

Camera* CameraManager::camera() {
  if (!_ownerCamera)
    if (RenderSystem* render = RenderSystem::Current()) _ownerCamera = render->MainCamera();
  Camera* cam = _ownerCamera.Get();
  if (cam && !cam->gameObject().Get<board::OutlineSettings>() && !board::OutlineSettings::Instance())
    cam->gameObject().Add<board::OutlineSettings>().drawOutlineLayer = true;
  return cam;
}

void CameraManager::UpdateOrthoByLevel() {
  Camera* cam = camera();
  if (!cam) return;
  Vec3 low(0), high(0);
  GameObject* holder = boardBordersHolder.Get();
  GameObject* gatesHolder = boardGatesHolder.Get();
  if (EntitiesManager* entities = GameDirector::GetEntitiesManager())
    if (board::GridEntity* grid = entities->GridEntity()) {
      if (!holder) holder = grid->BordersHolder();
      if (!gatesHolder) gatesHolder = grid->gridGatesHolder.Get();
    }
  if (gatesHolder) GrowByQueues(*gatesHolder, low, high);
  if (holder) {
    std::vector<MeshRenderer*> renderers;
    holder->GetAllInChildren(renderers);
    for (MeshRenderer* renderer : renderers) {
      if (!renderer->IsActiveAndEnabled() || !renderer->GetMesh()) continue;
      Vec3 a, b;
      renderer->WorldBounds(a, b);
      low = glm::min(low, a);
      high = glm::max(high, b);
    }
  }
  // The HUD's bands: the box grows so that, framed whole, the board lies in the band between them.
  float free = std::max(0.2f, 1 - hudTopFraction - hudBottomFraction);
  float height = high.y - low.y + boundingBoxPaddingY;
  float grown = height / free;
  high.y += grown * hudTopFraction;
  low.y -= grown * hudBottomFraction;
  float aspect = 9.0f / 16.0f;
  if (RenderSystem* render = RenderSystem::Current(); render && render->ScreenHeight() > 0)
    aspect = float(render->ScreenWidth()) / float(render->ScreenHeight());
  Transform& pose = cam->transform();
  Quat tilt = EulerDegrees(-tiltDegrees, 0, 0);
  if (glm::abs(glm::dot(pose.Rotation(), tilt)) < 0.99999f) {
    PoseBoardCamera(*cam, tiltDegrees, viewDistance);
  }
  CameraFit fit = FitCameraToBox(low, high, pose.Position(), cam->Forward(), pose.Rotation() * Vec3(0, 1, 0), aspect,
                                 {boundingBoxPaddingX, 0}, minimumOrthographicSize);
  pose.SetPosition(fit.position);
  if (fit.sized) cam->SetOrthographicSize(fit.orthographicSize);
}

Task<> CameraManager::PauseRender() {
  Camera* cam = camera();
  if (!cam) co_return;
  cam->SetClearMode(ClearMode::Nothing);
  cam->SetHoldPicture(true);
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

Task<> CameraManager::RunLoadLevelAsync(bool) { co_return; }

void CameraManager::Shake(float stress) {
  Camera* cam = camera();
  if (!cam) return;
  cam->gameObject().GetOrAdd<CameraShake>().AddTrauma(stress);
}

}  // namespace flow
