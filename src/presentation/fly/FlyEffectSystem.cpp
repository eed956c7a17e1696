/*
 * Queues reward flights, plays them in phases and updates the counters as icons land. The Tween
 * methods build a flight config and pass it to QueueTweenFX; Update then steps a small state
 * machine that starts flights from pooled items. For the counters, a current value holds what has
 * landed and a processing value holds the total being flown to, and landing callbacks move the
 * first towards the second. Callbacks keep weak references because a flight may outlive its
 * widgets. VorlaxSystem gives access to the player data and this system, and grants claimed
 * rewards.
 */
#include "presentation/fly/FlyEffectSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/CoreState.h"
#include "core/Live.h"
#include "data/config/GameConfigData.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "presentation/fly/FlySprites.h"
#include "presentation/fly/RewardChest.h"
#include "ui/UiServices.h"
#include "util/TimeText.h"

namespace presentation {

using engine::RectTransform;
using engine::Vec2;

namespace {

constexpr float stagger = 0.2f;  // seconds between the moves of one phase
constexpr float dimmerAlpha = 0.9f;
constexpr float dimmerFade = 1.0f;

const data::GameConfigData* Config() { return core::Of<data::GameConfig>().Instance(); }

// An icon of the configuration, or the picture every shipped configuration uses for it.
std::string_view IconOr(const std::string data::GameConfigData::* member, std::string_view fallback) {
  // The view points into the configuration's own string, so it must not be kept longer than the
  // configuration.
  const data::GameConfigData* config = Config();
  return config && !(config->*member).empty() ? std::string_view(config->*member) : fallback;
}

std::string_view BoosterIcon(int index) {
  static constexpr std::string_view fallback[] = {"freezer", "hammer", "bomb"};
  const data::GameConfigData* config = Config();
  // An index beyond the configured list drops to the built-in names, and one beyond those, or
  // negative, to "freezer".
  if (config && index >= 0 && size_t(index) < config->boosterIcons.size()) return config->boosterIcons[size_t(index)];
  return index >= 0 && index < 3 ? fallback[index] : std::string_view("freezer");
}

std::string Times(int32_t gain) { return "x" + std::to_string(gain); }

// A point on screen in the own space of rect.
bool ScreenToOwn(const RectTransform& rect, Vec2 screen, Vec2& own) {
  engine::Canvas* canvas = rect.RootCanvas();
  // Returns false without a root canvas or when the transform can't be inverted; callers must then
  // not rely on own.
  return canvas && rect.ToCanvas().InverseApply(canvas->ScreenToCanvas(screen), own);
}

}  // namespace

// ---- Sparkle ----------------------------------------------------------------------------------------------------

void ArrivalSparkle::Play() {
  _time = 0;
  for (const auto& ray : rays)
    if (engine::Image* live = core::LiveOrNull(ray)) live->SetEnabled(true);
  // Places the rays at once, so they don't show a frame at their old positions.
  Update();
}

void ArrivalSparkle::Update() {
  if (_time < 0) return;
  // The hold time ends the burst, not the lifetime: if it is longer, the rays rest at their final
  // pose until it is over.
  if (_time >= holdSeconds) {
    _time = -1;
    for (const auto& ray : rays)
      if (engine::Image* live = core::LiveOrNull(ray)) live->SetEnabled(false);
    return;
  }
  // The floor prevents a division by zero, and the cap holds the pose at its end.
  float t = std::min(1.0f, _time / std::max(0.01f, lifetime));
  for (size_t i = 0; i < rays.size(); ++i) {
    engine::Image* ray = core::LiveOrNull(rays[i]);
    if (!ray) continue;
    // Spreads the rays evenly over a full circle, turned by 0.4 radians: 8 rays stand 45 degrees
    // apart.
    float angle = 6.2831853f * float(i) / float(rays.size()) + 0.4f;
    // Eases out from 30 to 140 units; halfway through, the reach is already 30 + 110 * 0.75 =
    // 112.5.
    float reach = 30 + 110 * (1 - (1 - t) * (1 - t));
    ray->rectTransform().anchoredPosition = Vec2(std::cos(angle), std::sin(angle)) * reach;
    ray->transform().SetLocalScale(0.4f + 0.8f * (1 - t));
    ray->color.a = 1 - t * t;
  }
  _time += engine::Time().deltaTime;
}

// ---- The queue --------------------------------------------------------------------------------------------------

IPlayerData* VorlaxUIFxSystem::Data() const {
  VorlaxSystem* module = VorlaxSystem::Instance();
  return module ? module->PlayerData() : nullptr;
}

engine::Sprite VorlaxUIFxSystem::Sprite(std::string_view key) const { return FlySprites::Current().Get(key); }

RectTransform* VorlaxUIFxSystem::StartOr(RectTransform* moveFrom) const {
  if (moveFrom) return moveFrom;
  // A launch point counts in the frame it was set and lapses by itself, so no one has to clear it.
  if (RectTransform* launch = core::LiveOrNull(_launchFrom); launch && _launchFrame == engine::Time().frameCount)
    return launch;
  return core::LiveOrNull(defaultStartPoint);
}

void VorlaxUIFxSystem::LaunchThisFrameFrom(RectTransform& from) {
  _launchFrom = from;
  _launchFrame = engine::Time().frameCount;
}

int VorlaxUIFxSystem::Flying() const {
  int flying = 0;
  // Counts items that are still moving; one whose object is gone or that has stopped is left out.
  for (const auto& flight : _flying)
    if (TweenFXMoveItem* live = core::LiveOrNull(flight.item); live && live->Moving()) ++flying;
  return flying;
}

void VorlaxUIFxSystem::BindMoneyView(MoneyView& view) {
  moneyView = view;
  // During a coin flight currentMoney holds just what has landed, so reading the full total here
  // would count the coins still in the air twice.
  if (IPlayerData* data = Data(); data && processingMoney == 0) currentMoney = data->GetCurrency(Currency::COIN);
  view.SetMoney(currentMoney);
}

void VorlaxUIFxSystem::BindEnergyView(EnergyView& view) {
  energyView = view;
  view.SetInfTime(float(std::max(0, currentInfEnergyTime)));
}

void VorlaxUIFxSystem::QueueTweenFX(bool isSpecial, FlyKind kind, TweenFXMoveItem::Config config, float delay) {
  _queue.push_back({.kind = kind, .isSpecial = isSpecial, .delay = delay, .config = std::move(config)});
  // While a run is on, appending is enough: the runner picks entries by their special flag, so
  // their place among the other kind doesn't matter.
  if (_runningQueue) return;
  // A new run: normal requests before special ones, each group in queued order.
  _runningQueue = true;
  std::vector<TweenFXItemTemp> sorted;
  sorted.reserve(_queue.size());
  // Two passes keep the queued order inside each group: S1, N1, S2, N2 becomes N1, N2, S1, S2.
  for (bool special : {false, true})
    for (TweenFXItemTemp& entry : _queue)
      if (entry.isSpecial == special) sorted.push_back(std::move(entry));
  _queue.swap(sorted);
  _cacheQueue = _queue;
  // The request for the dimmer is used up by the run that starts here.
  if (dimmerActive) {
    dimmerActive = false;
    if (engine::Image* dimmer = core::LiveOrNull(m_dimmerOverlay)) {
      dimmer->gameObject().SetActive(true);
      dimmer->color.a = dimmerAlpha;
      // Cancels a fade still under way, which would otherwise overwrite the alpha on the next
      // update.
      _dimmerTime = -1;
    }
  }
  // Phase 1 makes the runner pass one step before it plays, so further requests made meanwhile
  // join the same run.
  _phase = 1;
}

// Hands out an idle copy of the kind, newest first, or makes one. The caller has to record it in
// _flying, since Despawn finds the item's kind there.
TweenFXMoveItem* VorlaxUIFxSystem::Spawn(FlyKind kind) {
  auto& idle = _idle[size_t(kind)];
  while (!idle.empty()) {
    TweenFXMoveItem* item = core::LiveOrNull(idle.back());
    // Popped before the check, so copies destroyed while idle drop out of the pool.
    idle.pop_back();
    if (item) return item;
  }
  if (!makeFly) return nullptr;
  TweenFXMoveItem& made = makeFly(kind, gameObject());
  // Set once when the copy is made; it stays in place when the copy is reused.
  made.onPlayDone = [self = engine::Weak<VorlaxUIFxSystem>(*this)](TweenFXMoveItem& item) {
    if (VorlaxUIFxSystem* system = core::LiveOrNull(self)) system->Despawn(item);
  };
  return &made;
}

void VorlaxUIFxSystem::Despawn(TweenFXMoveItem& item) {
  // The copy stays switched on, idle with its icons hidden, ready for the next flight.
  for (size_t i = 0; i < _flying.size(); ++i)
    if (_flying[i].item.Get() == &item) {
      // Read the kind before the erase below, which removes the record. A second call for the same
      // item finds no record, so a copy can't enter the pool twice.
      _idle[size_t(_flying[i].kind)].emplace_back(item);
      _flying.erase(_flying.begin() + ptrdiff_t(i));
      return;
    }
}

void VorlaxUIFxSystem::PlayEntry(TweenFXItemTemp& entry, int order) {
  // Spaces out the flights of a phase: the first starts without extra delay, the third 0.4 s
  // later.
  entry.config.additionalModeDelay = float(order) * stagger;
  gameObject().SetAsLastSibling();
  TweenFXMoveItem* item = Spawn(entry.kind);
  if (!item) {
    // No template to fly with: land everything at once, so the counters still reach their totals.
    for (int i = 0; i < entry.config.count; ++i)
      if (entry.config.onFinished) entry.config.onFinished(i);
    return;
  }
  item->gameObject().SetActive(true);
  item->gameObject().SetAsLastSibling();
  entry.instance = item;
  // Recorded before Play, so that a flight finds its record when it ends, even if that happens
  // inside the call.
  _flying.push_back({*item, entry.kind});
  // Each start replaces the last, so the runner waits for the flight started most recently.
  _waitFor = *item;
  // Moves the config away; the entry's config must not be read after this.
  item->Play(std::move(entry.config));
}

// Advances the run by one step per frame. Phase 1 prepares, 2 starts the normal flights, 3 waits
// for the last of them, 4 plays the special ones singly and decides whether the run ends; 0 is
// idle.
void VorlaxUIFxSystem::StepRunner() {
  auto waiting = [&] {
    TweenFXMoveItem* item = core::LiveOrNull(_waitFor);
    // An item that was destroyed counts as landed, so it can't block the queue.
    return item && item->Moving();
  };
  // Entries are played by index: a callback of a play may queue more, which the walk then reaches.
  auto walk = [&](bool special) -> bool {
    // No increment after an erase, because the next entry slides into the same index.
    for (size_t i = 0; i < _queue.size();) {
      if (_queue[i].isSpecial != special) {
        ++i;
        continue;
      }
      if (_queue[i].delay > 0) {
        // One entry counts down at a time and holds back those of its group behind it, so delays
        // add up: 0.5 s and then 0.3 s starts the second about 0.8 s in.
        _queue[i].delay -= engine::Time().deltaTime;
        return false;
      }
      // Taken out of the queue before it plays, since a callback that queues more may reallocate
      // the vector and leave a reference dangling.
      TweenFXItemTemp entry = std::move(_queue[i]);
      _queue.erase(_queue.begin() + ptrdiff_t(i));
      PlayEntry(entry, _order++);
      if (special) return false;  // special flights play one after another
    }
    return true;
  };
  switch (_phase) {
    case 1:  // one frame's wait, then the normal phase
      if (_queue.empty()) {
        _runningQueue = false;
        _phase = 0;
        return;
      }
      _phase = 2;
      _order = 0;
      // Forgets the flight of the phase before, so the checks below see just what this phase
      // starts.
      _waitFor = {};
      return;
    case 2: {
      // Stays in this phase until no normal entry is left, including those added meanwhile.
      if (!walk(false)) return;
      // _order counts the flights of this phase; at 0 nothing was started, so there is no warm-up
      // to time the fade by.
      if (TweenFXMoveItem* last = core::LiveOrNull(_waitFor); last && _order > 0)
        FadeOutDimmer(last->GetWarmUpDuration());
      _phase = 3;
      [[fallthrough]];
    }
    case 3:
      if (waiting()) return;
      _phase = 4;
      _order = 0;
      // With nothing to wait for, the next case goes straight on and the first special flight can
      // start in this same frame.
      _waitFor = {};
      [[fallthrough]];
    case 4:
      if (waiting()) return;
      if (std::any_of(_queue.begin(), _queue.end(), [](const TweenFXItemTemp& e) { return e.isSpecial; })) {
        // Starts at most one flight, or counts down its delay; the wait above then holds the next
        // one back until it has stopped moving.
        walk(true);
        return;
      }
      if (_queue.empty()) {
        // Clearing the flag lets the next request sort the queue and begin a new run.
        _runningQueue = false;
        _phase = 0;
        return;
      }
      _phase = 1;  // more came in: wait a frame and play them in this run
      return;
    default:
      return;
  }
}

void VorlaxUIFxSystem::FadeOutDimmer(float delay) {
  engine::Image* dimmer = core::LiveOrNull(m_dimmerOverlay);
  // A dimmer that is already off needs no fade, and starting one would switch it on again in
  // StepDimmer.
  if (!dimmer || !dimmer->gameObject().ActiveSelf()) return;
  _dimmerDelay = delay;
  _dimmerTime = 0;
}

void VorlaxUIFxSystem::StepDimmer() {
  if (_dimmerTime < 0) return;
  engine::Image* dimmer = core::LiveOrNull(m_dimmerOverlay);
  if (!dimmer) {
    _dimmerTime = -1;
    return;
  }
  _dimmerTime += engine::Time().deltaTime;
  // The delay keeps t at 0 first: with a delay of 0.5 s, the alpha at 1 s is 0.9 * 0.5 = 0.45.
  float t = std::clamp((_dimmerTime - _dimmerDelay) / dimmerFade, 0.0f, 1.0f);
  // Hides this dimmer while the main one shows, so the two don't darken the screen twice; it comes
  // back if the main one goes before the fade ends.
  if (engine::Image* main = core::LiveOrNull(m_mainDimmerOverlay))
    dimmer->gameObject().SetActive(!main->gameObject().ActiveInHierarchy());
  dimmer->color.a = dimmerAlpha * (1 - t);
  // Comes after the visibility switch above, so that the finished fade has the last word.
  if (t >= 1) {
    dimmer->gameObject().SetActive(false);
    _dimmerTime = -1;
  }
}

void VorlaxUIFxSystem::Update() {
  StepRunner();
  StepDimmer();
}

// ---- Arrival ----------------------------------------------------------------------------------------------------

void VorlaxUIFxSystem::ReachTarget(RectTransform& target) {
  PunchScale(target.gameObject(), 0.1f, 0.4f);
  ArrivalSparkle* sparkle = nullptr;
  // Takes the first sparkle that isn't playing. A new one is made when all are busy, so the pool
  // grows to the most bursts that overlap.
  for (const auto& candidate : burstParticle)
    if (ArrivalSparkle* live = core::LiveOrNull(candidate); live && !live->Playing()) {
      sparkle = live;
      break;
    }
  if (!sparkle && makeSparkle) {
    sparkle = &makeSparkle(gameObject());
    burstParticle.emplace_back(*sparkle);
  }
  auto* own = Get<RectTransform>();
  if (!sparkle || !own) return;
  Vec2 point{0};
  // Goes through the screen because the target may sit under another canvas; if the conversion
  // fails, the sparkle keeps its earlier position.
  if (ScreenToOwn(*own, target.ScreenRect().Center(), point))
    sparkle->gameObject().GetOrAdd<RectTransform>().anchoredPosition = point;
  sparkle->gameObject().SetAsLastSibling();
  sparkle->Play();
}

// ---- Counter flights --------------------------------------------------------------------------------------------

void VorlaxUIFxSystem::FlyCounter(const CounterFlight& flight, RectTransform* moveFrom) {
  // Member pointers let one routine serve coins, lives, unlimited time and pass points.
  int32_t& current = this->*flight.current;
  int32_t& processing = this->*flight.processing;
  if (flight.target == processing && processing != 0) return;  // already in flight
  // Counts from the total already being flown to, so a second request flies just what is new:
  // landed 50, flying to 80, new target 100 gives a gain of 20.
  int32_t start = processing != 0 ? processing : current;
  int32_t gain = flight.target - start;
  if (gain <= 0 || !flight.to) {
    // A fall, or nowhere to land: the counter takes its value at once.
    current = flight.target;
    processing = 0;
    flight.show(*this, current, false);
    return;
  }
  processing = flight.target;
  int count = 1;
  int32_t share = gain;
  // Splits the gain evenly over up to ten icons: 57 gives 10 icons of 5 with 7 left over, 7 gives
  // 7 icons of 1.
  if (flight.maxIcons > 1) {
    count = gain >= 10 ? 10 : int(gain);
    share = gain >= 10 ? gain / 10 : 1;
  }
  int32_t remainder = gain - share * count;
  TweenFXMoveItem::Config config;
  config.moveFrom = StartOr(moveFrom) ? engine::Weak<RectTransform>(*StartOr(moveFrom)) : engine::Weak<RectTransform>();
  config.moveTo = *flight.to;
  config.count = count;
  config.icon = Sprite(flight.icon);
  config.displayValue = flight.label;
  // Icons take the size of the widget they land on.
  config.sizeIcon = {flight.to->Size().x, flight.to->Size().y, 0};
  // Copied out because the callback runs long after flight, a reference to the caller's temporary,
  // is gone.
  auto member = flight.current;
  auto inFlight = flight.processing;
  auto show = flight.show;
  engine::Weak<VorlaxUIFxSystem> self(*this);
  engine::Weak<RectTransform> to(*flight.to);
  config.onFinished = [self, member, inFlight, show, to, share, remainder, count](int index) {
    VorlaxUIFxSystem* system = core::LiveOrNull(self);
    if (!system) return;
    // The last icon also brings the remainder, so the sum is exact: with 57, nine icons add 5 each
    // and the last adds 12.
    system->*member += share + (index == count - 1 ? remainder : 0);
    show(*system, system->*member, true);
    if (RectTransform* target = core::LiveOrNull(to)) system->ReachTarget(*target);
    if (index == count - 1) system->*inFlight = 0;
  };
  QueueTweenFX(false, flight.kind, std::move(config));
}

void VorlaxUIFxSystem::ShowMoney(VorlaxUIFxSystem& system, int32_t value, bool bounce) {
  if (MoneyView* view = core::LiveOrNull(system.moneyView)) {
    view->SetMoney(value);
    if (bounce) view->Bounce();
  }
}

// The value is ignored because the view reads the lives count from its own source.
void VorlaxUIFxSystem::ShowEnergy(VorlaxUIFxSystem& system, int32_t, bool bounce) {
  if (EnergyView* view = core::LiveOrNull(system.energyView)) {
    view->Refresh();
    if (bounce) view->Bounce();
  }
}

void VorlaxUIFxSystem::ShowInfTime(VorlaxUIFxSystem& system, int32_t value, bool bounce) {
  if (EnergyView* view = core::LiveOrNull(system.energyView)) {
    view->SetInfTime(float(std::max(0, value)));
    if (bounce) view->Bounce();
  }
}

void VorlaxUIFxSystem::ShowPassPoints(VorlaxUIFxSystem& system, int32_t, bool bounce) {
  // Reports landings alone: when the counter is set without a flight, bounce is false and nothing
  // is called.
  if (bounce && system.onPassPointLanded) system.onPassPointLanded();
}

void VorlaxUIFxSystem::TweenMoney(RectTransform* moveFrom) {
  IPlayerData* data = Data();
  if (!data) return;
  MoneyView* view = core::LiveOrNull(moneyView);
  int32_t target = data->GetCurrency(Currency::COIN);
  // Without a bound view the landing point is null, and FlyCounter then sets the total at once.
  FlyCounter({&VorlaxUIFxSystem::currentMoney, &VorlaxUIFxSystem::processingMoney, target, 10, FlyKind::Money,
              IconOr(&data::GameConfigData::moneyIcon, "coin"),
              Times(target - (processingMoney ? processingMoney : currentMoney)),
              view ? view->IconTransform() : nullptr, &ShowMoney},
             moveFrom);
}

// A flight for show: it changes no counter, and each landing just kicks the target and plays a
// sparkle.
void VorlaxUIFxSystem::TweenGain(data::ResourceType type, int32_t gain, RectTransform* moveFrom, RectTransform* to) {
  if (gain <= 0 || !to) return;
  static constexpr std::string_view icons[data::ResourceTypeCount] = {
      "coin", "heart", "freezer", "hammer", "bomb", "infinity", "star", "time_extra", "rocket"};
  int index = int(type);
  TweenFXMoveItem::Config config;
  if (RectTransform* from = StartOr(moveFrom)) config.moveFrom = *from;
  config.moveTo = *to;
  // Coins fly as up to ten icons; anything else is a single icon whose label carries the amount.
  config.count = type == data::ResourceType::Coin ? std::min(10, int(gain)) : 1;
  config.icon = Sprite(index >= 0 && index < data::ResourceTypeCount ? icons[index] : "coin");
  config.displayValue = "+" + std::to_string(gain);
  engine::Weak<VorlaxUIFxSystem> self(*this);
  engine::Weak<RectTransform> target(*to);
  config.onFinished = [self, target](int) {
    VorlaxUIFxSystem* system = core::LiveOrNull(self);
    if (RectTransform* landed = core::LiveOrNull(target); system && landed) system->ReachTarget(*landed);
  };
  QueueTweenFX(false, type == data::ResourceType::Coin ? FlyKind::Money : FlyKind::Any, std::move(config));
}

// Serves a counter other than the bound one. It works from what that counter shows and leaves the
// current and processing totals alone.
void VorlaxUIFxSystem::TweenMoneyTo(MoneyView& counter, RectTransform* moveFrom) {
  IPlayerData* data = Data();
  if (!data) return;
  int32_t target = data->GetCurrency(Currency::COIN);
  // A counter never set shows -1 and counts as no gain, so it takes the total directly instead of
  // flying the whole balance.
  int64_t gain = counter.Shown() < 0 ? 0 : target - counter.Shown();
  RectTransform* to = counter.IconTransform();
  if (gain <= 0 || !to) {
    counter.SetMoney(target);
    return;
  }
  int count = gain >= 10 ? 10 : int(gain);
  int64_t share = gain >= 10 ? gain / 10 : 1;
  int64_t remainder = gain - share * count;
  TweenFXMoveItem::Config config;
  if (RectTransform* from = StartOr(moveFrom)) config.moveFrom = *from;
  config.moveTo = *to;
  config.count = count;
  config.icon = Sprite(IconOr(&data::GameConfigData::moneyIcon, "coin"));
  config.displayValue = Times(int32_t(gain));
  engine::Weak<VorlaxUIFxSystem> self(*this);
  engine::Weak<MoneyView> view(counter);
  config.onFinished = [self, view, share, remainder, count](int index) {
    MoneyView* live = core::LiveOrNull(view);
    if (!live) return;
    // Adds to what is shown at that moment, so each icon builds on the one before.
    live->SetMoney(live->Shown() + share + (index == count - 1 ? remainder : 0));
    live->Bounce();
    // Looked up after the counter is updated: the amount still lands if the system is gone, just
    // without the sparkle.
    VorlaxUIFxSystem* system = core::LiveOrNull(self);
    if (RectTransform* icon = live->IconTransform(); system && icon) system->ReachTarget(*icon);
  };
  QueueTweenFX(false, FlyKind::Money, std::move(config));
}

void VorlaxUIFxSystem::TweenEnergy(RectTransform* moveFrom) {
  IPlayerData* data = Data();
  if (!data) return;
  int32_t target = data->GetCurrency(Currency::ENERGY);
  // Nothing changed and nothing is flying, so even the view's refresh is skipped.
  if (target == currentEnergy && processingEnergy == 0) return;
  EnergyView* view = core::LiveOrNull(energyView);
  // One icon at most, so the whole gain lands in a single step.
  FlyCounter({&VorlaxUIFxSystem::currentEnergy, &VorlaxUIFxSystem::processingEnergy, target, 1, FlyKind::Money,
              IconOr(&data::GameConfigData::energyIcon, "heart"), Times(target - currentEnergy),
              view ? view->IconTransform() : nullptr, &ShowEnergy},
             moveFrom);
}

void VorlaxUIFxSystem::TweenInfEnergyTime(RectTransform* moveFrom) {
  IPlayerData* data = Data();
  if (!data) return;
  int32_t target = int32_t(data->EnergyTime());
  // The same starting point FlyCounter uses, so the label names the time that really flies.
  int32_t start = processingInfEnergyTime != 0 ? processingInfEnergyTime : currentInfEnergyTime;
  std::string label(util::AppendSecsToHMSOne(util::Empty(), target - start));
  EnergyView* view = core::LiveOrNull(energyView);
  FlyCounter({&VorlaxUIFxSystem::currentInfEnergyTime, &VorlaxUIFxSystem::processingInfEnergyTime, target, 1,
              FlyKind::Any, IconOr(&data::GameConfigData::unlimitedEnergyIcon, "infinity"), std::move(label),
              view ? view->IconTransform() : nullptr, &ShowInfTime},
             moveFrom);
}

void VorlaxUIFxSystem::TweenBattlePass(RectTransform* moveFrom) {
  // Pass points come from the local data, so this works without the module's player data.
  int32_t target = data::LocalDataManager::Instance().BattlePassCachePoint();
  bool halloween = data::LocalDataManager::Instance().BattlePassType() == int32_t(data::BattlePassType::Halloween);
  int32_t start = processingBattlePassPoint != 0 ? processingBattlePassPoint : currentBattlePassPoint;
  FlyCounter({&VorlaxUIFxSystem::currentBattlePassPoint, &VorlaxUIFxSystem::processingBattlePassPoint, target, 10,
              FlyKind::BattlePass,
              halloween ? IconOr(&data::GameConfigData::battleIconHlw, "ticket")
                        : IconOr(&data::GameConfigData::battleIcon, "ticket"),
              Times(target - start), core::LiveOrNull(battlePassIcon), &ShowPassPoints},
             moveFrom);
}

// ---- Single flights ---------------------------------------------------------------------------------------------

namespace {

TweenFXMoveItem::Config Single(RectTransform* from, RectTransform* to, engine::Sprite icon, std::string label) {
  TweenFXMoveItem::Config config;
  // A missing end is left unset, since a null pointer can't be dereferenced to fill it.
  if (from) config.moveFrom = *from;
  if (to) config.moveTo = *to;
  config.count = 1;
  config.icon = icon;
  config.displayValue = std::move(label);
  return config;
}

}  // namespace

void VorlaxUIFxSystem::TweenPreBoosterTimer(RectTransform* moveFrom, RectTransform* moveTo, int seconds,
                                            std::function<void()> onFinished) {
  auto config = Single(StartOr(moveFrom), moveTo, Sprite(IconOr(&data::GameConfigData::clockIcon, "time_extra")),
                       "+" + std::to_string(seconds) + "s");
  // Drops the icon index; with a count of 1 the callback runs once.
  config.onFinished = [onFinished = std::move(onFinished)](int) {
    if (onFinished) onFinished();
  };
  QueueTweenFX(false, FlyKind::Clock, std::move(config));
}

void VorlaxUIFxSystem::TweenMirrowRace(RectTransform* moveFrom, RectTransform* moveTo,
                                       std::function<void()> onFinished) {
  // Starts exactly from moveFrom, with no fallback to the launch or default point as in the other
  // single flights.
  auto config = Single(moveFrom, moveTo, Sprite(IconOr(&data::GameConfigData::mirrowRaceIcon, "trophy")), "");
  config.onFinished = [onFinished = std::move(onFinished)](int) {
    if (onFinished) onFinished();
  };
  QueueTweenFX(false, FlyKind::MirrowRace, std::move(config));
}

// Flies a given number of seconds to the heart, independent of the counter's totals; the caller
// applies the time in onFinished.
void VorlaxUIFxSystem::TweenInfEnergyTime(RectTransform* moveFrom, int seconds, std::function<void()> onFinished) {
  RectTransform* heart = core::LiveOrNull(heartTransform);
  auto config = Single(StartOr(moveFrom), heart, Sprite(IconOr(&data::GameConfigData::unlimitedEnergyIcon, "infinity")),
                       std::string(util::AppendSecsToHMSOne(util::Empty(), seconds)));
  engine::Weak<VorlaxUIFxSystem> self(*this);
  engine::Weak<RectTransform> to = heart ? engine::Weak<RectTransform>(*heart) : engine::Weak<RectTransform>();
  config.onFinished = [self, to, onFinished = std::move(onFinished)](int) {
    // Called before the system is looked up, so the caller hears of the landing even when the
    // system or the heart is gone.
    if (onFinished) onFinished();
    VorlaxUIFxSystem* system = core::LiveOrNull(self);
    if (RectTransform* target = core::LiveOrNull(to); system && target) system->ReachTarget(*target);
  };
  QueueTweenFX(false, FlyKind::Heart, std::move(config));
}

void VorlaxUIFxSystem::TweenBooster(RectTransform* moveFrom, int boosterType) {
  RectTransform* play = core::LiveOrNull(playButton);
  // The play button is the target while it is visible, otherwise the main tab.
  RectTransform* to = play && play->gameObject().ActiveInHierarchy() ? play : core::LiveOrNull(mainTab);
  auto config = Single(StartOr(moveFrom), to, Sprite(BoosterIcon(boosterType)), "");
  // Keeps the size of the widget the booster leaves from; without one the item's default applies.
  if (moveFrom) config.sizeIcon = {moveFrom->Size().x, moveFrom->Size().y, 0};
  engine::Weak<VorlaxUIFxSystem> self(*this);
  engine::Weak<RectTransform> target = to ? engine::Weak<RectTransform>(*to) : engine::Weak<RectTransform>();
  config.onFinished = [self, target, boosterType](int) {
    VorlaxUIFxSystem* system = core::LiveOrNull(self);
    if (!system) return;
    // Checked because the type comes from the caller and would index past the array otherwise.
    if (boosterType >= 0 && size_t(boosterType) < system->processingBoosters.size())
      system->processingBoosters[size_t(boosterType)] = 0;
    if (RectTransform* landed = core::LiveOrNull(target)) system->ReachTarget(*landed);
  };
  QueueTweenFX(false, FlyKind::Any, std::move(config));
}

void VorlaxUIFxSystem::TweenReward(const data::ResourceData& reward, bool activeDimmer, RectTransform* moveFrom) {
  // Set before the flight is queued, because the queue reads the flag when it starts a run.
  dimmerActive = activeDimmer;
  switch (reward.resourceType) {
    case data::ResourceType::FreezerBooster:
    case data::ResourceType::HammerBooster:
    case data::ResourceType::BombBooster:
      // Relies on the three boosters being consecutive in the enum with the freezer first, giving
      // the indexes 0, 1 and 2 that BoosterIcon expects.
      TweenBooster(moveFrom, int(reward.resourceType) - int(data::ResourceType::FreezerBooster));
      break;
    // Counters fly what they gained since they last showed; a second reward of the same counter adds nothing.
    case data::ResourceType::Coin:
      TweenMoney(moveFrom);
      break;
    case data::ResourceType::Lives:
      TweenEnergy(moveFrom);
      break;
    case data::ResourceType::UnlimitedPlayTime:
      TweenInfEnergyTime(moveFrom);
      break;
    default:
      break;
  }
}

bool VorlaxUIFxSystem::IsRewardChestShown() const {
  PopupRewardChest* popup = core::LiveOrNull(popupRewardChest);
  return popup && popup->gameObject().ActiveInHierarchy();
}

void VorlaxUIFxSystem::TweenRewards(std::vector<data::ResourceData> rewards, int chestIndex, bool bestChest,
                                    bool showReceiveFx, std::function<void()> onClose) {
  PopupRewardChest* popup = core::LiveOrNull(popupRewardChest);
  if (!popup) {
    // Without the popup the rewards are still handed over.
    if (onClose) onClose();
    return;
  }
  popup->gameObject().SetActive(true);
  popup->Init(std::move(rewards), chestIndex, bestChest, showReceiveFx, std::move(onClose));
}

// Takes over the player's totals without any flight, so later flights start from these values.
void VorlaxUIFxSystem::RefreshProcessData() {
  IPlayerData* data = Data();
  if (!data) return;
  currentMoney = data->GetCurrency(Currency::COIN);
  currentEnergy = data->GetCurrency(Currency::ENERGY);
  currentInfEnergyTime = int32_t(data->EnergyTime());
  currentBattlePassPoint = data::LocalDataManager::Instance().BattlePassCachePoint();
  if (MoneyView* view = core::LiveOrNull(moneyView)) view->SetMoney(currentMoney);
  if (EnergyView* view = core::LiveOrNull(energyView)) view->SetInfTime(float(currentInfEnergyTime));
  // Bounded by the player's types and by the array, whichever is smaller.
  for (int32_t i = 0; i < data->TotalNumberBoosterTypes() && size_t(i) < currentBoosters.size(); ++i) {
    currentBoosters[size_t(i)] = data->GetBoosterCount(i);
    processingBoosters[size_t(i)] = 0;
  }
}

// ---- The module -------------------------------------------------------------------------------------------------

namespace {
// Caches the module weakly, so a destroyed one reads as empty and is searched for again.
struct ModuleSlot {
  engine::Weak<VorlaxSystem> instance;
};
}  // namespace

VorlaxSystem* VorlaxSystem::Instance() {
  auto& slot = core::Of<ModuleSlot>();
  if (VorlaxSystem* live = core::LiveOrNull(slot.instance)) return live;
  // Reached when no live module is cached; while none exists, each call repeats this search of the
  // world.
  VorlaxSystem* found = engine::Runtime::Current().world().FindObjectOfType<VorlaxSystem>(true);
  if (found && core::IsLive(found)) slot.instance = *found;
  return core::IsLive(found) ? found : nullptr;
}

void VorlaxSystem::OnCreate() {
  auto& slot = core::Of<ModuleSlot>();
  // The first live module keeps the slot; one created later doesn't replace it.
  if (!core::LiveOrNull(slot.instance)) slot.instance = *this;
}

void VorlaxSystem::SetBlocker(bool on) {
  if (engine::GameObject* object = core::LiveOrNull(blocker)) object->SetActive(on);
}

void VorlaxSystem::ClaimRewards(std::vector<data::ResourceData> rewards, int chestIndex) {
  auto grant = [](const std::vector<data::ResourceData>& list) {
    data::LocalDataManager::Instance().AddResources(list, data::ResourceEarnSourceType::BattlePass, true, true);
  };
  VorlaxUIFxSystem* fx = UIFXSystem();
  // A single reward, an empty list or a missing effect system skips the popup and grants at once.
  if (rewards.size() < 2 || !fx) {
    ui::UiServices::Current().PlaySound("sfx_booster_appear");
    grant(rewards);
    return;
  }
  // Copied before the list is moved into the popup, since the grant happens later, when the popup
  // closes. Without a popup, TweenRewards calls the closure at once, so the grant is made either
  // way.
  std::vector<data::ResourceData> granted = rewards;
  fx->TweenRewards(std::move(rewards), chestIndex, false, false,
                   [grant, granted = std::move(granted)] { grant(granted); });
}

// Writes the reward to the player data without starting a flight; the counters catch up when a
// Tween method or a refresh next reads the totals.
void VorlaxSystem::ClaimReward(const data::ItemReward& reward) {
  IPlayerData* data = PlayerData();
  if (!data) return;
  using data::PlayerDataTypes::RewardType;
  switch (reward.type) {
    case RewardType::Cash:
      data->SetCurrency(Currency::COIN, data->GetCurrency(Currency::COIN) + reward.amount);
      break;
    case RewardType::Energy:
      data->SetCurrency(Currency::ENERGY, data->GetCurrency(Currency::ENERGY) + reward.amount);
      break;
    case RewardType::EnergyInfTime:
      data->AddInfinityTime(float(reward.amount));
      break;
    case RewardType::Booster:
      data->SetBoosterCount(reward.boosterType, data->GetBoosterCount(reward.boosterType) + 1);
      break;
    // Changes nothing in the player data for this type.
    case RewardType::Multiple:
      break;
  }
}

}  // namespace presentation
