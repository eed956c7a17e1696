#pragma once
// The boxes' templates: one per shape, keyed by the shape's name ("One", "Two", ... "U"), the tutorial box
// ("Three_Tut"), the joined group ("BlocksJoinedGroup") and the eight clamp halves between joined boxes.
//
// A box is one rounded tray over all its cells with a bevelled wall and one round well per cell; a multi-colour box
// shows its two segments as two halves of the tray; an outer layer is a second, taller shell over it; a limited
// box has a shutter over each well; a box that can never move is riveted stone; a one-axis box carries arrows.
// Held, it lifts, tilts and is outlined in white.
#include <array>
#include <span>
#include <string_view>

#include "board/box/BlockLook.h"
#include "board/render/OutlineSettings.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace content {

// The camera layer whose objects the outline pass draws around; a held box's look moves onto it.
inline constexpr int OutlinedLayer = board::OutlineSettings::OutlineLayer;

// Registers every box template in world. The meshes are made once per runtime, when the first box is built.
void RegisterBoxTemplates(engine::World& world);

// The emblem atlas of the colours (the one the cups' lids use); until it is given the wells stay plain. Boxes
// built before the call show it from their next colouring.
void SetBoxEmblemAtlas(std::shared_ptr<engine::Texture> atlas);

// The colour of a level colour id: the loaded colour table's, else the built-in palette's.
engine::Color BoxColor(int colorId);

// The look of a box: renderers of its tray, its two segment halves, wells, ice and arrows, driven by the box.
class BoxLook final : public board::BlockLook {
 public:
  std::vector<engine::MeshRenderer*> body;                     // the whole tray
  std::array<std::vector<engine::MeshRenderer*>, 2> segments;  // the two halves of a multi-colour tray
  std::vector<engine::MeshRenderer*> wells;
  std::vector<engine::MeshRenderer*> segmentWells[2];
  std::vector<engine::MeshRenderer*> emblems;  // one per well
  std::vector<engine::MeshRenderer*> segmentEmblems[2];
  engine::GameObject* ice = nullptr;
  engine::GameObject* highlight = nullptr;
  engine::GameObject* star = nullptr;

  void SetColor(int colorId) override;
  void SetSegmentColor(int segment, int colorId) override;
  void SetOutline(bool on) override;
  void SetWarn(bool warn, bool isSegment) override;
  void SetIce(bool on) override;
  void SetStar(bool on) override;
  void SetHighlight(bool on) override;
  void SetFlyOut(bool on) override;
  engine::Task<> OnBoxClear(engine::CancellationToken token) override;

  // The cleared box's burst: pooled under this key, played this long after the clear starts.
  static constexpr std::string_view ClearBurstKey = "vfx_clear";
  static constexpr float ClearBurstDelay = 0.75f;  // seconds

  bool IsOutlined() const { return _outlined; }
  bool IsWarned() const { return _warn; }
  bool ShowsSegments() const { return _showsSegments; }

 private:
  void ShowSegments(bool segmented);
  bool _outlined = false;
  bool _showsSegments = false;
  bool _warn = false;
  std::array<int, 3> _colorIds{0, 0, 0};  // the two segments', then the whole tray's
};

}  // namespace content
