/*
 * Lays pages side by side in a scroll view and turns drags, flicks and page numbers into a move to
 * one page. Setup works out one content position per page, and the snap, the nearest-page search
 * and the scroll fraction read that list. LerpToPage changes the selection at once, then Update
 * eases the content there over several frames. _lerp and _isDecelarating tell Update which phase
 * is running, and a new drag clears both.
 */
#include "ui/menu/NavigationScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/MenuScreenPanel.h"

namespace ui {

using engine::RectTransform;
using engine::Vec2;

// ---- Item ---------------------------------------------------------------------------------------------------------

void NavigationScrollSnapItem::Setup(float position, float difference) {
  _anchoredPosition = position;
  _difference = difference;
  if (hasAnimations && animate) animate(0);
}

void NavigationScrollSnapItem::SetSelected() {
  _isSelected = true;
  if (MenuScreenPanel* panel = ownerMenuScreenPanel.Get()) panel->OnPanelSelected();
  if (hasAnimations && animate) animate(1);
}

void NavigationScrollSnapItem::SetDeselected() {
  _isSelected = false;
  if (MenuScreenPanel* panel = ownerMenuScreenPanel.Get()) panel->OnPanelDeselected();
}

void NavigationScrollSnapItem::OnScrollHandler(Vec2 position) {
  if (!hasAnimations || !animate) return;
  float p = position.x, at = _anchoredPosition, d = _difference;
  float value;
  // The two slopes meet at 1 on the page's own position. With the page at -600, a distance of 400
  // and the content at -500, the last case gives (-600 + 400 + 500) / 400 = 0.75. A distance of 0
  // leaves both ranges empty, so nothing is divided by it.
  if (p == at)
    value = 1;
  else if (p < at && p >= at - d)
    value = (p - (at - d)) / d;
  else if (p > at && p <= at + d)
    value = (at + d - p) / d;
  else
    return;
  animate(std::clamp(value, 0.0f, 1.0f));
}

// ---- Pager --------------------------------------------------------------------------------------------------------

namespace {

RectTransform* ViewOf(engine::ScrollRect& scroll) {
  if (RectTransform* view = scroll.viewport.Get()) return view;
  return scroll.gameObject().Get<RectTransform>();
}

}  // namespace

void NavigationScrollSnapBehaviour::Start() { Setup(); }

void NavigationScrollSnapBehaviour::Setup() {
  engine::ScrollRect* scroll = Scroll();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  RectTransform* view = scroll ? ViewOf(*scroll) : nullptr;
  if (!content || !view) return;
  scroll->horizontal = true;
  scroll->vertical = false;
  for (const auto& inner : innerScrolls)
    if (engine::ScrollRect* list = inner.Get()) list->SetOuter(scroll);
  // A snap under way aims at the old layout, so it stops and SetPage below places the page
  // directly.
  _lerp = false;

  std::vector<RectTransform*> pages;
  for (engine::GameObject* child : content->gameObject().Children())
    if (RectTransform* rect = child->Get<RectTransform>()) pages.push_back(rect);
  // Stored even when there are no pages, so Update does not run Setup again each frame for an
  // unchanged size.
  _measuredSize = view->Size();
  if (pages.empty()) return;
  float width = _measuredSize.x;
  _viewWidth = std::floor(width);

  // Pages side by side along the content's left edge, each the view's size.
  content->anchorMin = {0, 0};
  content->anchorMax = {0, 1};
  content->pivot = {0, 0.5f};
  content->sizeDelta = {width * float(pages.size()), 0};
  content->anchoredPosition.y = 0;
  float left = view->LocalRect().Min().x;
  _pagePositions.clear();
  bool firstMeasuring = _items.empty();
  for (size_t i = 0; i < pages.size(); ++i) {
    RectTransform& page = *pages[i];
    page.anchorMin = {0, 0};
    page.anchorMax = {0, 1};
    page.pivot = {0, 0.5f};
    page.anchoredPosition = {width * float(i), 0};
    page.sizeDelta = {width, 0};
    // The content moves left to show a later page, so positions fall: with left -200 and width
    // 400, three pages stand at -200, -600 and -1000.
    _pagePositions.push_back(left - width * float(i));
    if (firstMeasuring) _items.push_back(page.gameObject().GetOrAdd<NavigationScrollSnapItem>());
  }
  for (size_t i = 0; i < _items.size() && i < _pagePositions.size(); ++i)
    if (NavigationScrollSnapItem* item = _items[i].Get()) item->Setup(_pagePositions[i], width);
  if (!_subscribed) {
    // Once for the pager's life: a new measuring moves the items, it does not subscribe them again.
    _subscribed = true;
    for (const auto& item : _items)
      _handlers += onScrolled.Subscribe([item](Vec2 position) {
        if (NavigationScrollSnapItem* i = item.Get()) i->OnScrollHandler(position);
      });
    _handlers += scroll->dragBegan.Subscribe([this](const engine::DragInput&) { OnBeginDrag(); });
    _handlers += scroll->dragMoved.Subscribe([this](const engine::DragInput&) { OnDrag(); });
    _handlers += scroll->dragEnded.Subscribe([this](const engine::DragInput&) { OnEndDrag(); });
  }
  // Runs after the subscriptions, so the items hear the scroll event SetPage raises. _didInit is
  // set afterwards, so a listener calling LerpToPage during the first placement is ignored.
  SetPage(_didInit ? _currentPage : startingPage);
  _didInit = true;
}

float NavigationScrollSnapBehaviour::ContentPosition() const {
  engine::ScrollRect* scroll = Scroll();
  if (!scroll) return 0;
  scroll->SyncGeometry();
  return scroll->ContentPosition().x;
}

float NavigationScrollSnapBehaviour::ScrollPercentage() const {
  if (_pagePositions.size() < 2) return 1;
  float first = _pagePositions.front(), last = _pagePositions.back();
  if (first == last) return 0;
  // Both differences are negative between the ends: with pages from -200 to -1000, content at -400
  // gives -200 / -800 = 0.25. Dragging past either end is clamped.
  return std::clamp((ContentPosition() - first) / (last - first), 0.0f, 1.0f);
}

void NavigationScrollSnapBehaviour::InvokeScrollEvents() {
  engine::ScrollRect* scroll = Scroll();
  if (!scroll) return;
  scroll->SyncGeometry();
  onScrolled.Raise(scroll->ContentPosition());
  onScrolledPercentage.Raise(ScrollPercentage());
}

// Leaves the old page before entering the new one. Choosing the current page again calls neither
// panel, so a new measuring does not repeat their callbacks. A _lastSelectedPage of -1 means there
// is no page to leave yet.
void NavigationScrollSnapBehaviour::Select(int page) {
  if (_lastSelectedPage != -1 && _lastSelectedPage != page && _lastSelectedPage < int(_items.size()))
    if (NavigationScrollSnapItem* old = _items[size_t(_lastSelectedPage)].Get()) old->SetDeselected();
  if (page != _currentPage && page < int(_items.size()))
    if (NavigationScrollSnapItem* item = _items[size_t(page)].Get()) item->SetSelected();
  _lastSelectedPage = page;
  _currentPage = page;
}

void NavigationScrollSnapBehaviour::SetPage(int page) {
  if (_pagePositions.empty()) return;
  page = std::clamp(page, 0, int(_pagePositions.size()) - 1);
  if (engine::ScrollRect* scroll = Scroll()) {
    scroll->SyncGeometry();
    scroll->SetContentPosition({_pagePositions[size_t(page)], scroll->ContentPosition().y});
  }
  Select(page);
  InvokeScrollEvents();
}

void NavigationScrollSnapBehaviour::LerpToPage(int page) {
  if (!_didInit || _pagePositions.empty()) return;
  page = std::clamp(page, 0, int(_pagePositions.size()) - 1);
  _lerpTo = _pagePositions[size_t(page)];
  _lerp = true;
  _isDecelarating = false;
  Select(page);
}

void NavigationScrollSnapBehaviour::NextScreen() {
  if (_currentPage + 1 >= PageCount()) return;
  LerpToPage(_currentPage + 1);
  onScrollStarted.Raise();
  onScrollToPage.Raise(_currentPage);
}

void NavigationScrollSnapBehaviour::PreviousScreen() {
  if (_currentPage <= 0) return;
  LerpToPage(_currentPage - 1);
  onScrollStarted.Raise();
  onScrollToPage.Raise(_currentPage);
}

int NavigationScrollSnapBehaviour::NearestPage() const {
  if (_pagePositions.empty()) return _currentPage;
  float at = ContentPosition();
  int nearest = 0;
  float best = (at - _pagePositions[0]) * (at - _pagePositions[0]);
  for (size_t i = 1; i < _pagePositions.size(); ++i) {
    float distance = (at - _pagePositions[i]) * (at - _pagePositions[i]);
    // The strict comparison keeps the earlier page on a tie: content at -400 is equally far from
    // -200 and -600, and -200 wins.
    if (distance < best) {
      best = distance;
      nearest = int(i);
    }
  }
  return nearest;
}

void NavigationScrollSnapBehaviour::Update() {
  engine::ScrollRect* scroll = Scroll();
  if (!scroll) return;
  if (RectTransform* view = ViewOf(*scroll); view && view->Size() != _measuredSize) Setup();
  if (_lerp) {
    float at = ContentPosition();
    // Each frame covers a share of the remaining way: rate 5 at 0.02 s gives 0.1, so 400 units
    // left become 360. The cap of 1 keeps a long frame from overshooting.
    float step = std::clamp(decelerationRate * engine::Time().unscaledDeltaTime, 0.0f, 1.0f);
    float next = at + (_lerpTo - at) * step;
    // Compares the squared distance, so the content is put exactly in place from about 3.2 units
    // away; easing alone would only creep closer.
    bool arrived = (next - _lerpTo) * (next - _lerpTo) < 10;
    scroll->SetContentPosition({arrived ? _lerpTo : next, scroll->ContentPosition().y});
    InvokeScrollEvents();
    if (arrived) {
      scroll->SetVelocity({0, 0});
      // Cleared before the event, so a listener can start another movement without losing it here.
      _lerp = false;
      onScrollEnded.Raise(_currentPage);
    }
  }
  // After a slow drag the scroll view coasts by itself; this reports the motion and picks a page
  // once the speed falls below the limit. The snap then starts in the next Update.
  if (_isDecelarating) {
    InvokeScrollEvents();
    if (std::abs(scroll->Velocity().x) < decelarationLimit && !_didFindNearest) {
      _didFindNearest = true;
      _isDecelarating = false;
      int nearest = NearestPage();
      onScrollToPage.Raise(nearest);
      LerpToPage(nearest);
    }
  }
}

void NavigationScrollSnapBehaviour::OnBeginDrag() {
  _lerp = false;
  _isDecelarating = false;
  _didFindNearest = false;
  _dragging = false;
  onScrollStarted.Raise();
}

void NavigationScrollSnapBehaviour::OnDrag() {
  // The first move only records time and place, so a flick is measured from here, not from the
  // start of the drag.
  if (!_dragging) {
    _dragging = true;
    _timeStamp = engine::Time().unscaledTime;
    _startPosition = ContentPosition();
    return;
  }
  InvokeScrollEvents();
}

void NavigationScrollSnapBehaviour::OnEndDrag() {
  // A positive distance means the content went left, toward the next page: from -600 to -680 gives
  // 80, enough for a flick at the default thresholds if it took under 0.3 s. Without a move the
  // distance is 0, so an old _timeStamp does not matter.
  float distance = _dragging ? _startPosition - ContentPosition() : 0;
  float took = engine::Time().unscaledTime - _timeStamp;
  _dragging = false;
  if (took < fastSwipeThresholdTime && std::abs(distance) > fastSwipeThresholdDistance &&
      std::abs(distance) < _viewWidth) {
    if (distance > 0)
      NextScreen();
    else
      PreviousScreen();
    return;
  }
  if (snapToFirst) {
    int nearest = NearestPage();
    onScrollToPage.Raise(nearest);
    LerpToPage(nearest);
    return;
  }
  _isDecelarating = true;
}

}  // namespace ui
