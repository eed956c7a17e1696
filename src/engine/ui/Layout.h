#pragma once
// Automatic layout. A layout group places its active children (those with a rectangle and not ignoring layout)
// in a row, a column or a grid; a content size fitter sizes its own rectangle to what its content wants. The UI
// system runs layout once a frame in LateUpdate (and before it draws or hit-tests, when asked).
//
// A child's preferred size comes from its LayoutElement, else from a layout group on it, else from its graphic
// (the text's size, the sprite's size), else from its current size.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

// Overrides what layout sees of one child. Negative: not set.
class LayoutElement final : public Component {
 public:
  Vec2 minSize{-1};
  Vec2 preferredSize{-1};
  Vec2 flexibleSize{-1};  // shares of the space left over
  bool ignoreLayout = false;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Where a block of children sits in the free space: (0, 1) the top left, (0.5, 0.5) the centre, (1, 0) the
// bottom right.
using Alignment = Vec2;

class LayoutGroup : public Component {
 public:
  Padding padding;
  Alignment childAlignment{0, 1};
  bool reverseArrangement = false;
  // Computes the preferred size of the group from its children (units).
  virtual Vec2 PreferredSize(float pixelsPerUnit) = 0;
  // Places the children inside the current rectangle.
  virtual void Arrange(float pixelsPerUnit) = 0;
};

// A row (horizontal) or a column.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Set the children's size along each axis (else they keep theirs), and stretch them to fill the space.
  bool controlChildWidth = true, controlChildHeight = true;
  bool expandChildWidth = false, expandChildHeight = false;

  Vec2 PreferredSize(float pixelsPerUnit) override;
  void Arrange(float pixelsPerUnit) override;

 protected:
  explicit LinearLayoutGroup(int axis) : _axis(axis) {}

 private:
  int _axis;  // 0: along x, 1: along y
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup final : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0};
  // 0: as many columns as fit the width.
  int fixedColumns = 0;

  int Columns() const;
  Vec2 PreferredSize(float pixelsPerUnit) override;
  void Arrange(float pixelsPerUnit) override;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

// Lays out the tree under root: fitters and groups, parents before children. pixelsPerUnit is the canvas scale
// (text measures at real pixels).
void LayoutTree(GameObject& root, float pixelsPerUnit);
// What layout would give the object: its minimum and preferred sizes, in units.
Vec2 PreferredSizeOf(GameObject& object, float pixelsPerUnit);
Vec2 MinSizeOf(GameObject& object, float pixelsPerUnit);

}  // namespace engine
