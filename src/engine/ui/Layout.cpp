#include "engine/ui/Layout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool TakesPart(GameObject& child) {
  if (!child.ActiveInHierarchy() || !child.Get<RectTransform>()) return false;
  LayoutElement* e = child.Get<LayoutElement>();
  return !(e && e->Enabled() && e->ignoreLayout);
}

template <class F>
void ForEachLayoutChild(GameObject& parent, bool reverse, F&& visit) {
  size_t n = parent.ChildCount();
  for (size_t k = 0; k < n; ++k) {
    GameObject* child = parent.Child(reverse ? n - 1 - k : k);
    if (child && TakesPart(*child)) visit(*child, *child->Get<RectTransform>());
  }
}

LayoutGroup* GroupOf(GameObject& o) {
  LayoutGroup* g = o.Get<LayoutGroup>();
  return g && g->Enabled() ? g : nullptr;
}

// Places a child at (x, y) from the parent's top left (y down) with the given size.
void PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) {
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  child.anchoredPosition = {topLeft.x + child.pivot.x * size.x, -(topLeft.y + (1 - child.pivot.y) * size.y)};
}

// The fraction of free space that goes before the block along axis (y counts down from the top).
float AlignFactor(Alignment a, int axis) { return axis == 0 ? a.x : 1 - a.y; }

float PaddingBefore(const Padding& p, int axis) { return axis == 0 ? p.left : p.top; }
float PaddingTotal(const Padding& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }

}  // namespace

Vec2 PreferredSizeOf(GameObject& object, float ppu) {
  auto* rect = object.Get<RectTransform>();
  Vec2 current = rect ? rect->Size() : Vec2(0);
  Vec2 size = current;
  if (LayoutGroup* group = GroupOf(object)) {
    size = group->PreferredSize(ppu);
  } else if (Graphic* graphic = object.Get<Graphic>(); graphic && graphic->Enabled()) {
    Vec2 wanted = graphic->PreferredSize(ppu);
    size = {wanted.x > 0 ? wanted.x : current.x, wanted.y > 0 ? wanted.y : current.y};
  }
  if (LayoutElement* e = object.Get<LayoutElement>(); e && e->Enabled()) {
    if (e->preferredSize.x >= 0) size.x = e->preferredSize.x;
    if (e->preferredSize.y >= 0) size.y = e->preferredSize.y;
  }
  return size;
}

Vec2 MinSizeOf(GameObject& object, float) {
  Vec2 size{0};
  if (LayoutElement* e = object.Get<LayoutElement>(); e && e->Enabled()) size = glm::max(e->minSize, Vec2(0));
  return size;
}

Vec2 LinearLayoutGroup::PreferredSize(float ppu) {
  const int a = _axis, c = 1 - _axis;
  float main = 0, cross = 0;
  int count = 0;
  ForEachLayoutChild(gameObject(), false, [&](GameObject& child, RectTransform& rect) {
    Vec2 pref = PreferredSizeOf(child, ppu);
    Vec2 size = {(a == 0 ? controlChildWidth : controlChildHeight) ? pref[a] : rect.Size()[a], 0};
    main += size.x;
    cross = std::max(cross, (c == 0 ? controlChildWidth : controlChildHeight) ? pref[c] : rect.Size()[c]);
    ++count;
  });
  if (count > 1) main += spacing * float(count - 1);
  Vec2 out;
  out[a] = main + PaddingTotal(padding, a);
  out[c] = cross + PaddingTotal(padding, c);
  return out;
}

void LinearLayoutGroup::Arrange(float ppu) {
  const int a = _axis, c = 1 - _axis;
  RectTransform& self = gameObject().GetOrAdd<RectTransform>();
  Vec2 inner = self.Size() - Vec2(PaddingTotal(padding, 0), PaddingTotal(padding, 1));
  const bool controlMain = a == 0 ? controlChildWidth : controlChildHeight;
  const bool controlCross = c == 0 ? controlChildWidth : controlChildHeight;
  const bool expandMain = a == 0 ? expandChildWidth : expandChildHeight;
  const bool expandCross = c == 0 ? expandChildWidth : expandChildHeight;

  // First the total along the main axis, to share out or align the space left.
  float total = 0, flexible = 0;
  int count = 0;
  ForEachLayoutChild(gameObject(), false, [&](GameObject& child, RectTransform& rect) {
    total += controlMain ? PreferredSizeOf(child, ppu)[a] : rect.Size()[a];
    LayoutElement* e = child.Get<LayoutElement>();
    flexible += e && e->Enabled() && e->flexibleSize[a] > 0 ? e->flexibleSize[a] : (expandMain ? 1.0f : 0.0f);
    ++count;
  });
  if (count == 0) return;
  total += spacing * float(count - 1);
  float left = inner[a] - total;
  bool share = controlMain && left > 0 && flexible > 0;
  float cursor = PaddingBefore(padding, a) + (share ? 0 : std::max(left, 0.0f) * AlignFactor(childAlignment, a));

  ForEachLayoutChild(gameObject(), reverseArrangement, [&](GameObject& child, RectTransform& rect) {
    Vec2 pref = PreferredSizeOf(child, ppu);
    Vec2 size;
    size[a] = controlMain ? pref[a] : rect.Size()[a];
    if (share) {
      LayoutElement* e = child.Get<LayoutElement>();
      float weight = e && e->Enabled() && e->flexibleSize[a] > 0 ? e->flexibleSize[a] : (expandMain ? 1.0f : 0.0f);
      size[a] += left * weight / flexible;
    }
    size[c] = controlCross ? (expandCross ? inner[c] : pref[c]) : rect.Size()[c];
    Vec2 topLeft;
    topLeft[a] = cursor;
    topLeft[c] = PaddingBefore(padding, c) + (inner[c] - size[c]) * AlignFactor(childAlignment, c);
    PlaceChild(rect, topLeft, size);
    cursor += size[a] + spacing;
  });
}

int GridLayoutGroup::Columns() const {
  if (fixedColumns > 0) return fixedColumns;
  auto* rect = gameObject().Get<RectTransform>();
  float width = (rect ? rect->Size().x : 0) - padding.left - padding.right;
  return std::max(1, int(std::floor((width + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f))));
}

Vec2 GridLayoutGroup::PreferredSize(float) {
  int count = 0;
  ForEachLayoutChild(gameObject(), false, [&](GameObject&, RectTransform&) { ++count; });
  int columns = fixedColumns > 0 ? fixedColumns : std::max(1, std::min(count, Columns()));
  int rows = count == 0 ? 0 : (count + columns - 1) / columns;
  auto extent = [](int n, float cell, float gap) { return n > 0 ? float(n) * cell + float(n - 1) * gap : 0.0f; };
  return {extent(columns, cellSize.x, spacing.x) + padding.left + padding.right,
          extent(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange(float) {
  int count = 0;
  ForEachLayoutChild(gameObject(), false, [&](GameObject&, RectTransform&) { ++count; });
  if (count == 0) return;
  int columns = Columns();
  int usedColumns = std::min(count, columns);
  int rows = (count + columns - 1) / columns;
  Vec2 block{float(usedColumns) * cellSize.x + float(usedColumns - 1) * spacing.x,
             float(rows) * cellSize.y + float(rows - 1) * spacing.y};
  Vec2 inner =
      gameObject().GetOrAdd<RectTransform>().Size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
  Vec2 start{padding.left + std::max(inner.x - block.x, 0.0f) * AlignFactor(childAlignment, 0),
             padding.top + std::max(inner.y - block.y, 0.0f) * AlignFactor(childAlignment, 1)};
  int index = 0;
  ForEachLayoutChild(gameObject(), reverseArrangement, [&](GameObject&, RectTransform& rect) {
    int column = index % columns, row = index / columns;
    PlaceChild(rect, start + Vec2(float(column) * (cellSize.x + spacing.x), float(row) * (cellSize.y + spacing.y)),
               cellSize);
    ++index;
  });
}

void LayoutTree(GameObject& root, float ppu) {
  if (!root.ActiveInHierarchy()) return;
  if (auto* rect = root.Get<RectTransform>()) {
    ContentSizeFitter* fitter = root.Get<ContentSizeFitter>();
    if (fitter && fitter->Enabled() &&
        (fitter->horizontalFit != FitMode::Unconstrained || fitter->verticalFit != FitMode::Unconstrained)) {
      Vec2 size = rect->Size();
      Vec2 pref = PreferredSizeOf(root, ppu), min = MinSizeOf(root, ppu);
      auto fit = [](FitMode mode, float current, float preferred, float minimum) {
        return mode == FitMode::PreferredSize ? preferred : mode == FitMode::MinSize ? minimum : current;
      };
      rect->SetSize(
          {fit(fitter->horizontalFit, size.x, pref.x, min.x), fit(fitter->verticalFit, size.y, pref.y, min.y)});
    }
    if (LayoutGroup* group = GroupOf(root)) group->Arrange(ppu);
  }
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (GameObject* child = root.Child(i)) LayoutTree(*child, ppu);
}

}  // namespace engine
