/*
 * Builds the canvas that reward flights are drawn on and ties it to the counters and buttons where
 * they land. BuildFlyLayer comes first: it points the shared sprite source at the skin, creates
 * the blocker, dimmer and chest popup hidden, and gives the fly system factories that call
 * BuildFly and BuildSparkle. BindFlyTargets then needs that layer plus a finished menu and HUD,
 * because it finds most of its targets by object name in their trees. Pooled pieces are made up
 * front and switched off, with handles to them stored on the component that uses them.
 */
#include "content/effects/FlyLayer.h"

#include <algorithm>
#include <climits>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "levelui/GameScreen.h"
#include "liveops/RewardChestAnimator.h"
#include "presentation/effects/DecorativeEffects.h"
#include "presentation/fly/FlySprites.h"
#include "ui/menu/NavigationTabBar.h"
#include "ui/screens/MenuScreen.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using presentation::FlyKind;

namespace {

using kit::CurrentTheme;
using kit::Stretched;

// Searches depth first and returns the first match, or null; the root itself is not tested. A
// child is checked before its own descendants, but everything under an earlier child comes before
// a later sibling, so with duplicate names a deep match in the first branch wins over a shallow
// one in the second.
GameObject* FindDeep(GameObject& root, std::string_view name) {
  for (GameObject* child : root.Children()) {
    if (child->Name() == name) return child;
    if (GameObject* found = FindDeep(*child, name)) return found;
  }
  return nullptr;
}

// An icon anchored at its parent's pivot, for the fly and sparkle pools.
engine::Image& Icon(GameObject& parent, std::string_view sprite, float size) {
  GameObject& object = kit::Pinned(parent, "Icon", {0.5f, 0.5f}, {0, 0}, {size, size});
  engine::Image& image = kit::AddSprite(object, sprite);
  // These pictures are laid over other widgets, so they must not catch taps.
  image.raycastTarget = false;
  return image;
}

// An icon of a fly copy's pool.
engine::Image& FlyIcon(GameObject& parent, std::string_view sprite, float size) {
  // The up-front pool and makeIcon both go through here, so an icon made later has the same
  // TweenFXItem component as a pooled one.
  engine::Image& image = Icon(parent, sprite, size);
  image.gameObject().Add<presentation::TweenFXItem>();
  return image;
}

// One row per FlyKind. The table is indexed by the enum's numeric value, so its rows must keep the
// enum's order; a row left off the end would be zero-filled, giving an empty sprite name and no
// pool.
struct FlyLook {
  std::string_view icon;
  float size;
  int pool;  // icons made up front
  presentation::MoveType move;
};

// Coins, hearts and pass points come in handfuls; one clock, trophy or booster flies alone, a little bigger.
constexpr FlyLook looks[presentation::FlyKindCount] = {
    {"coin", 96, 10, presentation::MoveType::Liner},    {"trophy", 130, 1, presentation::MoveType::Liner},
    {"ticket", 100, 10, presentation::MoveType::Liner}, {"time_extra", 130, 1, presentation::MoveType::Liner},
    {"freezer", 140, 1, presentation::MoveType::Liner}, {"infinity", 130, 1, presentation::MoveType::Liner},
    {"chest", 160, 1, presentation::MoveType::Liner},
};

// Assembles one fly template: movement settings, a pool of disabled icons and a value label. The
// root is returned inactive, so nothing shows until it is switched on.
presentation::TweenFXMoveItem& BuildFly(FlyKind kind, GameObject& parent) {
  const FlyLook& look = looks[size_t(kind)];
  GameObject& root = Stretched(parent, "Fly");
  auto& item = root.Add<presentation::TweenFXMoveItem>();
  item.moveType = look.move;
  // x eases in and y eases out, so each icon swings up and across on a curve rather than a straight line.
  item.posXOverMoveTime = engine::Curve({{0, 0, 0, 0.4f}, {1, 1, 1.8f, 0}});
  item.posYOverMoveTime = engine::Curve({{0, 0, 0, 1.8f}, {1, 1, 0.4f, 0}});
  // The icon starts at 1.15 times its size, is back to 1 at 70% of the way and lands at 0.75, so
  // it seems to drop into its target.
  item.scaleOverMoveTime = engine::Curve({{0, 1.15f, 0, 0}, {0.7f, 1, -0.4f, -0.4f}, {1, 0.75f, -1, 0}});
  item.moveSpeed = 1700;
  item.radiusPerParticle = 14;
  std::string sprite(look.icon);
  float size = look.size;
  // The lambda outlives this call, so it holds its own copies of the sprite name and size instead
  // of references to locals.
  item.makeIcon = [sprite, size](GameObject& at) -> engine::Image& { return FlyIcon(at, sprite, size); };
  for (int i = 0; i < look.pool; ++i) {
    engine::Image& icon = FlyIcon(root, look.icon, look.size);
    icon.SetEnabled(false);
    item.fxItems.emplace_back(icon);
  }
  // kit::Label fills this handle while it builds, which is why it can be used right after the
  // call.
  engine::Weak<engine::Text> label;
  kit::Label(
      kit::Pinned(root, "Value", {0.5f, 0.5f}, {0, 0}, {360, 110}),
      {.text = "", .size = CurrentTheme().fonts.heading, .ink = kit::Ink::Bright, .box = {360, 110}, .out = &label});
  item.txtValue = label;
  label->SetEnabled(false);
  root.SetActive(false);
  return item;
}

// Six rays share the centre of a tiny 10 by 10 object; each is a disabled image, while the object
// itself stays active.
presentation::ArrivalSparkle& BuildSparkle(GameObject& parent) {
  GameObject& object = kit::Pinned(parent, "Sparkle", {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto& sparkle = object.Add<presentation::ArrivalSparkle>();
  for (int i = 0; i < 6; ++i) {
    engine::Image& ray = Icon(object, "sparkle", 48);
    ray.SetEnabled(false);
    sparkle.rays.emplace_back(ray);
  }
  return sparkle;
}

// Fills the popup's object with its parts and stores handles to them on the popup. Children are
// created back to front: the tap backdrop first, then title, stage and prompt, and the collecting
// tap area last.
void BuildChestPopup(GameObject& layer, presentation::PopupRewardChest& popup) {
  const Theme& theme = CurrentTheme();
  GameObject& root = popup.gameObject();
  root.Add<engine::RectTransform>().Stretch();
  popup.canvasGroup = root.Add<engine::CanvasGroup>();
  (void)layer;

  // A tap anywhere opens the chest.
  GameObject& backdrop = Stretched(root, "open");
  auto& dim = backdrop.Add<engine::Image>();
  dim.color = theme.dim.WithAlpha(0.88f);
  popup.openBtn = backdrop.Add<engine::Button>();
  // At full-screen size a press animation would visibly shrink the whole backdrop, so the pressed
  // scale stays at 1.
  popup.openBtn->pressedScale = 1;

  kit::Ribbon(kit::Pinned(root, "Title", {0.5f, 0.5f}, {0, 640}, {820, 150}), {.title = "Your Rewards", .width = 820});

  // The stage is only a small anchor point: chests, glow, rays and rewards are placed relative to
  // its centre, so moving it moves them together.
  GameObject& stage = kit::Pinned(root, "Stage", {0.5f, 0.5f}, {0, -120}, {10, 10});
  // A soft glow turns behind the closed chest; the full burst of rays comes when it opens.
  GameObject& glow = kit::Pinned(stage, "Glow", {0.5f, 0.5f}, {0, -60}, {700, 700});
  kit::AddSprite(glow, "rays").raycastTarget = false;
  glow.Get<engine::Image>()->color.a = 0.55f;
  glow.Add<presentation::Rotator>().speed = -10;
  GameObject& rays = kit::Pinned(stage, "Rays", {0.5f, 0.5f}, {0, 40}, {980, 980});
  kit::AddSprite(rays, "rays").raycastTarget = false;
  rays.Add<presentation::Rotator>().speed = 18;
  popup.rewardOpenFx = rays;
  // Hidden until the opening; rewardOpenFx keeps the handle needed to show it.
  rays.SetActive(false);

  // Three chests are stacked on the same spot, all inactive, so one can be shown by its index in
  // animChests. Index 2 is the one with the trophy picture.
  for (int chestIndex = 0; chestIndex < 3; ++chestIndex) {
    GameObject& chest = kit::Pinned(stage, "Chest", {0.5f, 0.5f}, {0, -60}, {420, 420});
    auto& animator = chest.Add<liveops::RewardChestAnimator>();
    GameObject& closed = kit::Pinned(chest, "Closed", {0.5f, 0.5f}, {0, 0}, {420, 420});
    kit::AddSprite(closed, chestIndex == 2 ? "trophy" : "chest").raycastTarget = false;
    GameObject& open = kit::Pinned(chest, "Open", {0.5f, 0.5f}, {0, 0}, {420, 420});
    kit::AddSprite(open, "chest_open").raycastTarget = false;
    animator.closeObject = closed;
    animator.openObject = open;
    chest.SetActive(false);
    popup.animChests.emplace_back(animator);
  }
  // The best chest is gilded: the trophy stands in for its closed look.

  GameObject& fan = kit::Pinned(stage, "Rewards", {0.5f, 0.5f}, {0, 40}, {10, 10});
  auto& arranger = fan.Add<presentation::UICircleArranger>();
  arranger.radius = 440;
  arranger.radiusStep = 230;
  arranger.maxDegreeBetween = 34;
  arranger.maxDegree = 120;
  arranger.tweenDuration = 0.45f;
  arranger.emitInterval = 0.08f;
  arranger.scaleOverLifeTime = engine::Curve({{0, 0, 0, 3}, {0.7f, 1.15f, 0, 0}, {1, 1, 0, 0}});
  popup.rwViewsAlignment = arranger;
  // Five views are pooled below; this factory makes identical ones, so a larger reward list can
  // get more views of the same build.
  popup.makeRewardView = [](GameObject& parent) -> presentation::ItemRewardUI& { return BuildRewardView(parent); };
  for (int i = 0; i < 5; ++i) {
    auto& view = BuildRewardView(fan);
    view.gameObject().SetActive(false);
    popup.rewardViews.emplace_back(view);
  }

  engine::Weak<engine::Text> prompt;
  kit::Label(kit::Pinned(root, "Prompt", {0.5f, 0}, {0, 260}, {900, 110}),
             {.text = presentation::PopupRewardChest::PromptText,
              .size = theme.fonts.heading,
              .ink = kit::Ink::Bright,
              .box = {900, 110},
              .out = &prompt});
  prompt->gameObject().Add<presentation::PulseAnimation>().endValue = 0.92f;
  popup.txtTapToOpen = prompt;

  // Once the rewards are out, a tap anywhere collects them.
  GameObject& collect = Stretched(root, "close");
  auto& catcher = collect.Add<engine::Image>();
  // Fully transparent, but still an image that can receive the tap.
  catcher.color = engine::Color::White().WithAlpha(0);
  popup.closeBtn = collect.Add<engine::Button>();
  popup.closeBtn->pressedScale = 1;
}

}  // namespace

// The coin picture and the empty amount are placeholders; the icon and rewardDesc handles are
// there to replace them. The view is returned active, so the chest popup hides its pooled ones
// itself.
presentation::ItemRewardUI& BuildRewardView(GameObject& parent) {
  GameObject& object = kit::Pinned(parent, "Reward", {0.5f, 0.5f}, {0, 0}, {210, 230});
  auto& view = object.Add<presentation::ItemRewardUI>();
  kit::AddSprite(kit::Pinned(object, "Tile", {0.5f, 0.5f}, {0, 0}, {210, 230}), "reward_tile").raycastTarget = false;
  engine::Image& icon = Icon(object, "coin", presentation::ItemRewardUI::IconSide);
  view.icon = icon;
  engine::Weak<engine::Text> amount;
  kit::Label(
      kit::Pinned(object, "Amount", {0.5f, 0}, {0, 38}, {200, 64}),
      {.text = "", .size = CurrentTheme().fonts.counter, .ink = kit::Ink::Bright, .box = {200, 64}, .out = &amount});
  view.rewardDesc = amount;
  return view;
}

FlyLayer BuildFlyLayer() {
  // The skin is looked up on each call, not captured, so a sprite requested later comes from the
  // skin current at that moment.
  presentation::FlySprites::Current().source = [](std::string_view key) { return kit::Skin::Current().Sprite(key); };
  GameObject& root = GameObject::Create("FlyEffects");
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = FlyLayerSortOrder;
  auto& module = root.Add<presentation::VorlaxSystem>();

  GameObject& blocker = Stretched(root, "Blocker");
  blocker.Add<engine::Image>().color = engine::Color::White().WithAlpha(0);
  // Starts inactive, since even an invisible full-screen image could hold back taps from the game
  // below.
  blocker.SetActive(false);
  module.blocker = blocker;

  GameObject& system = Stretched(root, "Fly");
  auto& fx = system.Add<presentation::VorlaxUIFxSystem>();
  module.uiFXSystem = fx;
  GameObject& dimmer = Stretched(system, "Dimmer");
  auto& dim = dimmer.Add<engine::Image>();
  dim.color = CurrentTheme().dim.WithAlpha(0.9f);
  dimmer.SetActive(false);
  fx.m_dimmerOverlay = dim;
  fx.defaultStartPoint =
      kit::Pinned(system, "DefaultStart", {0.5f, 0.5f}, {0, 0}, {120, 120}).Get<engine::RectTransform>();
  fx.makeFly = [](FlyKind kind, GameObject& parent) -> presentation::TweenFXMoveItem& {
    return BuildFly(kind, parent);
  };
  fx.makeSparkle = [](GameObject& parent) -> presentation::ArrivalSparkle& { return BuildSparkle(parent); };
  // These four sparkles are ready-made children of the fly system; makeSparkle builds the same
  // kind on request.
  for (int i = 0; i < 4; ++i) fx.burstParticle.emplace_back(BuildSparkle(system));

  GameObject& popupObject = GameObject::Create("RewardChest", &root);
  auto& popup = popupObject.Add<presentation::PopupRewardChest>();
  BuildChestPopup(root, popup);
  // Deactivated only after it is fully built; the returned struct holds references to components
  // on these scene objects, so it is valid only while they exist.
  popupObject.SetActive(false);
  fx.popupRewardChest = popup;
  return {module, fx, popup};
}

// A target that cannot be found is skipped and leaves that field as it was. The names searched
// for, CounterPill, Icon and PlaySlot, are therefore a contract with the code that builds those
// widgets.
void BindFlyTargets(FlyLayer& layer, const GameUi& ui, GameObject* livesWidget) {
  auto pillOf = [](engine::GameObject* object) {
    while (object && object->Name() != "CounterPill") object = object->Parent();
    return object;
  };
  // The menu and the HUD count their own coins as they arrive; the layer flies them to the counter's coin icon.
  auto coinFlight = [&](const engine::Weak<engine::Text>& counter) -> std::function<void(int64_t, int64_t)> {
    // The counter text sits in a label inside the pill's Value object, so the search climbs from
    // the text to the pill and then goes down to its Icon.
    engine::Text* coins = counter.Get();
    GameObject* pill = coins ? pillOf(&coins->gameObject()) : nullptr;
    GameObject* icon = pill ? pill->Find("Icon") : nullptr;
    // Without an icon the hook becomes an empty std::function, so it has to be tested before it is
    // called.
    if (!icon) return nullptr;
    // Weak handles let the hook outlive the layer: once the fly system is gone, the call does
    // nothing.
    engine::Weak<presentation::VorlaxUIFxSystem> fx(layer.fx);
    engine::Weak<engine::RectTransform> target(icon->GetOrAdd<engine::RectTransform>());
    return [fx, target](int64_t start, int64_t end) {
      if (presentation::VorlaxUIFxSystem* live = fx.Get())
        live->TweenGain(data::ResourceType::Coin, int32_t(std::clamp<int64_t>(end - start, 0, INT32_MAX)), nullptr,
                        target.Get());
    };
  };
  ui.menu.playCoinCollectEffect = coinFlight(ui.menu._coinsText);
  ui.hud.playCoinCollectEffect = coinFlight(ui.hud._coinsText);
  if (livesWidget) {
    // The lives widget keeps its own text and countdowns; it only catches what lands on it.
    auto& view = livesWidget->GetOrAdd<presentation::EnergyView>();
    // In a kit pill the object named Icon is just a positioned frame and the image is on its
    // child, hence the search in children.
    if (GameObject* icon = FindDeep(*livesWidget, "Icon"))
      if (auto* image = icon->GetInChildren<engine::Image>()) view.icon = *image;
    layer.fx.energyView = view;
    layer.fx.heartTransform = livesWidget->GetOrAdd<engine::RectTransform>();
  }
  // Boosters land on the home page's play buttons while they are in view, else on the home tab.
  GameObject& menu = ui.menu.gameObject();
  if (GameObject* plays = FindDeep(menu, "PlaySlot")) layer.fx.playButton = plays->GetOrAdd<engine::RectTransform>();
  // Index 1 is taken as the home tab, so reordering the tab bar's buttons changes where boosters
  // land; the size test guards that index.
  if (auto* tabs = menu.GetInChildren<ui::NavigationTabBar>(true); tabs && tabs->buttons.size() > 1)
    layer.fx.mainTab = tabs->buttons[1];
}

}  // namespace content
