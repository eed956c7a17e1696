// A steady UI frame (input, layout, drawing lists) allocates nothing. Counted through the sanitizer's allocation
// hooks, so only in sanitizer builds.
#if defined(VANTOREL_SANITIZE)
#include <sanitizer/allocator_interface.h>

#include <atomic>

#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace engine::test {

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
void OnMalloc(const volatile void*, size_t) {
  if (counting) ++allocations;
}
void OnFree(const volatile void*) {}
}  // namespace

using SteadyFrameTest = UiTest;

TEST_F(SteadyFrameTest, AllocatesNothing) {
  static bool installed = false;
  if (!installed) installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  ASSERT_TRUE(installed);

  Font& font = ui.LoadFont("body", testFontPath, testBoldFontPath);
  GameObject& canvas = MakeCanvas();
  GameObject& list = MakeRect(canvas, {540, 960}, {900, 1200}, "list");
  list.Add<RectMask>();
  GameObject& content = MakeRect(list, {450, 600}, {900, 100}, "content");
  content.Add<VerticalLayoutGroup>().spacing = 8;
  content.Add<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 20; ++i) {
    Image& row = MakeImage(content, {0, 0}, {900, 120}, "row");
    row.gameObject().Add<Button>();
    Text& label = MakeRect(row.gameObject(), {450, 60}, {800, 100}, "label").Add<Text>();
    label.font = &font;
    label.text = "<b>Row</b> " + std::to_string(i);
    label.shrinkToFit = true;
    label.outlineWidth = 2;
  }
  auto frame = [&](int i) {
    Vec2 p = Screen({540, 600.0f + float(i % 7) * 40});
    input.PushPointer(1, i % 3 == 0 ? PointerPhase::Down : i % 3 == 1 ? PointerPhase::Move : PointerPhase::Up, p);
    runtime->Step(1 / 60.0f);
    ui.BuildDrawLists();
  };
  for (int i = 0; i < 30; ++i) frame(i);  // warm up: glyphs, caches, buffers
  allocations = 0;
  counting = true;
  for (int i = 30; i < 90; ++i) frame(i);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // The counter does count: a label whose text changes allocates for its new layout key.
  counting = true;
  content.Child(0)->Find("label")->Get<Text>()->text = "A longer text than before, which is not short";
  frame(90);
  counting = false;
  EXPECT_GT(allocations.load(), 0);
}

}  // namespace engine::test
#endif
