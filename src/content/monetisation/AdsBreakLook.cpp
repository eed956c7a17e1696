// The "Ad break" overlay: a small friendly card over a dimmed screen, so the ad that follows never comes as a
// surprise. It takes every tap while it shows.
#include "content/monetisation/AdsBreakLook.h"

#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/ads/AdsManager.h"

namespace content {
namespace {

void BuildAdsBreak(engine::GameObject& root) {
  root.Add<engine::Canvas>().sortOrder = 30400;  // over the screens and the wait screen, under the store's dialog
  root.Add<engine::CanvasGroup>();
  engine::GameObject& layer = engine::GameObject::Create("Layer", &root);
  layer.GetOrAdd<engine::RectTransform>().Stretch();
  const Theme& theme = kit::Skin::Current().theme();
  kit::Dialog(layer, {.title = "Ad break", .width = 700},
              {kit::Picture({.sprite = "video", .size = {200, 200}}),
               kit::Label({.text = "A short ad, then right back to the fun!",
                           .size = theme.fonts.body,
                           .ink = kit::Ink::Soft,
                           .box = {580, 120}})});
}

}  // namespace

void RegisterAdsBreak(engine::World& world) {
  world.RegisterTemplate(std::string(monetisation::AdsManager::AdsBreakKey), BuildAdsBreak);
}

}  // namespace content
