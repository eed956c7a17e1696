#pragma once
// The menu's pager: a horizontal scroll view whose children are pages as wide as the view. The player swipes
// between them: a quick flick moves exactly one page, a slow drag coasts and snaps to the nearest page; code moves
// it to a page by index. Each page carries a NavigationScrollSnapItem through which the pager tells the page's
// MenuScreenPanel that it was selected or left.
//
// The pager sits on the object of the scroll view (an engine::ScrollRect with content set) and lays the pages out
// itself: each page is sized to the view and set side by side in page order. It measures them before its first
// frame and again whenever the view's size changes; a new measuring keeps the current page in view and subscribes
// nothing again. Positions are the content's lower left corner in the view's units, as the scroll view keeps them.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/ScrollRect.h"

namespace ui {

class MenuScreenPanel;

class NavigationScrollSnapItem final : public engine::Component {
 public:
  engine::Weak<MenuScreenPanel> ownerMenuScreenPanel;
  bool hasAnimations = true;
  // Given how near the page stands to the middle of the view, 1 there and falling to 0 one page away (set by the
  // scene; empty: no animation).
  std::function<void(float)> animate;

  // The page's position on the scroll axis and the distance between neighbouring pages.
  void Setup(float position, float difference);
  // Selected: the page's OnPanelSelected, and the animation at 1. Deselected: OnPanelDeselected.
  void SetSelected();
  void SetDeselected();
  // The content moved to position: the animation follows it within one page's distance.
  void OnScrollHandler(engine::Vec2 position);

  float ItemAnchoredPosition() const { return _anchoredPosition; }
  bool IsSelected() const { return _isSelected; }

 private:
  float _anchoredPosition = 0;
  float _difference = 0;
  bool _isSelected = false;
};

class NavigationScrollSnapBehaviour final : public engine::Component {
 public:
  // Set by the scene.
  int shopPageIndex = 0;
  int homePageIndex = 1;
  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;    // unscaled seconds; a shorter drag can be a flick
  float fastSwipeThresholdDistance = 50;  // units a flick must travel at least
  float decelerationRate = 5;             // of the snap movement, per second
  bool snapToFirst = false;               // snap as a slow drag ends (else once coasting has slowed down)
  float decelarationLimit = 10;           // units per second below which a coasting view snaps
  // Lists inside the pages, which hand sideways drags to the pager.
  std::vector<engine::Weak<engine::ScrollRect>> innerScrolls;

  engine::Event<engine::Vec2> onScrolled;     // the content position
  engine::Event<float> onScrolledPercentage;  // 0 at the first page, 1 at the last
  engine::Event<int> onScrollToPage;          // a drag or flick chose this page
  engine::Event<> onScrollStarted;
  engine::Event<int> onScrollEnded;  // a snap came to rest on this page

  // Measures the view and lays the pages out. Before the first measuring the starting page is shown; afterwards
  // the current page stays in view.
  void Setup();
  // Moves to page (clamped to the pages there are) with the snap movement; the old page is deselected and the new
  // one selected when it changes. Ignored until the pages have been measured.
  void LerpToPage(int page);
  void SetToHomePage() { LerpToPage(homePageIndex); }
  // The page after or before the current one, when there is one; raises onScrollStarted and onScrollToPage.
  void NextScreen();
  void PreviousScreen();

  bool DidInit() const { return _didInit; }
  bool IsLerping() const { return _lerp; }
  int CurrentPage() const { return _currentPage; }
  int PageCount() const { return int(_pagePositions.size()); }
  bool IsAtHomePageNow() const { return _currentPage == homePageIndex; }
  bool IsAtShopPageNow() const { return _currentPage == shopPageIndex; }
  const std::vector<engine::Weak<NavigationScrollSnapItem>>& Items() const { return _items; }
  // 0..1 along the pages (1 with fewer than two pages).
  float ScrollPercentage() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ScrollRect* Scroll() const { return Get<engine::ScrollRect>(); }
  float ContentPosition() const;
  void SetPage(int page);
  void Select(int page);
  int NearestPage() const;
  void InvokeScrollEvents();
  void OnBeginDrag();
  void OnDrag();
  void OnEndDrag();

  std::vector<float> _pagePositions;
  std::vector<engine::Weak<NavigationScrollSnapItem>> _items;
  engine::Vec2 _measuredSize{0};
  engine::SubscriptionBag _handlers;
  int _currentPage = 0;
  int _lastSelectedPage = -1;
  float _lerpTo = 0;
  float _timeStamp = 0;
  float _startPosition = 0;
  float _viewWidth = 0;
  bool _didInit = false;
  bool _lerp = false;
  bool _dragging = false;
  bool _isDecelarating = false;
  bool _didFindNearest = false;
  bool _subscribed = false;
};

}  // namespace ui
