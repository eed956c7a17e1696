/*
 * Shows the pager's scroll fraction as a blend between two neighbouring tabs. OnScrolled finds the
 * pair and the blend, gives both tabs a mixed TabBarEffect and returns tabs that left the pair to
 * rest; PlaceSelector reads the same pair and blend. When a snap ends, ResetTabItems replaces the
 * mix with exact resting looks. Taps go the other way, to the pager, whose scroll events then move
 * the bar.
 */
#include "ui/menu/NavigationTabBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/menu/NavigationScrollSnap.h"

namespace ui {

void NavigationTabBarItem::ApplyEffect(const TabBarEffect& effect) {
  _effect = effect;
  if (engine::LayoutElement* element = layoutElement.Get()) element->flexibleSize.x = effect.FlexibleWidth;
  if (engine::VerticalLayoutGroup* group = layoutGroup.Get()) {
    group->padding.left = group->padding.right = 0;
    group->padding.top = float(effect.PaddingTop);
    group->padding.bottom = float(effect.PaddingBottom);
  }
  if (engine::LayoutElement* element = textLayoutElement.Get()) {
    element->preferredSize.y = effect.TitlePreferedHeight;
    element->flexibleSize.y = effect.TitleFlexibleHeight;
  }
  // Strictly greater: at the default threshold of 0.5, halfway between two tabs both titles are
  // hidden and both unselected icons show.
  bool shown = effect.TitleAlpha > titleDisappearAlphaThreshold;
  if (engine::GameObject* icon = selectedIcon.Get()) icon->SetActive(shown);
  if (engine::GameObject* icon = unselectedIcon.Get()) icon->SetActive(!shown);
  // The title fades as a whole, its outline and shadow with it, and is gone once faded past the threshold.
  if (engine::Text* text = title.Get()) {
    text->gameObject().GetOrAdd<engine::CanvasGroup>().alpha = shown ? effect.TitleAlpha : 0;
    text->gameObject().SetActive(shown);
  }
}

NavigationTabBarItem* NavigationTabBar::Item(int tab) const {
  if (tab < 0 || tab >= int(buttons.size())) return nullptr;
  engine::RectTransform* button = buttons[size_t(tab)].Get();
  return button ? button->gameObject().Get<NavigationTabBarItem>() : nullptr;
}

void NavigationTabBar::Start() {
  if (NavigationScrollSnapBehaviour* pager = scrollSnapRect.Get()) {
    startingPage = pager->startingPage;
    if (!_subscribed) {
      _subscribed = true;
      _handlers += pager->onScrolledPercentage.Subscribe([this](float p) { OnScrolled(p); });
      _handlers += pager->onScrollEnded.Subscribe([this](int page) { OnScrollEnded(page); });
      // A tap on a tab moves the pager to its page.
      for (size_t tab = 0; tab < buttons.size(); ++tab)
        if (engine::RectTransform* rect = buttons[tab].Get())
          if (auto* button = rect->gameObject().Get<engine::Button>())
            _handlers += button->onClick.Subscribe([this, tab] {
              if (NavigationScrollSnapBehaviour* p = scrollSnapRect.Get()) p->LerpToPage(int(tab));
            });
    }
    // If the pager was measured before this runs, its first scroll event went unheard here, so its
    // current page is read directly.
    if (pager->DidInit()) startingPage = pager->CurrentPage();
  }
  ResetTabItems(startingPage);
}

// Repeated each frame because the layout group can move or resize the tabs without a scroll event.
void NavigationTabBar::Update() { PlaceSelector(); }

void NavigationTabBar::ResetTabItems(int selectedPage) {
  for (int tab = 0; tab < int(buttons.size()); ++tab)
    if (NavigationTabBarItem* item = Item(tab)) item->ApplyEffect(tab == selectedPage ? EffectIn() : EffectOut());
  // At rest the selector stands on the selected tab.
  if (selectedPage >= 0 && selectedPage < int(buttons.size())) {
    // An equal pair with blend 0 puts the selector exactly on that one tab.
    _pageA = _pageB = selectedPage;
    _blend = 0;
    _hasPair = false;
  }
  PlaceSelector();
}

void NavigationTabBar::ResetTabItem(int tab) {
  if (NavigationTabBarItem* item = Item(tab)) item->ApplyEffect(EffectOut());
}

float NavigationTabBar::SelectorPos(int page) const {
  if (page < 0 || page >= int(buttons.size())) return 0;
  const engine::RectTransform* button = buttons[size_t(page)].Get();
  const engine::RectTransform* moving = selector.Get();
  if (!button || !moving) return 0;
  // A button at x 150, width 100 and pivot 0.5 has its left edge at 100; a selector 80 wide with
  // pivot 0.5 then stands at 140. Both positions must be measured from the same anchor.
  return button->anchoredPosition.x - button->Size().x * button->pivot.x + moving->Size().x * moving->pivot.x;
}

void NavigationTabBar::PlaceSelector() {
  engine::RectTransform* moving = selector.Get();
  if (!moving || buttons.empty()) return;
  float a = SelectorPos(_pageA), b = SelectorPos(_pageB);
  moving->anchoredPosition.x = a + (b - a) * _blend;
  // The selector is as wide as the tab it rests on, and between two tabs as wide as their blend.
  auto width = [&](int tab) {
    const engine::RectTransform* button = buttons[size_t(tab)].Get();
    return button ? button->Size().x : 0.0f;
  };
  moving->sizeDelta.x = width(_pageA) + (width(_pageB) - width(_pageA)) * _blend;
}

void NavigationTabBar::OnScrolled(float percentage) {
  int n = int(buttons.size());
  int m = n;  // one item per button
  if (m < 2) return;
  // x runs from 1 at the first tab to n at the last. With three tabs, 0.25 gives 1.5: tabs 0 and
  // 1, half blended. 0.5 gives 2: the same pair, with tab 1 fully selected.
  float x = float(n - 1) * percentage + 1;
  int a, b;
  constexpr float epsilon = 1e-5f;
  if (x >= float(m)) {
    a = m - 2;
    b = m - 1;
  } else if (x <= 1) {
    a = 0;
    b = 1;
  } else if (std::abs(x - std::round(x)) <= epsilon) {
    a = int(std::round(x)) - 2;
    b = int(std::round(x)) - 1;
  } else {
    a = int(std::floor(x - 1));
    b = int(std::ceil(x - 1));
  }
  if (_hasPair) {
    // Going from pair 0, 1 to pair 1, 2 resets tab 0 and keeps tab 1, which gets its new effect
    // below.
    if (_pageA != a && _pageA != b) ResetTabItem(_pageA);
    if (_pageB != b && _pageB != a) ResetTabItem(_pageB);
  }
  _hasPair = true;
  _pageA = a;
  _pageB = b;

  // When the view stands on b, x is whole and its fraction would be 0, so 1 is set instead.
  float f = std::abs((x - 1) - float(b)) <= epsilon ? 1.0f : x - std::floor(x);
  float t = std::clamp(f, 0.0f, 1.0f);
  const float sel = selectedBtnFlexibleWidth;
  // The two flexible widths add up to sel + 1 at any t, so the other tabs keep their share. With
  // the defaults, t = 0.25 gives 1.375 and 1.125, and top paddings of -22 and -7, cut toward zero.
  TabBarEffect first{sel + (1 - sel) * t,
                     int(float(selectedBtnPaddingTop) * (1 - t)),
                     int(float(selectedBtnPaddingBottom) * (1 - t)),
                     titlePreferedHeight * (1 - t),
                     1 - f,
                     1 - f};
  TabBarEffect second{1 + (sel - 1) * t,
                      int(float(selectedBtnPaddingTop) * t),
                      int(float(selectedBtnPaddingBottom) * t),
                      titlePreferedHeight * t,
                      f,
                      f};
  if (NavigationTabBarItem* item = Item(a)) item->ApplyEffect(first);
  if (NavigationTabBarItem* item = Item(b)) item->ApplyEffect(second);
  _blend = t;
  PlaceSelector();
}

void NavigationTabBar::OnScrollEnded(int page) { ResetTabItems(page); }

}  // namespace ui
