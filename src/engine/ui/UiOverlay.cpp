#include "engine/ui/UiOverlay.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/DrawList.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// A quick 64-bit mix over whole words: a signature, not a checksum that must resist anything.
uint64_t Mix(uint64_t hash, const void* data, size_t bytes) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash = (hash ^ word) * 0x100000001B3ull;
    hash ^= hash >> 29;
  }
  for (; bytes > 0; --bytes, ++p) hash = (hash ^ *p) * 0x100000001B3ull;
  return hash;
}
}  // namespace

bool UiOverlay::NeedsRedraw() const {
  uint64_t hash = 0xCBF29CE484222325ull;
  _lists = &_ui.BuildDrawLists();
  _builtFrame = Time().frameCount;
  for (const DrawList& list : *_lists) {
    hash = Mix(hash, list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
    hash = Mix(hash, list.commands.data(), list.commands.size() * sizeof(DrawCommand));
  }
  for (size_t page = 0; page < _ui.atlas().PageCount(); ++page) {
    uint64_t version = _ui.atlas().GetPage(TextureId(page)).version;
    hash = Mix(hash, &version, sizeof version);
  }
  _builtSignature = hash;
  return hash != _drawnSignature;
}

void UiOverlay::Cover(OverlayCoverage& coverage) const {
  if (!_lists || _builtFrame != Time().frameCount) NeedsRedraw();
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
  if (!_lists || _builtFrame != Time().frameCount) NeedsRedraw();
  _renderer.DrawLists(_ui, *_lists, {float(width), float(height)});
  drawCalls += uint32_t(_renderer.LastDrawCalls());
  _drawnSignature = _builtSignature;
}

}  // namespace engine
