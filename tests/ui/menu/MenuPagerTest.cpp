// The menu's pager and tab bar on three bare pages: measuring, moving by code, flicks and slow drags, a resize, and
// the tab bar's blend between two tabs.
#include "levelui/LevelUiFixture.h"

#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/menu/MenuScreenPanel.h"
#include "ui/menu/NavigationScrollSnap.h"
#include "ui/menu/NavigationTabBar.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using ui::NavigationScrollSnapBehaviour;

// A page that writes down what the pager tells it.
class CountingPanel final : public ui::MenuScreenPanel {
 public:
  void OnPanelSelected() override {
    MenuScreenPanel::OnPanelSelected();
    ++selected;
  }
  void OnPanelDeselected() override { ++deselected; }
  int selected = 0, deselected = 0;
};

class MenuPagerTest : public levelui::testing::LevelUiTest {
 protected:
  static constexpr float width = 1000;

  // The pager over three pages in a 1000 x 800 view; frames run so that it measures.
  NavigationScrollSnapBehaviour& Make(int startingPage) {
    GameObject& view = GameObject::Create("Pager", &canvas);
    view.GetOrAdd<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {width, 800});
    GameObject& content = GameObject::Create("Content", &view);
    auto& scroll = view.Add<engine::ScrollRect>();
    scroll.content = content.GetOrAdd<RectTransform>();
    for (const char* name : {"Shop", "Home", "Board"}) {
      GameObject& page = GameObject::Create(name, &content);
      page.GetOrAdd<RectTransform>();
      pages.push_back(&page.Add<CountingPanel>());
      page.Add<ui::NavigationScrollSnapItem>().ownerMenuScreenPanel = *pages.back();
    }
    auto& pager = view.Add<NavigationScrollSnapBehaviour>();
    pager.startingPage = startingPage;
    subscriptions += pager.onScrollEnded.Subscribe([this](int page) { ended.push_back(page); });
    Frames(2);
    return pager;
  }
  engine::ScrollRect& Scroll(NavigationScrollSnapBehaviour& pager) {
    return *pager.gameObject().Get<engine::ScrollRect>();
  }
  float Position(NavigationScrollSnapBehaviour& pager) {
    Scroll(pager).SyncGeometry();
    return Scroll(pager).ContentPosition().x;
  }
  // The content position that shows page.
  static float PageAt(int page) { return -width / 2 - width * float(page); }
  // A drag of dx units over that many seconds, a move a frame, then release.
  void Drag(NavigationScrollSnapBehaviour& pager, float dx, float seconds) {
    engine::ScrollRect& scroll = Scroll(pager);
    int moves = std::max(1, int(std::lround(seconds * 60)));
    scroll.OnBeginDrag(engine::DragInput{{0, 0}, {dx / float(moves), 0}});
    for (int i = 1; i <= moves; ++i) {
      scroll.OnDrag(engine::DragInput{{dx * float(i) / float(moves), 0}, {dx / float(moves), 0}});
      Frames(1);
    }
    scroll.OnEndDrag(engine::DragInput{{dx, 0}, {0, 0}});
  }
  std::vector<CountingPanel*> pages;
  std::vector<int> ended;
};

TEST_F(MenuPagerTest, MeasuringShowsTheStartingPageAndSelectsItOnlyWhenItIsNotTheFirst) {
  auto& home = Make(1);
  EXPECT_TRUE(home.DidInit());
  EXPECT_EQ(home.CurrentPage(), 1);
  EXPECT_FLOAT_EQ(Position(home), PageAt(1));
  EXPECT_EQ(pages[1]->selected, 1);
  EXPECT_EQ(pages[0]->selected + pages[2]->selected, 0);

  pages.clear();
  auto& first = Make(0);
  EXPECT_EQ(first.CurrentPage(), 0);
  for (CountingPanel* page : pages) EXPECT_EQ(page->selected, 0);
}

TEST_F(MenuPagerTest, MovingByCodeSelectsAndDeselectsOnceAndSnapsExactly) {
  auto& pager = Make(1);
  pager.LerpToPage(0);
  EXPECT_EQ(pages[1]->deselected, 1);
  EXPECT_EQ(pages[0]->selected, 1);
  Seconds(3);
  EXPECT_FLOAT_EQ(Position(pager), PageAt(0));
  EXPECT_EQ(ended, (std::vector<int>{0}));
  EXPECT_TRUE(pager.IsAtShopPageNow());

  pager.LerpToPage(0);  // the current page again: nobody is told
  EXPECT_EQ(pages[0]->selected, 1);
  EXPECT_EQ(pages[0]->deselected, 0);

  pager.LerpToPage(99);  // past the end: the last page
  Seconds(3);
  EXPECT_EQ(pager.CurrentPage(), 2);
  EXPECT_FLOAT_EQ(Position(pager), PageAt(2));
  EXPECT_FLOAT_EQ(pager.ScrollPercentage(), 1);
}

TEST_F(MenuPagerTest, CodeMovesWaitForTheFirstMeasuring) {
  GameObject& view = GameObject::Create("Pager", &canvas);
  view.GetOrAdd<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {width, 800});
  GameObject& content = GameObject::Create("Content", &view);
  GameObject::Create("Page", &content).GetOrAdd<RectTransform>();
  view.Add<engine::ScrollRect>().content = content.GetOrAdd<RectTransform>();
  auto& pager = view.Add<NavigationScrollSnapBehaviour>();
  pager.LerpToPage(0);  // before its first frame
  EXPECT_FALSE(pager.IsLerping());
  EXPECT_FALSE(pager.DidInit());
}

TEST_F(MenuPagerTest, AQuickShortFlickMovesOnePageAndASlowDragSnapsBack) {
  auto& pager = Make(1);
  // 60 units in 0.2 s: far less than half a page, yet a flick to the next page.
  Drag(pager, -60, 0.2f);
  Seconds(3);
  EXPECT_EQ(pager.CurrentPage(), 2);
  EXPECT_FLOAT_EQ(Position(pager), PageAt(2));

  // The same distance over 0.4 s is no flick: the view coasts and settles on the nearest page.
  Drag(pager, 60, 0.4f);
  Seconds(3);
  EXPECT_EQ(pager.CurrentPage(), 2);
  EXPECT_FLOAT_EQ(Position(pager), PageAt(2));

  // Quick, but longer than the view: the nearest page, like a slow drag.
  pager.snapToFirst = true;
  Drag(pager, 1400, 0.2f);
  Seconds(3);
  EXPECT_EQ(pager.CurrentPage(), 1);
  EXPECT_FLOAT_EQ(Position(pager), PageAt(1));
}

TEST_F(MenuPagerTest, AResizeKeepsThePageInViewAndSubscribesNothingAgain) {
  auto& pager = Make(1);
  int animations = 0;
  pager.Items()[2]->animate = [&](float) { ++animations; };
  pager.LerpToPage(2);
  Seconds(3);
  Frames(1);
  animations = 0;
  pager.LerpToPage(0);
  Frames(1);
  int perFrame = animations;
  ASSERT_GT(perFrame, 0);
  Seconds(3);

  pager.LerpToPage(2);
  Seconds(3);
  pager.gameObject().GetOrAdd<RectTransform>().sizeDelta = {800, 600};
  Frames(2);
  EXPECT_EQ(pager.CurrentPage(), 2);
  Scroll(pager).SyncGeometry();
  EXPECT_FLOAT_EQ(Position(pager), -400 - 800 * 2);
  EXPECT_EQ(pages[2]->selected, 2);  // once on each visit, none for the resize

  animations = 0;
  pager.LerpToPage(0);
  Frames(1);
  EXPECT_EQ(animations, perFrame);
}

TEST_F(MenuPagerTest, TheTabBarBlendsTheTwoTabsAroundTheScroll) {
  auto& pager = Make(1);
  GameObject& bar = GameObject::Create("TabBar", &canvas);
  bar.GetOrAdd<RectTransform>().Place({0.5f, 0}, {0, 100}, {900, 180});
  auto& row = bar.Add<engine::HorizontalLayoutGroup>();
  row.controlChildWidth = row.controlChildHeight = true;
  auto& tabs = bar.Add<ui::NavigationTabBar>();
  tabs.scrollSnapRect = pager;
  GameObject& selector = GameObject::Create("Selector", &bar);
  auto& selectorRect = selector.GetOrAdd<RectTransform>();
  selectorRect.anchorMin = selectorRect.anchorMax = {0, 0.5f};
  selectorRect.sizeDelta = {200, 180};
  selector.Add<engine::LayoutElement>().ignoreLayout = true;
  tabs.selector = selectorRect;
  for (int i = 0; i < 3; ++i) {
    GameObject& button = GameObject::Create("Tab", &bar);
    auto& element = button.Add<engine::LayoutElement>();
    element.preferredSize = {300, 180};
    auto& item = button.Add<ui::NavigationTabBarItem>();
    item.layoutElement = element;
    item.selectedIcon = GameObject::Create("On", &button);
    item.unselectedIcon = GameObject::Create("Off", &button);
    GameObject& title = GameObject::Create("Title", &button);
    item.title = title.Add<engine::Text>();
    tabs.buttons.push_back(button.GetOrAdd<RectTransform>());
  }
  Frames(2);
  EXPECT_EQ(tabs.Item(1)->Effect().TitleAlpha, 1);  // the starting page's tab is the selected one
  EXPECT_FLOAT_EQ(tabs.Item(1)->Effect().FlexibleWidth, tabs.selectedBtnFlexibleWidth);

  // A quarter of the way along three pages: halfway between the first two tabs. At the threshold both titles are
  // hidden and both icons unselected; the selector stands halfway.
  tabs.OnScrolled(0.25f);
  for (int tab : {0, 1}) {
    const ui::TabBarEffect& effect = tabs.Item(tab)->Effect();
    EXPECT_FLOAT_EQ(effect.TitleAlpha, 0.5f) << tab;
    EXPECT_FALSE(tabs.Item(tab)->selectedIcon->ActiveSelf()) << tab;
    EXPECT_TRUE(tabs.Item(tab)->unselectedIcon->ActiveSelf()) << tab;
    EXPECT_FLOAT_EQ(effect.FlexibleWidth, 1.25f) << tab;
  }
  EXPECT_FLOAT_EQ(selectorRect.anchoredPosition.x, (tabs.SelectorPos(0) + tabs.SelectorPos(1)) / 2);

  // Exactly on the middle page: its tab fully selected, the first one out.
  tabs.OnScrolled(0.5f);
  EXPECT_FLOAT_EQ(tabs.Item(1)->Effect().TitleAlpha, 1);
  EXPECT_TRUE(tabs.Item(1)->selectedIcon->ActiveSelf());
  EXPECT_FLOAT_EQ(tabs.Item(0)->Effect().FlexibleWidth, 1);
  EXPECT_EQ(tabs.Item(0)->Effect().PaddingTop, 0);

  // When a snap ends, its page's tab is the selected one and the others rest.
  tabs.OnScrollEnded(2);
  EXPECT_EQ(tabs.Item(2)->Effect().TitleAlpha, 1);
  EXPECT_EQ(tabs.Item(1)->Effect().TitleAlpha, 0);
}

}  // namespace
