// The modal that opens a group of ad-locked board tiles.
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/screens/LevelScreens.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "levelui/UnlockSpaceModal.h"

namespace content {

namespace {

// The dialog fills two local button handles, which are copied to the modal's fields once the
// dialog is complete.
void BuildUnlockSpace(engine::GameObject& root) {
  root.GetOrAdd<engine::RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  auto& modal = root.Add<levelui::UnlockSpaceModal>();
  engine::Weak<engine::Button> close, watch;
  const Theme& theme = kit::Skin::Current().theme();
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "More Space", .width = 860, .close = &close},
      {[&](engine::GameObject& parent) {
         // The locked tiles with their padlock, and the video that opens them.
         engine::GameObject& well = kit::Inset(parent, {740, 260});
         auto place = [&](const char* sprite, engine::Vec2 at, float side) {
           engine::GameObject& slot = kit::Pinned(well, sprite, {0.5f, 0.5f}, at, {side, side});
           // Keeps a layout on the well from moving these pictures, which are placed by hand and
           // meant to overlap.
           slot.Add<engine::LayoutElement>().ignoreLayout = true;
           kit::Picture(slot, {.sprite = sprite, .size = {side, side}});
         };
         // The stones are centred at -150 and 40, so at 200 wide they overlap by 10. The padlock's
         // x is their midpoint, (-150 + 40) / 2 = -55; move a stone and it has to move too.
         place("stone", {-150, 0}, 200);
         place("stone", {40, 0}, 200);
         place("lock", {-55, -20}, 150);
         place("video", {170, -60}, 120);
       },
       kit::Label({.text = "Watch a short video to open these tiles for your trays.",
                   .size = theme.fonts.body,
                   .box = {740, 140}}),
       kit::Button(
           {.style = kit::ButtonStyle::Ad, .label = "Open", .icon = "video", .size = {600, 150}, .out = &watch})});
  // Found by name, so renaming that child in the kit would leave it showing without any error.
  if (engine::GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);
  if (engine::Button* b = close.Get()) b->gameObject().SetName("close");
  if (engine::Button* b = watch.Get()) b->gameObject().SetName("watch");
  // The modal gets the handles even if a button is missing; the checks above guard just the
  // renaming.
  modal._closeButton = close;
  modal._watchAdsButton = watch;
}

}  // namespace

void RegisterUnlockSpaceModal(engine::World& world) {
  world.RegisterTemplate(std::string(data::Constant::MODAL_UNLOCK_SPACE), BuildUnlockSpace);
}

}  // namespace content
