#pragma once
// Draws the developer panel over everything else with the UI's renderer: its font becomes one of the renderer's
// textures, and each of its triangles is cut to its command's clip rectangle. Add it to the render system after
// the UI's overlay; remove it before it dies.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/DrawList.h"

namespace engine {

class DebugPanel;
class UiSystem;
class UiRenderer;
class Texture;

class DebugPanelOverlay final : public RenderOverlay {
 public:
  // All three must outlive the overlay.
  DebugPanelOverlay(DebugPanel& panel, UiSystem& ui, UiRenderer& renderer)
      : _panel(panel), _ui(ui), _renderer(renderer) {}

  bool NeedsRedraw() const override;
  void Draw(int width, int height, uint32_t& drawCalls) override;
  // Nothing while the panel is closed, else the whole screen.
  void Cover(OverlayCoverage& coverage) const override;

 private:
  DebugPanel& _panel;
  UiSystem& _ui;
  UiRenderer& _renderer;
  std::shared_ptr<Texture> _font;
  uint32_t _fontTexture = 0;
  uint64_t _fontVersion = 0;
  uint64_t _drawnVersion = 0;
  std::vector<DrawList> _lists;
};

}  // namespace engine
