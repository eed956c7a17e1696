#pragma once
// Rewards earned outside the board fly as icons from where they were earned to the counter that holds them, and
// the counter bounces as each lands. VorlaxUIFxSystem queues the flights and plays them in order, each phase's
// moves starting 0.2 s apart; a counter flight reads its target from the player data and counts the counter up
// to it as the icons land, so the counter ends on the player's real total. VorlaxSystem is the scene's holder of
// the fly system, its input blocker and its player data, and grants claimed chests.
//
// Entry points for screens that show counters (all main thread; a null start uses the system's default start):
//   TweenMoney(from)       coins fly to the bound money view and count it up to the player's coins
//   TweenMoneyTo(view, from)  the same to a counter of the caller's own (the win modal's)
//   TweenGain(type, gain, from, to)  icons alone, for a counter that counts itself (the menu's header)
//   TweenEnergy(from)      a heart flies to the bound energy view
//   TweenRewards(...)      opens the reward chest popup, which grants once on close
// A screen binds its own counters with BindMoneyView / BindEnergyView (the menu's header, the win modal).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/ResourceData.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/fly/CounterViews.h"
#include "presentation/fly/FlyPlayerData.h"
#include "presentation/fly/TweenFXMoveItem.h"

namespace presentation {

class PopupRewardChest;

// The fly templates, one pool of copies each.
enum class FlyKind : uint8_t { Money, MirrowRace, BattlePass, Clock, Any, Heart, Chest };
inline constexpr int FlyKindCount = 7;

// A small star burst where an icon lands; pooled by the fly system, it hides its rays when done.
class ArrivalSparkle final : public engine::Component {
 public:
  std::vector<engine::Weak<engine::Image>> rays;  // spread out and fade over the lifetime
  float lifetime = 0.6f;
  float holdSeconds = 1.0f;  // until it goes back to the pool

  void Play();
  bool Playing() const { return _time >= 0; }

 protected:
  void Update() override;

 private:
  float _time = -1;
};

class VorlaxUIFxSystem final : public engine::Component {
 public:
  // A queued request.
  struct TweenFXItemTemp {
    FlyKind kind = FlyKind::Any;
    TweenFXMoveItem* instance = nullptr;  // the copy that plays it, once started
    bool isSpecial = false;
    float delay = 0;
    TweenFXMoveItem::Config config;
  };

  engine::Weak<engine::Image> m_dimmerOverlay;      // behind a run of flights
  engine::Weak<engine::Image> m_mainDimmerOverlay;  // the screen's own dimmer, if any
  engine::Weak<PopupRewardChest> popupRewardChest;
  engine::Weak<MoneyView> moneyView;
  engine::Weak<EnergyView> energyView;
  engine::Weak<engine::RectTransform> heartTransform;       // unlimited lives land here
  engine::Weak<engine::RectTransform> mainTab, playButton;  // boosters land on the play button, else the tab
  engine::Weak<engine::RectTransform> battlePassIcon;       // the pass button's icon, where pass points land
  std::function<void()> onPassPointLanded;                  // the pass button's bounce as each point lands
  engine::Weak<engine::RectTransform> defaultStartPoint;
  // Makes a fly copy of a kind under parent (content's templates); the system pools what it makes.
  std::function<TweenFXMoveItem&(FlyKind kind, engine::GameObject& parent)> makeFly;
  // Makes another arrival sparkle under parent when all are busy.
  std::function<ArrivalSparkle&(engine::GameObject& parent)> makeSparkle;
  std::vector<engine::Weak<ArrivalSparkle>> burstParticle;

  // Counters: what is shown so far, and the target of the flight in progress (0: none in progress).
  int32_t currentInfEnergyTime = 0, processingInfEnergyTime = 0;
  int32_t currentMoney = 0, processingMoney = 0;
  int32_t currentEnergy = 0, processingEnergy = 0;
  int32_t currentBattlePassPoint = 0, processingBattlePassPoint = 0;
  std::array<int32_t, 4> currentBoosters{}, processingBoosters{};
  bool dimmerActive = false;  // the next run shows the dimmer

  // Binds a screen's counter as the target of coin (or lives) flights and shows the current count on it at once.
  void BindMoneyView(MoneyView& view);
  void BindEnergyView(EnergyView& view);

  void QueueTweenFX(bool isSpecial, FlyKind kind, TweenFXMoveItem::Config config, float delay = 0);
  // Whether the reward chest popup is up (opened and not yet closed).
  bool IsRewardChestShown() const;
  void TweenRewards(std::vector<data::ResourceData> rewards, int chestIndex, bool bestChest, bool showReceiveFx,
                    std::function<void()> onClose);
  void TweenReward(const data::ResourceData& reward, bool activeDimmer, engine::RectTransform* moveFrom);
  void TweenBattlePass(engine::RectTransform* moveFrom);
  void TweenMirrowRace(engine::RectTransform* moveFrom, engine::RectTransform* moveTo,
                       std::function<void()> onFinished);
  void TweenPreBoosterTimer(engine::RectTransform* moveFrom, engine::RectTransform* moveTo, int seconds,
                            std::function<void()> onFinished);
  void TweenInfEnergyTime(engine::RectTransform* moveFrom, int seconds, std::function<void()> onFinished);
  void TweenInfEnergyTime(engine::RectTransform* moveFrom);
  void TweenMoney(engine::RectTransform* moveFrom);
  // The icons of a gain fly from moveFrom to `to` and bounce it, with no counter of their own: for a screen that
  // counts its counter itself as they arrive (the menu's header). Coins come in up to ten icons, the rest alone.
  void TweenGain(data::ResourceType type, int32_t gain, engine::RectTransform* moveFrom, engine::RectTransform* to);
  // Coins fly from moveFrom to a counter of the caller's own (a modal's) and count it from what it shows up to the
  // player's coins; the bound money view is left alone. A counter that shows nothing yet takes the total at once.
  void TweenMoneyTo(MoneyView& counter, engine::RectTransform* moveFrom);
  void TweenEnergy(engine::RectTransform* moveFrom);
  void TweenBooster(engine::RectTransform* moveFrom, int boosterType);
  // Flights asked for during this frame with no start of their own start from `from`: a chest hands its rewards
  // over and the screens its grant tells then fly them from the chest's tiles.
  void LaunchThisFrameFrom(engine::RectTransform& from);
  // Shows the player data's counts on the counters, dropping nothing in flight.
  void RefreshProcessData();
  // The kick and sparkle of an icon landing on target.
  void ReachTarget(engine::RectTransform& target);

  bool RunningQueue() const { return _runningQueue; }
  size_t Queued() const { return _queue.size(); }
  // Fly copies in the air now.
  int Flying() const;

 protected:
  void Start() override { RefreshProcessData(); }
  void Update() override;

 private:
  // A counter flight: the shown and in-flight members, the target read from the data, how many icons at most,
  // and how the counter shows a value.
  struct CounterFlight {
    int32_t VorlaxUIFxSystem::* current;
    int32_t VorlaxUIFxSystem::* processing;
    int32_t target;
    int maxIcons;
    FlyKind kind;
    std::string_view icon;
    std::string label;
    engine::RectTransform* to;
    void (*show)(VorlaxUIFxSystem& system, int32_t value, bool bounce);
  };
  void FlyCounter(const CounterFlight& flight, engine::RectTransform* moveFrom);
  static void ShowMoney(VorlaxUIFxSystem& system, int32_t value, bool bounce);
  static void ShowEnergy(VorlaxUIFxSystem& system, int32_t value, bool bounce);
  static void ShowInfTime(VorlaxUIFxSystem& system, int32_t value, bool bounce);
  static void ShowPassPoints(VorlaxUIFxSystem& system, int32_t value, bool bounce);
  TweenFXMoveItem* Spawn(FlyKind kind);
  void Despawn(TweenFXMoveItem& item);
  void PlayEntry(TweenFXItemTemp& entry, int order);
  void FadeOutDimmer(float delay);
  void StepDimmer();
  void StepRunner();
  engine::RectTransform* StartOr(engine::RectTransform* moveFrom) const;
  engine::Sprite Sprite(std::string_view key) const;
  IPlayerData* Data() const;

  engine::Weak<engine::RectTransform> _launchFrom;
  uint64_t _launchFrame = 0;
  std::vector<TweenFXItemTemp> _queue;
  std::vector<TweenFXItemTemp> _cacheQueue;
  std::array<std::vector<engine::Weak<TweenFXMoveItem>>, FlyKindCount> _idle;
  struct Airborne {
    engine::Weak<TweenFXMoveItem> item;
    FlyKind kind;
  };
  std::vector<Airborne> _flying;
  bool _runningQueue = false;
  // The runner: 0 idle, 1 a frame's wait before the normal phase, 2 normal phase, 3 waiting for the last normal
  // flight, 4 special phase.
  int _phase = 0;
  int _order = 0;
  engine::Weak<TweenFXMoveItem> _waitFor;
  float _dimmerDelay = -1, _dimmerTime = -1;
};

class VorlaxSystem final : public engine::Component {
 public:
  // The scene's fly module, or null.
  static VorlaxSystem* Instance();

  engine::Weak<engine::GameObject> blocker;
  engine::Weak<VorlaxUIFxSystem> uiFXSystem;
  // The data shown; the game's saved records unless a tool sets another.
  std::unique_ptr<IPlayerData> playerData = std::make_unique<GamePlayerData>();

  IPlayerData* PlayerData() const { return playerData.get(); }
  VorlaxUIFxSystem* UIFXSystem() const { return uiFXSystem.Get(); }
  void SetBlocker(bool on);
  // One reward is granted at once; two or more open the chest popup and are granted when it closes.
  void ClaimRewards(std::vector<data::ResourceData> rewards, int chestIndex);
  void ClaimReward(const data::ItemReward& reward);

 protected:
  void OnCreate() override;
};

}  // namespace presentation
