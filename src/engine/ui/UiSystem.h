#pragma once
// The UI system: the screen size, the shared atlas with the fonts and sprites drawn from it, the canvases, hit
// tests, pointer event routing and the per-canvas draw lists. Add it after Input: `runtime.AddSystem<Input>()`,
// then `runtime.AddSystem<UiSystem>(&runtime.Get<Input>())`. It routes input in EarlyUpdate (as Input raises it)
// and lays out in LateUpdate. Nothing here needs a GPU; UiRenderer draws the lists.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/text/Atlas.h"
#include "engine/text/FontSet.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Font;
class GameObject;
class Graphic;

// A graphic as the next draw would place it: own space (units, origin at the pivot, y up) to screen pixels, its own
// rectangle in that space, the screen rectangle that masks above it let show (none: no mask) and its faded alpha.
struct DrawnGraphic {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it is drawn with
  Affine2D toScreen;
  Rect rect;
  std::optional<Rect> clip;
  float alpha = 1;  // of its canvas groups; the graphic's colour is apart
};

struct UiHit {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

class UiSystem final : public System {
 public:
  // input may be null (tests then call HandlePointer themselves); it must outlive this system.
  explicit UiSystem(Input* input = nullptr, int atlasPageSize = 2048);
  ~UiSystem() override;

  // The window's drawable size in pixels.
  void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
  Vec2 ScreenSize() const { return _screenSize; }
  // The part of the screen clear of notches and rounded corners, in pixels from the top left: the whole screen
  // unless a smaller one is set (a desktop window has none).
  Rect SafeArea() const { return _safeArea.value_or(Rect{0, 0, _screenSize.x, _screenSize.y}); }
  void SetSafeArea(std::optional<Rect> area) { _safeArea = area; }

  Atlas& atlas() { return _atlas; }
  // Opens a font under key (see Font for the paths); it lives as long as this system. Throws when the file
  // cannot be opened.
  Font& LoadFont(std::string key, const std::string& regularPath, const std::string& boldPath = {});
  // The same from font file bytes (read through the platform's files); bold may be empty.
  Font& AddFont(std::string key, std::vector<uint8_t> regular, std::vector<uint8_t> bold = {});
  Font* FindFont(std::string_view key) const;
  // Packs straight-alpha RGBA pixels into the atlas as a sprite of size units with nine-slice border (left,
  // bottom, right, top units) and keeps it under key.
  Sprite AddSprite(std::string key, int width, int height, const uint8_t* rgba, Vec2 size, Vec4 border = Vec4(0));
  const Sprite* FindSprite(std::string_view key) const;

  // How far a pointer moves, in design units, before a press becomes a drag.
  float dragThreshold = 24;

  // Runs layout for every canvas now.
  void UpdateLayout();
  // Everything under a screen point that takes the pointer, front to back; honours masks, canvas groups that
  // block raycasts, inactive objects and raycast targets.
  void RaycastAll(Vec2 screenPoint, std::vector<UiHit>& out);
  // Whether the point is over UI that takes input (a lone IgnorePointer object does not count).
  bool IsPointerOverUI(Vec2 screenPoint);
  // Routes one pointer event to the components (what Input's event does, called directly by tests).
  void HandlePointer(const PointerInput& input);
  void HandleWheel(Vec2 delta, Vec2 position);

  // Visits every graphic the draw lists would hold now (faded-out ones included), back to front, with its
  // placement; for tools that check what is on screen. Lays nothing out.
  void VisitDrawnGraphics(const std::function<void(const DrawnGraphic&)>& visit);
  // The draw lists of every root canvas, back to front, rebuilt now.
  const std::vector<DrawList>& BuildDrawLists();
  // Whether the lists last built paint every pixel of the screen opaquely (a loading panel's picture is among
  // them): nothing drawn under them shows.
  bool ListsHideScreen() const { return _listsHideScreen; }
  // Tells the lists last built that they were drawn, the still part of the bottom one into a kept picture when
  // stillKept (see DrawList): the next lists are compared with them.
  void ListsDrawn(bool stillKept);
  // Draw commands in the lists last built.
  size_t DrawCommandCount() const;

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void OnPhase(FramePhase phase) override;

 private:
  struct Track {
    int id = 0;
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vec2 position{0}, pressPosition{0};
    float pixelsPerUnit = 1;
    Weak<GameObject> pressed, dragTarget, hovered;
  };
  Track& TrackOf(int id);
  void SortedCanvases(std::vector<Canvas*>& out);
  void FillDrawLists();
  void UpdateHover(Track& track, GameObject* target, PointerEventData& data);
  PointerEventData DataFor(const Track& track) const;

  Input* _input;
  Subscription _pointerSubscription, _wheelSubscription;
  Vec2 _screenSize{1080, 1920};
  std::optional<Rect> _safeArea;
  Atlas _atlas;
  FontSet _fonts{_atlas};
  std::vector<std::pair<std::string, Sprite>> _sprites;
  std::vector<Canvas*> _canvases;  // in order of enabling
  std::vector<Canvas*> _sorted;
  bool _listsHideScreen = false;
  std::vector<DrawList> _drawLists;
  std::vector<UiHit> _hits;
  std::vector<Track> _tracks;
};

}  // namespace engine
