#pragma once
// The fly module over the real player records on a small canvas: a coin counter at the top left, a play button at
// the bottom, a main tab beside it, a default start in the middle, and fly copies with a few icons each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/local/LocalDataFixture.h"
#include "engine/ui/Canvas.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "presentation/fly/RewardChest.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"

namespace presentation::testing {

using engine::GameObject;
using engine::Vec2;

// A rectangle of size centred at a point of its parent (units from the parent's bottom left).
inline GameObject& Rect(GameObject& parent, std::string name, Vec2 center, Vec2 size) {
  GameObject& object = GameObject::Create(std::move(name), &parent);
  object.Add<engine::RectTransform>().Place({0, 0}, center, size);
  return object;
}

class FlyTest : public data::testing::LocalDataTest {
 protected:
  FlyTest() {
    ui::UiServices::Current().playSound = [this](std::string_view key) { sounds.emplace_back(key); };
    canvas.Add<engine::Canvas>();
    canvas.Add<engine::RectTransform>();
    module = &canvas.Add<VorlaxSystem>();
    GameObject& fxObject = Rect(canvas, "Fly", {540, 960}, {1080, 1920});
    fx = &fxObject.Add<VorlaxUIFxSystem>();
    module->uiFXSystem = *fx;
    fx->makeFly = [this](FlyKind kind, GameObject& parent) -> TweenFXMoveItem& {
      GameObject& root = Rect(parent, "Copy", {540, 960}, {1080, 1920});
      auto& item = root.Add<TweenFXMoveItem>();
      item.makeIcon = [](GameObject& at) -> engine::Image& {
        return Rect(at, "Icon", {540, 960}, {80, 80}).Add<engine::Image>();
      };
      ++made[size_t(kind)];
      return item;
    };
    GameObject& pill = Rect(canvas, "Coins", {150, 1850}, {300, 100});
    money = &pill.Add<MoneyView>();
    money->icon = Rect(pill, "Icon", {50, 50}, {100, 100}).Add<engine::Image>();
    money->text = Rect(pill, "Value", {200, 50}, {200, 100}).Add<engine::Text>();
    fx->moneyView = *money;
    play = &Rect(canvas, "Play", {540, 200}, {400, 150}).Get<engine::RectTransform>()->gameObject();
    fx->playButton = *play->Get<engine::RectTransform>();
    fx->mainTab = *Rect(canvas, "Tab", {900, 100}, {200, 150}).Get<engine::RectTransform>();
    fx->defaultStartPoint = *Rect(canvas, "Start", {540, 960}, {100, 100}).Get<engine::RectTransform>();
    Frames(1);
  }

  engine::Text& MoneyText() { return *money->text.Get(); }
  void Coins(int64_t coins) {
    Local().AddResource(data::ResourceType::Coin, coins - Local().GetResource(data::ResourceType::Coin),
                        data::ResourceEarnSourceType::Undefined, false, false);
  }
  // Frames until no flight is queued or in the air, at most `seconds`.
  void Settle(float seconds = 10) {
    for (int i = 0; i < int(seconds * 60) && (fx->RunningQueue() || fx->Flying() > 0); ++i) Frames(1);
  }

  std::vector<std::string> sounds;
  GameObject& canvas = GameObject::Create("Canvas");
  VorlaxSystem* module = nullptr;
  VorlaxUIFxSystem* fx = nullptr;
  MoneyView* money = nullptr;
  GameObject* play = nullptr;
  int made[FlyKindCount] = {};
};

}  // namespace presentation::testing
