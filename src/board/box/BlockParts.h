#pragma once
// The small parts of a box template: the marker on each covered cell, the cup slots that move with the lid, the
// colour segments and the connectors between joined boxes.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace board {

// On every cell of a box template; the box's grid cells are found from these markers' world positions.
class BlockEntitySlot final : public engine::Component {
 public:
  engine::Vec3 Position() const { return transform().Position(); }
};

// On every cup slot of a box template; slots sit higher under an open lid than under a closed one.
class DummySlot final : public engine::Component {};

// One colour segment of a multi-colour box: its colour, its own cup slots and the next free one.
struct BlockSegment {
  int color = 0;
  std::vector<engine::Weak<engine::GameObject>> slots;  // set by the template, in fill order
  int currentIndex = 0;

  void Reset() { color = currentIndex = 0; }
  void Init(int newColor) {
    color = newColor;
    currentIndex = 0;
  }
  bool IsFull() const { return currentIndex >= int(slots.size()); }
};

// The component of a connector template (a clamp between two joined boxes).
class BlockJoinedVisualObject final : public engine::Component {
 public:
  // Every connector shows the same clamp colour, whatever the boxes' colours; content draws it so.
  void Refresh() {}
};

}  // namespace board
