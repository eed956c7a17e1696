#include "engine/ui/UiOverlay.h"

#include <algorithm>

#include "engine/ui/DrawList.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
uint64_t Mix(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * 0x100000001B3ull;
  return hash ^ (hash >> 29);
}
}  // namespace

bool UiOverlay::NeedsRedraw() const {
  uint64_t hash = 0xCBF29CE484222325ull;
  _lists = &_ui.BuildDrawLists();
  _builtFrame = Time().frameCount;
  // By what the lists draw, not how their commands are cut: a still part that starts or ends draws the same.
  for (const DrawList& list : *_lists) hash = Mix(hash, list.Content());
  for (size_t page = 0; page < _ui.atlas().PageCount(); ++page)
    hash = Mix(hash, _ui.atlas().GetPage(TextureId(page)).version);
  _builtSignature = hash;
  return hash != _drawnSignature;
}

bool UiOverlay::HidesScene() const {
  EnsureBuilt();
  return _ui.ListsHideScreen();
}

void UiOverlay::Cover(OverlayCoverage& coverage) const {
  EnsureBuilt();
  for (const DrawList& list : *_lists)
    for (const DrawCommand& command : list.commands)
      for (uint32_t i = command.firstIndex; i + 3 <= command.firstIndex + command.indexCount; i += 3) {
        const UiVertex& a = list.vertices[list.indices[i]];
        const UiVertex& b = list.vertices[list.indices[i + 1]];
        const UiVertex& c = list.vertices[list.indices[i + 2]];
        // A triangle whose corners are all transparent adds nothing to the pixels under it.
        if (((a.color | b.color | c.color) >> 24) == 0) continue;
        coverage.Add(
            std::min({a.position.x, b.position.x, c.position.x}), std::min({a.position.y, b.position.y, c.position.y}),
            std::max({a.position.x, b.position.x, c.position.x}), std::max({a.position.y, b.position.y, c.position.y}));
      }
}

void UiOverlay::Draw(int width, int height, uint32_t& drawCalls) {
  // The lists built for this frame's check are what is drawn; build them only when no check ran this frame.
  EnsureBuilt();
  _renderer.DrawLists(_ui, *_lists, {float(width), float(height)});
  drawCalls += uint32_t(_renderer.LastDrawCalls());
  _drawnSignature = _builtSignature;
  _ui.ListsDrawn(false);
}

uint64_t UiOverlay::StillId() const {
  EnsureBuilt();
  return _lists->empty() ? 0 : _lists->front().StillId();
}

void UiOverlay::DrawStill(int width, int height, uint32_t& drawCalls) {
  EnsureBuilt();
  _renderer.DrawLists(_ui, *_lists, {float(width), float(height)}, UiRenderer::Part::Still);
  drawCalls += uint32_t(_renderer.LastDrawCalls());
}

void UiOverlay::DrawAboveStill(int width, int height, uint32_t& drawCalls) {
  EnsureBuilt();
  _renderer.DrawLists(_ui, *_lists, {float(width), float(height)}, UiRenderer::Part::AboveStill);
  drawCalls += uint32_t(_renderer.LastDrawCalls());
  _drawnSignature = _builtSignature;
  _ui.ListsDrawn(true);
}

}  // namespace engine
