#pragma once
// Draws the UI's canvases over the cameras' picture, and asks for a new frame only when the UI's picture changed. Its
// bottom layers that stay as they were drawn are offered to the renderer to keep.
#include <cstdint>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace engine {

class UiSystem;
class UiRenderer;
class DrawList;

class UiOverlay final : public RenderOverlay {
 public:
  // Both must outlive the overlay; remove it from the render system before destroying it.
  UiOverlay(UiSystem& ui, UiRenderer& renderer) : _ui(ui), _renderer(renderer) {}

  // Builds this frame's draw lists and compares them with those last drawn.
  bool NeedsRedraw() const override;
  void Draw(int width, int height, uint32_t& drawCalls) override;
  // The bounds of each polygon in the lists built for this frame.
  void Cover(OverlayCoverage& coverage) const override;
  // The still part of the bottom canvas's list (DrawList).
  uint64_t StillId() const override;
  void DrawStill(int width, int height, uint32_t& drawCalls) override;
  void DrawAboveStill(int width, int height, uint32_t& drawCalls) override;
  // Whether the lists built for this frame hold a screen-filling opaque picture.
  bool HidesScene() const override;

 private:
  UiSystem& _ui;
  UiRenderer& _renderer;
  void EnsureBuilt() const {
    if (!_lists || _builtFrame != Time().frameCount) NeedsRedraw();
  }
  mutable const std::vector<DrawList>* _lists = nullptr;
  mutable uint64_t _builtFrame = 0;
  mutable uint64_t _builtSignature = 0;
  mutable uint64_t _drawnSignature = 1;
};

}  // namespace engine
