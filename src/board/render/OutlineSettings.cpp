/*
 * One component per runtime turns a list of box setters into an outline mask. AddOutline and
 * RemoveOutline only edit the list and the boxes' layers; LateUpdate decides each frame whether
 * the hidden camera runs, and Draw matches that camera to the board camera, sizes the mask and
 * switches the renderer's outline pass. OnCreate must claim the instance first, since Start,
 * LateUpdate and OnDestroy return at once without that claim.
 */
#include "board/render/OutlineSettings.h"

#include <algorithm>

#include "board/render/ColorSetters.h"
#include "core/CoreState.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace board {

using namespace engine;

namespace {
struct OutlineSlot {
  Weak<OutlineSettings> instance;
};
}  // namespace

OutlineSettings* OutlineSettings::Instance() { return core::Of<OutlineSlot>().instance.Get(); }

void OutlineSettings::OnCreate() {
  if (Instance() && Instance() != this) {
    LogError("a second outline settings component was made; it removes itself");
    // This component never sets _isInstance, so its own OnDestroy leaves the first one's slot and
    // outline pass alone.
    engine::Destroy(*this);
    return;
  }
  core::Of<OutlineSlot>().instance = *this;
  _isInstance = true;
}

void OutlineSettings::Start() {
  if (!_isInstance) return;
  _sourceCamera = gameObject().Get<Camera>();
  GameObject& child = GameObject::Create("OutlineCamera", &gameObject());
  child.transform().SetLocalPosition({0, 0, 0});
  Camera& camera = child.Add<Camera>();
  camera.SetDepth(-1);
  camera.SetDrawSilhouettes(true);
  camera.SetBackgroundColor(Color::Clear());
  camera.SetCullingMask(1u << OutlineLayer);
  // Starts disabled to agree with _drawing, because Draw touches the enabled state only when that
  // flag changes.
  camera.SetEnabled(false);
  _outlineCamera = camera;
}

void OutlineSettings::AddOutline(SetBoxColor& outline) {
  for (const Entry& entry : _outlines)
    if (entry.setter == &outline) return;
  // The layer is noted before the move below; RemoveOutline needs it to put the box back.
  Entry entry{.setter = outline, .layer = outline.gameObject().Layer()};
  // A box the board camera does not draw stays unlisted in the mask.
  if (_sourceCamera && _sourceCamera->Sees(entry.layer)) {
    outline.gameObject().SetLayer(OutlineLayer, true);
    entry.moved = true;
  }
  // A box that was not moved is listed and counted too, but its entry does not keep the mask
  // drawing.
  _outlines.push_back(entry);
}

void OutlineSettings::RemoveOutline(SetBoxColor& outline) {
  auto found = std::find_if(_outlines.begin(), _outlines.end(), [&](const Entry& e) { return e.setter == &outline; });
  if (found == _outlines.end()) return;
  if (found->moved) outline.gameObject().SetLayer(found->layer, true);
  _outlines.erase(found);
}

void OutlineSettings::LateUpdate() {
  if (!_isInstance) return;
  std::erase_if(_outlines, [](const Entry& e) { return !e.setter.IsAlive(); });
  bool anyMoved =
      drawOutlineLayer || std::any_of(_outlines.begin(), _outlines.end(), [](const Entry& e) { return e.moved; });
  // While the scene is set up under a cover, the mask and its passes are made and run once, so that the first box
  // picked up costs no more than any other.
  RenderSystem* render = RenderSystem::Current();
  // True in one frame at most, as _warmed latches it. That frame also sets _renderTheNextFrame, so
  // one more drawn frame follows it.
  bool warm = !_warmed && render && render->PreparesScene();
  _warmed = _warmed || warm;
  if (anyMoved || warm) {
    _renderTheNextFrame = true;
    Draw(true);
  } else if (_renderTheNextFrame) {
    // If the last box is released before LateUpdate of frame 10, frame 10 draws the empty mask and
    // frame 11 switches the camera off.
    _renderTheNextFrame = false;
    Draw(true);  // one frame more, with nothing in the mask, so that the last ring goes
  } else {
    Draw(false);
  }
}

void OutlineSettings::Draw(bool draw) {
  RenderSystem* render = RenderSystem::Current();
  Camera* camera = _outlineCamera.Get();
  if (!camera) return;
  if (draw) {
    ++_framesDrawn;
    if (Camera* source = _sourceCamera.Get()) {
      camera->SetOrthographicSize(source->OrthographicSize());
      camera->SetClipPlanes(source->Near(), source->Far());
      camera->SetShakeOffset(source->ShakeOffset());
    }
    if (render) {
      int width = render->ScreenWidth(), height = render->ScreenHeight();
      if (!_renderTexture)
        _renderTexture = std::make_unique<RenderTarget>(width, height);
      else if (_renderTexture->Width() != width || _renderTexture->Height() != height)
        _renderTexture->Resize(width, height);
      camera->SetTarget(_renderTexture.get());
    }
  }
  // Size, shake and target above follow every drawn frame; what comes below runs only on a change.
  // The colour and thickness are therefore read when drawing starts, and the mask pointer handed
  // over stays good because a new screen size resizes the same object.
  if (draw == _drawing) return;
  _drawing = draw;
  camera->SetEnabled(draw);
  if (render)
    render->SetOutline(
        draw ? OutlinePass{.mask = _renderTexture.get(), .color = colorOutline, .thickness = outlineThickness}
             : OutlinePass{});
}

void OutlineSettings::OnDestroy() {
  if (!_isInstance) return;
  // The renderer and the camera were given plain pointers to the mask, so both must let go of it
  // before it is freed.
  if (RenderSystem* render = RenderSystem::Current()) render->SetOutline({});
  if (Camera* camera = _outlineCamera.Get()) camera->SetTarget(nullptr);
  _renderTexture.reset();
  core::Of<OutlineSlot>().instance.Reset();
}

}  // namespace board
