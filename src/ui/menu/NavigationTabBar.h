#pragma once
// The tab bar under the menu's pager. It follows the pager's scroll continuously: the two tabs between which the
// view stands grow and shrink in proportion, their titles fade, and a selector slides between them; when a snap
// ends, the page's tab is the selected one and every other tab rests unselected.
//
// The tab buttons sit in a horizontal layout group that shares out their flexible widths; each has a
// NavigationTabBarItem and an engine::Button, whose tap moves the pager to its page. The bar subscribes to its
// pager and its buttons once, before its first frame.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ui {

class NavigationScrollSnapBehaviour;

// How one tab looks at a point of the scroll: its share of the bar, the insets of its column (a negative top
// raises the icon), its title's height and opacity.
struct TabBarEffect {
  float FlexibleWidth = 1;
  int PaddingTop = 0, PaddingBottom = 0;
  float TitlePreferedHeight = 0, TitleFlexibleHeight = 0, TitleAlpha = 0;
};

class NavigationTabBarItem final : public engine::Component {
 public:
  // Set by the scene: the icon drawn while selected and while not (one of the two shows), the title, and the
  // column's layout pieces (textLayoutElement sizes the title's place in the column; the title keeps its own size
  // inside it, so it is never squeezed while it fades).
  engine::Weak<engine::GameObject> selectedIcon, unselectedIcon;
  engine::Weak<engine::Text> title;
  engine::Weak<engine::LayoutElement> layoutElement, textLayoutElement;
  engine::Weak<engine::VerticalLayoutGroup> layoutGroup;
  float titleDisappearAlphaThreshold = 0.5f;

  // At a title opacity of at most the threshold the title is hidden and the unselected icon shows.
  void ApplyEffect(const TabBarEffect& effect);
  // The last effect applied.
  const TabBarEffect& Effect() const { return _effect; }

 private:
  TabBarEffect _effect;
};

class NavigationTabBar final : public engine::Component {
 public:
  // Set by the scene.
  engine::Weak<engine::RectTransform> selector;
  std::vector<engine::Weak<engine::RectTransform>> buttons;  // in page order, each with a NavigationTabBarItem
  engine::Weak<NavigationScrollSnapBehaviour> scrollSnapRect;
  int startingPage = 2;  // replaced by the pager's starting page before the first frame
  float selectedBtnFlexibleWidth = 1.5f;
  int selectedBtnPaddingTop = -30;
  int selectedBtnPaddingBottom = 10;
  float titlePreferedHeight = 15;

  TabBarEffect EffectIn() const {
    return {selectedBtnFlexibleWidth, selectedBtnPaddingTop, selectedBtnPaddingBottom, titlePreferedHeight, 1, 1};
  }
  static TabBarEffect EffectOut() { return {1, 0, 0, 0, 0, 0}; }

  // The selected tab gets EffectIn, every other EffectOut.
  void ResetTabItems(int selectedPage);
  void ResetTabItem(int tab);
  // The selector's x for resting on tab page: the tab's left edge plus the selector's pivot share of its width.
  float SelectorPos(int page) const;
  // The pager's scroll fraction 0..1 and its snap's end.
  void OnScrolled(float percentage);
  void OnScrollEnded(int page);

  NavigationTabBarItem* Item(int tab) const;
  // The pair of tabs the view last stood between, and how far from the first to the second (0..1).
  int PageA() const { return _pageA; }
  int PageB() const { return _pageB; }
  float Blend() const { return _blend; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlaceSelector();

  engine::SubscriptionBag _handlers;
  int _pageA = 0, _pageB = 1;
  float _blend = 0;
  bool _hasPair = false;
  bool _subscribed = false;
};

}  // namespace ui
