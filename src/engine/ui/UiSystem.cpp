#include "engine/ui/UiSystem.h"

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"

namespace engine {

UiSystem::UiSystem(Input* input, int atlasPageSize) : _input(input), _atlas(atlasPageSize) {
  _hits.reserve(32);
  _tracks.reserve(10);
  if (_input) {
    _pointerSubscription = _input->pointer.Subscribe([this](const PointerInput& p) { HandlePointer(p); });
    _wheelSubscription = _input->wheel.Subscribe([this](Vec2 delta, Vec2 position) { HandleWheel(delta, position); });
    _input->SetOverUIProbe([this](Vec2 p) { return IsPointerOverUI(p); });
  }
}

UiSystem::~UiSystem() {
  if (_input) _input->SetOverUIProbe(nullptr);
}

Font& UiSystem::LoadFont(std::string key, const std::string& regularPath, const std::string& boldPath) {
  return _fonts.Load(std::move(key), regularPath, boldPath);
}

Font& UiSystem::AddFont(std::string key, std::vector<uint8_t> regular, std::vector<uint8_t> bold) {
  return _fonts.Add(std::move(key), std::move(regular), std::move(bold));
}

Font* UiSystem::FindFont(std::string_view key) const { return _fonts.Find(key); }

Sprite UiSystem::AddSprite(std::string key, int width, int height, const uint8_t* rgba, Vec2 size, Vec4 border) {
  AtlasRegion region = _atlas.Add(width, height, rgba, width * 4);
  Sprite sprite{region.page, region.uv, size, border};
  sprite.opaque = width > 0 && height > 0;
  for (size_t i = 3; sprite.opaque && i < size_t(width) * size_t(height) * 4; i += 4) sprite.opaque = rgba[i] == 255;
  _sprites.emplace_back(std::move(key), sprite);
  return sprite;
}

const Sprite* UiSystem::FindSprite(std::string_view key) const {
  for (auto it = _sprites.rbegin(); it != _sprites.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

// Back to front: by sort order, then in the order the canvases were enabled.
void UiSystem::SortedCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : _canvases)
    if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
  // Insertion sort: stable, allocation-free, and there are few canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->sortOrder > out[j]->sortOrder; --j) std::swap(out[j - 1], out[j]);
}

void UiSystem::OnPhase(FramePhase phase) {
  if (phase == FramePhase::LateUpdate) UpdateLayout();
}

void UiSystem::UpdateLayout() {
  SortedCanvases(_sorted);
  for (Canvas* c : _sorted) LayoutTree(c->gameObject(), c->Scale());
}

namespace {

struct WalkState {
  Affine2D toScreen;
  Rect rect;  // of the object being visited, in its own space; its parent's while descending
  bool hasParentRect = false;
  const Rect* clip = nullptr;
  float alpha = 1;
  bool blocksRaycasts = true;
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Visits the graphics under object in drawing order. visit(graphic, state) for each active, enabled graphic.
template <class Visit>
void Walk(GameObject& object, bool isRoot, WalkState state, Visit& visit) {
  if (!object.ActiveInHierarchy()) return;
  if (!isRoot)
    if (Canvas* nested = object.Get<Canvas>(); nested && nested->Enabled() && nested->overrideSorting) return;
  RectTransform* rect = object.Get<RectTransform>();
  if (!rect) return;
  if (CanvasGroup* group = object.Get<CanvasGroup>(); group && group->Enabled()) {
    state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
    state.blocksRaycasts =
        group->ignoreParentGroups ? group->blocksRaycasts : state.blocksRaycasts && group->blocksRaycasts;
  }
  const Rect* parentRect = state.hasParentRect ? &state.rect : nullptr;
  Rect own = rect->LocalRectIn(parentRect);
  state.toScreen = state.toScreen * rect->ToParentIn(parentRect);
  state.rect = own;
  state.hasParentRect = true;
  for (const auto& component : object.Components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get());
        graphic && graphic->Enabled() && !graphic->IsDestroying())
      visit(*graphic, state);
  Rect clip;
  if (RectMask* mask = object.Get<RectMask>(); mask && mask->Enabled()) {
    const Rect& r = own;
    Vec2 corners[4] = {state.toScreen.Apply(r.Min()), state.toScreen.Apply(r.Max()),
                       state.toScreen.Apply({r.x, r.y + r.height}), state.toScreen.Apply({r.x + r.width, r.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    clip = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    if (state.clip) clip = Intersect(clip, *state.clip);
    state.clip = &clip;
  }
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (GameObject* child = object.Child(i)) Walk(*child, false, state, visit);
}

// The starting state of a root canvas: its screen map, and for a nested canvas that sorts on its own, what it
// inherits from above (clipping by masks above it is not carried over).
WalkState RootState(Canvas& canvas) {
  WalkState state;
  state.toScreen = canvas.ToScreen();
  if (RectTransform* parent = canvas.gameObject().Get<RectTransform>()->ParentRect()) {
    state.toScreen = state.toScreen * parent->ToCanvas();
    state.rect = parent->LocalRect();
    state.hasParentRect = true;
    GroupState groups = EffectiveGroupState(parent->gameObject());
    state.alpha = groups.alpha;
    state.blocksRaycasts = groups.blocksRaycasts;
  }
  return state;
}

// Whether the graphic, placed so, paints every pixel of the screen with no transparency, hiding all drawn before
// it. Only a plain picture that fills the screen straight counts, and only when it has at least as many pixels as
// it covers, so that no sample at its edges reaches past it into the atlas.
bool HidesScreen(const Graphic& graphic, const WalkState& state, const Atlas& atlas, Vec2 screen) {
  const auto* image = dynamic_cast<const Image*>(&graphic);
  if (!image || !image->sprite.opaque) return false;
  // A sliced picture with no borders is drawn whole, as a simple one that keeps no aspect.
  bool whole = image->type == ImageType::Simple ? !image->preserveAspect
                                                : image->type == ImageType::Sliced && image->sprite.border == Vec4(0) &&
                                                      image->fillCenter && image->fillAmount >= 1;
  if (!whole) return false;
  if (state.alpha < 1 || image->color.a < 1 || state.clip) return false;
  const Affine2D& map = state.toScreen;
  if (map.x.y != 0 || map.y.x != 0) return false;
  Vec2 a = map.Apply(state.rect.Min()), b = map.Apply(state.rect.Max());
  Vec2 low = glm::min(a, b), high = glm::max(a, b);
  if (low.x > 0 || low.y > 0 || high.x < screen.x || high.y < screen.y) return false;
  const Atlas::Page& page = atlas.GetPage(image->sprite.texture);
  return image->sprite.uv.width * float(page.width) >= high.x - low.x - 0.5f &&
         image->sprite.uv.height * float(page.height) >= high.y - low.y - 0.5f;
}

}  // namespace

void UiSystem::RaycastAll(Vec2 point, std::vector<UiHit>& out) {
  out.clear();
  SortedCanvases(_sorted);
  for (size_t k = _sorted.size(); k-- > 0;) {
    Canvas* canvas = _sorted[k];
    size_t first = out.size();
    auto visit = [&](Graphic& graphic, const WalkState& state) {
      if (!graphic.raycastTarget || !state.blocksRaycasts) return;
      if (state.clip && !state.clip->Contains(point)) return;
      Vec2 local;
      if (!state.toScreen.InverseApply(point, local)) return;
      if (state.rect.Contains(local)) out.push_back({&graphic.gameObject(), &graphic, canvas});
    };
    Walk(canvas->gameObject(), true, RootState(*canvas), visit);
    std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
  }
}

bool UiSystem::IsPointerOverUI(Vec2 point) {
  RaycastAll(point, _hits);
  if (_hits.empty()) return false;
  return !(_hits.size() == 1 && _hits[0].object->Get<IgnorePointer>());
}

const std::vector<DrawList>& UiSystem::BuildDrawLists() {
  // Letters new to this frame are rasterised together once the lists know them all, and the lists are built again
  // with them in.
  _fonts.ForEach([](Font& font) { font.DeferGlyphs(); });
  try {
    FillDrawLists();
  } catch (...) {
    _fonts.ForEach([](Font& font) { font.RasterisePending(); });
    throw;
  }
  bool rasterised = false;
  _fonts.ForEach([&](Font& font) { rasterised = font.RasterisePending() || rasterised; });
  if (rasterised) FillDrawLists();
  return _drawLists;
}

void UiSystem::FillDrawLists() {
  SortedCanvases(_sorted);
  if (_drawLists.size() < _sorted.size()) _drawLists.resize(_sorted.size());
  while (_drawLists.size() > _sorted.size()) _drawLists.pop_back();
  // A screen-filling opaque picture (a loading panel) hides every list under it and what its own list drew before
  // it: those are left empty, which draws the same pixels.
  size_t hiddenLists = 0;
  _listsHideScreen = false;
  for (size_t k = 0; k < _sorted.size(); ++k) {
    Canvas& canvas = *_sorted[k];
    DrawList& list = _drawLists[k];
    list.Clear();
    list.sortOrder = canvas.sortOrder;
    GraphicContext context{canvas.Scale(), _atlas.White(), nullptr};
    auto visit = [&](Graphic& graphic, const WalkState& state) {
      if (state.alpha <= 0) return;
      if (HidesScreen(graphic, state, _atlas, _screenSize)) {
        list.Clear();
        hiddenLists = k;
        _listsHideScreen = true;
      }
      list.SetPlacement(state.toScreen, state.clip, state.alpha);
      context.rect = &state.rect;
      graphic.Populate(list, context);
    };
    Walk(canvas.gameObject(), true, RootState(canvas), visit);
    // Only the bottom list's still part lies under everything else drawn. A picture of it is worth its copy when it
    // holds a quarter of a screen's pixels.
    list.MergeCommands(k == 0 ? _screenSize.x * _screenSize.y / 4 : std::numeric_limits<float>::infinity());
  }
  for (size_t k = 0; k < hiddenLists; ++k) _drawLists[k].Clear();
}

void UiSystem::ListsDrawn(bool stillKept) {
  for (size_t k = 0; k < _drawLists.size(); ++k) _drawLists[k].Drawn(stillKept && k == 0);
}

void UiSystem::VisitDrawnGraphics(const std::function<void(const DrawnGraphic&)>& visit) {
  SortedCanvases(_sorted);
  std::vector<Canvas*> canvases = _sorted;  // a visitor may ask this system again
  for (Canvas* canvas : canvases) {
    auto each = [&](Graphic& graphic, const WalkState& state) {
      DrawnGraphic drawn{&graphic, canvas, state.toScreen, state.rect, std::nullopt, state.alpha};
      if (state.clip) drawn.clip = *state.clip;
      visit(drawn);
    };
    Walk(canvas->gameObject(), true, RootState(*canvas), each);
  }
}

size_t UiSystem::DrawCommandCount() const {
  size_t n = 0;
  for (const DrawList& list : _drawLists) n += list.commands.size();
  return n;
}

// ---- Pointer routing ----

namespace {

// Calls call(handler) on every enabled H component of object. Returns whether there was one. The components are
// looked up again before each call, since a handler may remove or add components.
template <class H, class F>
bool Execute(GameObject* object, F&& call) {
  if (!object) return false;
  constexpr size_t most = 8;
  Weak<Component> found[most];
  size_t count = 0;
  for (const auto& component : object->Components())
    if (dynamic_cast<H*>(component.get()) && component->IsActiveAndEnabled() && count < most)
      found[count++] = Weak<Component>(component.get());
  for (size_t i = 0; i < count; ++i)
    if (Component* c = found[i].Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  return count > 0;
}

template <class H>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->Parent())
    for (const auto& component : o->Components())
      if (dynamic_cast<H*>(component.get()) && component->IsActiveAndEnabled()) return o;
  return nullptr;
}

template <class H, class F>
GameObject* SendUp(GameObject* start, F&& call) {
  GameObject* target = FindHandler<H>(start);
  Execute<H>(target, call);
  return target;
}

bool Contains(GameObject* ancestor, GameObject* object) {
  return object && ancestor && (object == ancestor || object->IsChildOf(*ancestor));
}

}  // namespace

UiSystem::Track& UiSystem::TrackOf(int id) {
  for (Track& t : _tracks)
    if (t.id == id) return t;
  Track& t = _tracks.emplace_back();
  t.id = id;
  return t;
}

PointerEventData UiSystem::DataFor(const Track& track) const {
  PointerEventData data;
  data.pointerId = track.id;
  data.position = track.position;
  data.pressPosition = track.pressPosition;
  data.pressed = track.pressed.Get();
  data.dragging = track.dragging;
  data.pixelsPerUnit = track.pixelsPerUnit;
  return data;
}

// Exit goes to the old object and its ancestors that do not hold the new one, enter to the new object and its
// ancestors that did not hold the old one.
void UiSystem::UpdateHover(Track& track, GameObject* target, PointerEventData& data) {
  GameObject* old = track.hovered.Get();
  if (old == target) return;
  track.hovered = target;
  for (GameObject* o = old; o; o = o->Parent())
    if (!Contains(o, target)) Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
  for (GameObject* o = target; o; o = o->Parent())
    if (!Contains(o, old)) Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void UiSystem::HandlePointer(const PointerInput& input) {
  Track& track = TrackOf(input.id);
  Vec2 delta = input.position - track.position;
  track.position = input.position;
  RaycastAll(input.position, _hits);
  GameObject* target = _hits.empty() ? nullptr : _hits[0].object;
  PointerEventData data = DataFor(track);
  data.delta = delta;
  UpdateHover(track, target, data);

  switch (input.phase) {
    case PointerPhase::Down: {
      track.down = true;
      track.dragging = false;
      track.eligibleForClick = true;
      track.pressPosition = input.position;
      track.pixelsPerUnit = _hits.empty() ? 1 : _hits[0].canvas->Scale();
      data = DataFor(track);
      GameObject* pressed = SendUp<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
      if (!pressed) pressed = FindHandler<PointerClickHandler>(target);
      track.pressed = pressed;
      track.dragTarget = FindHandler<DragHandler>(target);
      break;
    }
    case PointerPhase::Move: {
      if (!track.down) break;
      GameObject* dragTarget = track.dragTarget.Get();
      float threshold = dragThreshold * track.pixelsPerUnit;
      if (!track.dragging && dragTarget && glm::length(input.position - track.pressPosition) >= threshold) {
        track.dragging = true;
        // Dragging something other than what was pressed ends the press without a click.
        if (GameObject* pressed = track.pressed.Get(); pressed && pressed != dragTarget) {
          Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
          track.pressed.Reset();
          track.eligibleForClick = false;
        }
        data = DataFor(track);
        data.delta = delta;
        Execute<BeginDragHandler>(dragTarget, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
      }
      if (track.dragging) Execute<DragHandler>(track.dragTarget.Get(), [&](DragHandler& h) { h.OnDrag(data); });
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      if (!track.down) break;
      GameObject* pressed = track.pressed.Get();
      Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      if (input.phase == PointerPhase::Up && track.eligibleForClick && pressed &&
          FindHandler<PointerClickHandler>(target) == pressed)
        Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
      if (track.dragging)
        Execute<EndDragHandler>(track.dragTarget.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
      track.down = track.dragging = track.eligibleForClick = false;
      track.pressed.Reset();
      track.dragTarget.Reset();
      // A finger that lifts leaves; the mouse stays where it is.
      if (input.id != 0) UpdateHover(track, nullptr, data);
      break;
    }
  }
}

void UiSystem::HandleWheel(Vec2 delta, Vec2 position) {
  RaycastAll(position, _hits);
  if (_hits.empty()) return;
  PointerEventData data;
  data.position = position;
  data.pixelsPerUnit = _hits[0].canvas->Scale();
  SendUp<ScrollHandler>(_hits[0].object, [&](ScrollHandler& h) { h.OnScroll(data, delta); });
}

}  // namespace engine
