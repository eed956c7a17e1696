/*
 * Drives what follows a won or lost level: granting coins, offering revives and choosing where the
 * player goes next. In the win modal a press on Next or Claim ends in Grant, which credits the
 * coins and starts timed effects; the last timer picks home or the next level. In the lose modals
 * a revive by coins, ad or offer passes through Revive, while closing gives the level up or hands
 * over to the streak variant. The flags _granted, _exit and _revived let one outcome through per
 * opening, and Initialize resets them. Callbacks that may come late hold weak handles.
 */
#include "levelui/ResultModals.h"

#include <algorithm>

#include "core/CoreState.h"
#include "core/ui/Toast.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/navigation/Backdrop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/LevelTracking.h"
#include "levelui/LevelUiState.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/race/MirrowRaceModals.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace levelui {

using data::GameActionType;
using data::LevelEndType;
using data::ResourceType;

namespace {

using util::live::SetActive;
using util::live::SetText;
// Lets a caller choose a fallback when a modal has no template, instead of asking the navigator
// for it.
bool HasTemplate(std::string_view key) { return engine::Runtime::Current().world().HasTemplate(key); }
// With no video hook set, onReward is dropped and only the toast appears, so a caller must not
// wait for an answer.
void ShowRewardVideo(std::string_view placement, std::function<void()> onReward) {
  auto& show = ui::UiServices::Current().showRewardVideo;
  if (show) {
    show(placement, std::move(onReward));
  } else {
    core::ToastManager::Instance().Show("Failed to load Reward Ad!");
  }
}

}  // namespace

// ---- Win ----------------------------------------------------------------------------------------------------------

engine::Task<> ResultWinModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  // A new opening: nothing granted yet, and nothing left over from the last one.
  _opening = engine::CancellationSource();
  _granted = false;
  _claimPending = false;
  _exit = 0;
  winRewardCoins = BaseReward;
  // Drops the handlers of an earlier opening; without this a reused modal would run each handler
  // twice for one press.
  _clicks.Clear();
  // Grant switches both buttons off, so a new opening has to switch them on again.
  SetButtonsLive(true);

  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  int wonLevel = local.RealCurrentLevel() - 1;
  // The multiplier never falls below 2: a level multiplier of 1 gives "Claim X2" and 120 coins,
  // one of 3 gives "Claim X3" and 180.
  int multiplier = AdMultiplier(data::ConfigDataManager::Instance().GetCurrentLevelMultiply());

  SetActive(_winRewardContainer, false);
  SetText(_rewardedCoinsText, std::to_string(BaseReward));
  if (engine::Button* next = _nextButton.Get()) _clicks += next->onClick.Subscribe([this] { OnClickNextButton(); });
  SetText(_coinsText, ui::GroupedNumber(local.GetResource(ResourceType::Coin)));
  // The threshold is compared with the won level, not the current one: with a threshold of 5,
  // Claim first appears after winning level 5, when the current level is already 6.
  bool claimShown = wonLevel >= remote.CurrentUserSegmentationConfigData().EnabledRewardGameEndLevel();
  SetActive(_nextClaimX2Button, claimShown);
  SetActive(_claimGroup, claimShown);
  if (engine::Button* claim = _nextClaimX2Button.Get(); claim && claimShown)
    _clicks += claim->onClick.Subscribe([this] { OnClickNextClaimX2Button(); });
  SetText(_adRewardedCoinsText, std::to_string(multiplier * BaseReward));
  SetText(_adRewardedDescriptionText, "Claim X" + std::to_string(multiplier));
  // Opened with no win behind it (a preview of the modal, a new save) it names the first level, never level 0.
  SetText(_levelText, "Level " + std::to_string(std::max(1, wonLevel)));
  ui::UiServices::Current().PlaySound("sfx_win_game");

  const data::PiggyConfigData& piggy = remote.PiggyConfig();
  // The piggy bank is hidden while it is locked for the current level or once HasBreakPiggy is
  // true; no coins are added to it then.
  if (!piggy.IsUnlocked(local.RealCurrentLevel()) || local.HasBreakPiggy()) {
    SetActive(_piggyObject, false);
  } else {
    SetActive(_piggyObject, true);
    // PlayPiggyBankEffect divides by this value, so a configured maximum of zero is raised to 1.
    int max = std::max(1, piggy.MaxCoins());
    if (local.PiggyBankCoin() < piggy.MaxCoins()) {
      // Read before the coins are added, so the effect can run from the old balance to the new
      // one. The balance is stored first; cutting the effect short loses only the animation.
      int previous = local.PiggyBankCoin();
      local.AddCoinToPiggyBank(piggy.CoinsPerWin());
      engine::Spawn(PlayPiggyBankEffect(Weak<ResultWinModal>(*this), previous, local.PiggyBankCoin(), max),
                    _opening.Token());
    } else {
      // A full bank takes no more coins and shows its full state at once, without the effect.
      if (setPiggyFill) setPiggyFill(1);
      SetText(_piggyBankText, std::to_string(local.PiggyBankCoin()) + "/" + std::to_string(piggy.MaxCoins()));
    }
  }
  // A win ends the streak of losses that GiveUp counts up.
  local.SetLoseStreak(0);
  // The win is counted before the standings are read for the strip.
  if (liveops::LiveOpsManager* race = liveops::LiveOpsManager::Current()) race->CountLevelWin();
  engine::Spawn(UpdateMirrowRaceEvent(Weak<ResultWinModal>(*this)), _opening.Token());
}

// Static, with a weak handle, because the coroutine can outlast the modal: the handle is resolved
// again after the wait before anything is touched.
engine::Task<> ResultWinModal::UpdateMirrowRaceEvent(Weak<ResultWinModal> self) {
  ResultWinModal* modal = self.Get();
  liveops::LiveOpsManager* race = liveops::LiveOpsManager::Current();
  if (!modal) co_return;
  // The strip stays hidden while its rows are filled and reordered, and remains so if no race
  // stage is running.
  SetActive(modal->_mirrowRaceObject, false);
  if (!race || !race->IsMirrowRaceStageStarted() || !liveops::LiveOpsManager::IsUnlocked()) co_return;
  int target = race->CurrentMirrowRaceStageLevelTarget();
  const std::vector<data::DriverInfo>& drivers = race->MirrowRaceDrivers();
  // The leader: the first with the most wins, the player first among equals.
  size_t leader = 0;
  // Index 0 stands for the player and index i for drivers[i - 1]. With the player at 3 wins and
  // drivers at 3, 5 and 5, the leader ends as 2: the first driver only ties the player and the
  // third only ties the second.
  int best = race->TruePlayerMirrowRaceLevelReached();
  for (size_t i = 1; i <= drivers.size(); ++i)
    if (drivers[i - 1].TrueLevel > best) {
      leader = i;
      best = drivers[i - 1].TrueLevel;
    }
  // Rows from 1 on belong to the drivers. Rows without a driver are hidden, and drivers beyond the
  // last row are not displayed.
  for (size_t i = 1; i < modal->_mirrowRaceDrivers.size(); ++i) {
    liveops::MirrowRaceDriverWinScreenElement* row = modal->_mirrowRaceDrivers[i].Get();
    if (!row) continue;
    row->gameObject().SetActive(i <= drivers.size());
    if (i <= drivers.size()) row->UpdateProgress(drivers[i - 1].Name, drivers[i - 1].TrueLevel, target, leader == i);
  }
  if (!modal->_mirrowRaceDrivers.empty())
    if (liveops::MirrowRaceDriverWinScreenElement* you = modal->_mirrowRaceDrivers[0].Get())
      you->UpdateProgress(std::string(liveops::MirrowRaceTexts::Player), race->TruePlayerMirrowRaceLevelReached(),
                          target, leader == 0);
  // The strip runs from the fewest wins to the most. The modal's own list keeps its order: its first row stays the
  // player's for the next opening.
  std::vector<std::pair<liveops::MirrowRaceDriverWinScreenElement*, size_t>> rows;
  // rows.size() is read before the insertion, so each live row is paired with its position among
  // the live rows; this index later breaks ties.
  for (const auto& row : modal->_mirrowRaceDrivers)
    if (liveops::MirrowRaceDriverWinScreenElement* element = row.Get()) rows.emplace_back(element, rows.size());
  // Stable: among equal counts the list's order stands.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // Falls back to the stored index when neither row is less than the other, since std::sort
    // alone does not keep the order of equal elements.
    return *a.first < *b.first || (!(*b.first < *a.first) && a.second < b.second);
  });
  // Each call moves its row in front of those already moved, so the siblings end in the reverse of
  // the sorted order: A, B, C becomes C, B, A.
  for (const auto& [row, index] : rows) row->gameObject().SetAsFirstSibling();
  // The strip is revealed only on a later frame, after the reordering. The modal may have gone
  // during the wait, hence the second lookup.
  co_await engine::NextFrame(engine::FramePhase::Initialization);
  if (ResultWinModal* shown = self.Get()) SetActive(shown->_mirrowRaceObject, true);
}

// Counts the piggy bank from previous to now over one second of engine time, after a short hold on
// the old value. From 10 to 20 with a max of 100, the halfway point shows "15/100" and a fill of
// 0.15.
engine::Task<> ResultWinModal::PlayPiggyBankEffect(Weak<ResultWinModal> self, int previous, int now, int max) {
  // Captures by reference are valid across the waits here because the parameters live in the
  // coroutine's own frame. The modal itself is looked up on every call.
  auto show = [&](float value) {
    if (ResultWinModal* modal = self.Get()) {
      SetText(modal->_piggyBankText, std::to_string(int(value)) + "/" + std::to_string(max));
      if (modal->setPiggyFill) modal->setPiggyFill(value / float(max));
    }
  };
  show(float(previous));
  co_await engine::Delay(0.1f);
  for (float t = 0; t < 1;) {
    co_await engine::NextFrame();
    t += engine::Time().deltaTime;
    // The last frame usually carries t past 1; the clamp makes the count stop exactly on the new
    // balance.
    show(float(previous) + float(now - previous) * std::clamp(t, 0.0f, 1.0f));
  }
}

void ResultWinModal::SetButtonsLive(bool live) {
  for (const Weak<engine::Button>& button : {_nextButton, _nextClaimX2Button})
    if (engine::Button* b = button.Get()) b->interactable = live;
}

// The one place where the win reward is paid. The coins are credited before any animation starts,
// so leaving early cannot lose them, and winRewardCoins keeps the amount for the texts and the
// counter.
void ResultWinModal::Grant(int coins, data::ResourceEarnSourceType source) {
  if (_granted) return;
  _granted = true;
  // One grant for each opening: both buttons are spent.
  SetButtonsLive(false);
  winRewardCoins = coins;
  data::LocalDataManager::Instance().AddResource(ResourceType::Coin, coins, source, false, true);
  DisplayWinRewardEffect();
}

void ResultWinModal::OnClickNextButton() {
  // While a claim is pending Next does nothing, so the base reward cannot slip in ahead of the
  // video's.
  if (_granted || _claimPending) return;
  Grant(BaseReward, data::ResourceEarnSourceType::WinReward);
}

void ResultWinModal::OnClickNextClaimX2Button() {
  if (_granted || _claimPending) return;
  // Set before the video is requested, so that a second press cannot request another one.
  _claimPending = true;
  // Worked out at the press and captured, so the video pays the amount that applied when it was
  // requested.
  int coins = AdMultiplier(data::ConfigDataManager::Instance().GetCurrentLevelMultiply()) * BaseReward;
  Weak<ResultWinModal> self(*this);
  engine::CancellationToken opening = _opening.Token();
  ShowRewardVideo("WinRewardX2", [self, coins, opening] {
    ResultWinModal* modal = self.Get();
    // An answer that arrives after the modal has gone, or after this opening's token is cancelled,
    // grants nothing.
    if (!modal || opening.IsCancelled()) return;
    modal->_claimPending = false;
    modal->Grant(coins, data::ResourceEarnSourceType::WinRewardX2);
  });
  // A video that never pays leaves both buttons to the player again.
  engine::Invoke(
      0.1f,
      [self, opening] {
        // Runs 0.1 s of unscaled time after the press, whether or not the video has answered. If
        // Next is then pressed and the video pays later, Grant refuses the second reward.
        if (ResultWinModal* modal = self.Get(); modal && !opening.IsCancelled() && !modal->_granted)
          modal->_claimPending = false;
      },
      opening, engine::TimeKind::Unscaled);
}

// Pops the panel up and sets two timers: the coin flight and the exit. With the default delays and
// normal time, the flight starts at 0.45 s, the counter runs from 1.45 s to 2.2 s and the exit
// comes at 2.4 s. Lengthening the counter or shortening _showAnimationDuration can make the modal
// leave mid-count.
void ResultWinModal::DisplayWinRewardEffect() {
  SetActive(_winRewardContainer, true);
  SetText(_winRewardedCoinsText, "+" + std::to_string(winRewardCoins));
  if (engine::GameObject* panel = _winRewardContainer.Get()) {
    panel->transform().SetLocalScale(0.3f);
    engine::TweenScale(panel->transform(), 1.0f, 0.35f).SetEase(engine::Ease::OutBack).SetUnscaled();
  }
  Weak<ResultWinModal> self(*this);
  engine::Invoke(
      _showWinRewardCoinFlyEffectDelay,
      [self] {
        if (ResultWinModal* m = self.Get()) m->InvokeShowWinRewardCoinFlyEffect();
      },
      _opening.Token());
  engine::Invoke(
      _showAnimationDuration,
      [self] {
        if (ResultWinModal* m = self.Get()) m->InvokeCompleteShowingWinRewardEffect();
      },
      _opening.Token());
}

void ResultWinModal::FlyCoins() {
  engine::GameObject* icon = _coinIcon.Get();
  // Without the icon there is no target to fly to, so the coins stay as they are; the counter
  // still runs.
  if (!icon) return;
  auto& iconRect = icon->GetOrAdd<engine::RectTransform>();
  auto* canvas = icon->GetInParent<engine::Canvas>();
  // Canvas scale turns screen pixels into canvas units; without a canvas the two are taken as
  // equal.
  float scale = canvas ? canvas->Scale() : 1;
  for (size_t i = 0; i < _flyingCoins.size(); ++i) {
    engine::GameObject* coin = _flyingCoins[i].Get();
    if (!coin) continue;
    auto& rect = coin->GetOrAdd<engine::RectTransform>();
    coin->SetActive(true);
    engine::Vec2 start = rect.anchoredPosition;
    // Screen pixels (y down) to the coin's parent units (y up).
    engine::Vec2 delta = iconRect.ScreenRect().Center() - rect.ScreenRect().Center();
    // With the icon 200 px right of and 300 px above the coin, delta is (200, -300); at scale 2
    // the end lies (100, 150) units from the start.
    engine::Vec2 end = start + engine::Vec2(delta.x, -delta.y) / scale;
    Weak<engine::RectTransform> weak(rect);
    // Centres the fan on the middle coin: five coins get -80, -40, 0, 40 and 80.
    float spread = (float(i) - float(_flyingCoins.size() - 1) * 0.5f) * 40;
    // The coins start 0.06 s apart and fly for 0.55 s, so the last of five lands 0.79 s after the
    // flight begins, within the counter's one-second delay.
    engine::TweenFloat(0, 1, 0.55f,
                       [weak, start, end, spread](float t) {
                         if (engine::RectTransform* r = weak.Get()) {
                           engine::Vec2 p = start + (end - start) * t;
                           // 4t(1 - t) is 0 at both ends and 1 halfway, so the sideways shift
                           // peaks at the full spread and vanishes before the coin lands on the
                           // icon.
                           p.x += spread * 4 * t * (1 - t);  // a little fan on the way
                           r->anchoredPosition = p;
                         }
                       })
        .SetEase(engine::Ease::InQuad)
        .SetDelay(0.06f * float(i))
        .SetUnscaled()
        .SetTarget(*coin)
        .OnComplete([weak, start] {
          if (engine::RectTransform* r = weak.Get()) {
            // Back to its starting place and hidden, so the next flight measures its path from
            // there and not from the icon.
            r->anchoredPosition = start;
            r->gameObject().SetActive(false);
          }
        });
  }
}

void ResultWinModal::InvokeShowWinRewardCoinFlyEffect() {
  FlyCoins();
  int64_t current = data::LocalDataManager::Instance().GetResource(ResourceType::Coin);
  // Grant has already credited the reward, so the old balance is found by subtraction: a balance
  // of 560 after Next counts up from 500.
  int64_t start = current - winRewardCoins;
  Weak<ResultWinModal> self(*this);
  // Shared, so that the accumulated time survives if the tween copies its callback.
  auto gathered = std::make_shared<float>(0.0f);
  engine::TweenFloat(float(start), float(current), 0.75f,
                     [self, gathered](float v) {
                       ResultWinModal* modal = self.Get();
                       if (!modal) return;
                       SetText(modal->_coinsText, ui::GroupedNumber(int64_t(v)));
                       *gathered += engine::Time().unscaledDeltaTime;
                       // Limits the sound and the haptic to one for each stretch of more than 0.05
                       // s: at 20 ms a frame they come on every third frame.
                       if (*gathered > 0.05f) {
                         *gathered = 0;
                         ui::UiServices::Current().PlaySound("sfx_coin");
                         ui::UiServices::Current().Haptic();
                       }
                     })
      // The counter starts once the coins have had a second of real time to land.
      .SetDelay(1.0f)
      .SetUnscaled()
      .SetToken(_opening.Token())
      .OnStart([] { ui::UiServices::Current().PlaySound("sfx_coin"); })
      .OnComplete([self] {
        ui::UiServices::Current().PlaySound("sfx_receive_coin");
        if (ResultWinModal* modal = self.Get())
          if (engine::GameObject* icon = modal->_coinIcon.Get())
            engine::TweenPunch(icon->transform(), engine::TransformChannel::Scale, engine::Vec3(0.35f), 0.4f, 6);
      });
}

// Decides the exit, and the order matters: the three checks that lead home come first, and no
// interstitial is shown on those paths. The remaining wins go through the interstitial, or
// straight on if it does not apply.
void ResultWinModal::InvokeCompleteShowingWinRewardEffect() {
  if (_exit != 0) return;
  SetActive(_winRewardContainer, false);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  int wonLevel = local.RealCurrentLevel() - 1;
  if (!local.HasBoughtRemoveAds() && data::Constant::CheckIsAtLevelCanShowRemoveAds(wonLevel)) return GoHome();
  // An exact match, so this check sends the player home only while the current level equals the
  // unlock level.
  if (!local.HasShownBattleBassStart() && remote.BattlePassConfig().LevelUnlock() == local.RealCurrentLevel())
    return GoHome();
  if (!local.HasDirectedBattleBassFirstReward() && local.BattlePassCachePoint() >= 2) return GoHome();
  // Wins below the configured level, and players who bought ad removal, skip the interstitial.
  if (wonLevel < remote.CurrentUserSegmentationConfigData().EnabledInterstitialWinLevel() || local.HasBoughtRemoveAds())
    return OnFinishEndGameAction();
  auto& interstitial = ui::UiServices::Current().showInterstitial;
  if (!interstitial) return OnFinishEndGameAction();
  Weak<ResultWinModal> self(*this);
  // The exit now waits for the interstitial's callback; nothing else here moves the player on.
  interstitial("FA_WinLevel", [self] {
    if (ResultWinModal* modal = self.Get()) modal->OnFinishEndGameAction();
  });
}

void ResultWinModal::OnFinishEndGameAction() {
  // Checked again because the interstitial's callback may arrive after an exit has been taken.
  if (_exit != 0) return;
  if (data::LocalDataManager::Instance().RealCurrentLevel() > data::Constant::CAN_RETURN_HOME_AFTER_THIS_LEVEL)
    return GoHome();
  // Recorded before the action is raised, so anything that calls back into the modal during the
  // raise finds the exit taken.
  _exit = 2;
  flow::RaiseGameAction(GameActionType::LoadNextLevel);
}

void ResultWinModal::GoHome() {
  if (_exit != 0) return;
  _exit = 1;
  ui::UiServices::Current().GoHomeAndSwitchContext();
}

// ---- Lose ---------------------------------------------------------------------------------------------------------

LoseModalServices& LoseModalServices::Current() { return core::Of<LoseModalServices>(); }

// Can be called again for a new opening: the action is replaced and the old click handler is
// dropped before the new one is bound.
void LoseOfferPackElement::SetUp(bool isInShopMenu,
                                 std::function<void(std::vector<data::ResourceData>)> packBoughtAction) {
  _isInShopMenu = isInShopMenu;
  _packBoughtAction = std::move(packBoughtAction);
  data::Constant::Resources pack = data::Constant::KEEP_UP_OFFER_PACK_RESOURCES_DATA();
  auto coins = std::find_if(pack.begin(), pack.end(),
                            [](const data::ResourceData& entry) { return entry.resourceType == ResourceType::Coin; });
  // A pack without a coin entry shows 0.
  SetText(_coinResourceText, ui::GroupedNumber(coins == pack.end() ? 0 : coins->amount));
  // Counts boosters only, in pack order: for coins, booster A, booster B, A goes to element 0 and
  // B to element 1.
  size_t row = 0;
  for (const data::ResourceData& entry : pack) {
    if (!data::IsBoosterType(entry.resourceType)) continue;
    if (row < _boosterResourceElements.size())
      if (monetisation::ResourceElement* element = _boosterResourceElements[row].Get())
        element->SetUp(entry.resourceType, entry.amount, DestroyToken());
    // Advances even when the element is missing, so later boosters keep their own places.
    ++row;
  }
  _clicks.Clear();
  if (engine::Button* buy = _buyButton.Get()) _clicks += buy->onClick.Subscribe([this] { OnClickBuyButton(); });
  UpdatePriceVisual();
}

// Falls back to DefaultPrice both when no price hook is set and when the hook returns an empty
// text.
void LoseOfferPackElement::UpdatePriceVisual() {
  auto& priceOf = LoseModalServices::Current().priceOf;
  std::string price = priceOf ? priceOf(ProductId) : std::string();
  SetText(_priceText, price.empty() ? std::string(DefaultPrice) : std::move(price));
}

void LoseOfferPackElement::OnClickBuyButton() {
  auto& purchase = LoseModalServices::Current().purchase;
  if (!purchase) {
    core::ToastManager::Instance().Show(std::string(StoreUnavailableText));
    return;
  }
  Weak<LoseOfferPackElement> self(*this);
  purchase(ProductId, [self] {
    LoseOfferPackElement* element = self.Get();
    if (!element || !element->_packBoughtAction) return;
    data::Constant::Resources pack = data::Constant::KEEP_UP_OFFER_PACK_RESOURCES_DATA();
    // Passes on the pack's contents and grants nothing itself.
    element->_packBoughtAction({pack.begin(), pack.end()});
  });
}

// Read afresh from the player's segment at every use, so the label, the affordability check and
// the charge share one source.
int LoseModalBase::ReviveCost() const {
  return data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().revive_cost;
}

engine::Task<> LoseModalBase::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  _revived = false;
  _holding = false;
  _clicks.Clear();
  // A hold to see the board may have left the content faded out when the modal last closed.
  if (engine::CanvasGroup* group = _holdToSeeBoardCanvasGroup.Get()) group->alpha = 1;
  std::string cost = ui::GroupedNumber(ReviveCost());
  SetText(_requiredToPlayOnCoinsText, cost);
  SetText(_requiredToPlayOnCoinsDisabledText, cost);
  RefreshCoins();
  if (engine::Button* b = _playOnByCoinButton.Get())
    _clicks += b->onClick.Subscribe([this] { OnClickPlayOnByCoinButton(); });
  if (engine::Button* b = _closeButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickCloseButton(); });
  if (engine::Button* b = _buyCoinButton.Get()) {
    // Without a shop template there is nothing for this button to open, so it is hidden.
    b->gameObject().SetActive(HasTemplate(data::Constant::MODAL_SHOP));
    _clicks += b->onClick.Subscribe([this] { OnClickBuyCoinButton(); });
  }
  if (LoseOfferPackElement* offer = _loseOfferPackElement.Get()) {
    Weak<LoseModalBase> self(*this);
    offer->SetUp(false, [self](const std::vector<data::ResourceData>& resources) {
      if (LoseModalBase* modal = self.Get()) modal->OnLoseOfferPackBought(resources);
    });
  }
  if (flow::LivesResourceElement* lives = _livesResourceElement.Get()) lives->Initialize({}, {});
  SetActive(_freeCoinWatchAdsElement, false);
  // Virtual, so a derived modal adds its own texts and pictures here, after the shared parts are
  // set.
  SetUpScenario();
  ui::UiServices::Current().PlaySound("sfx_lose_game");
}

engine::Task<> LoseModalBase::Cleanup() {
  // Clicks are cut off before the wait, so no button handler runs while the base modal is being
  // cleaned up.
  _clicks.Clear();
  _adClick.Reset();
  co_await Modal::Cleanup();
  if (flow::LivesResourceElement* lives = _livesResourceElement.Get()) lives->Deinitialize();
}

// Exactly one of the two coin buttons is active afterwards, depending on whether the balance
// covers ReviveCost.
void LoseModalBase::RefreshCoins() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  SetText(_currentCoinsText, ui::GroupedNumber(local.GetResource(ResourceType::Coin)));
  bool enough = local.IsEnoughResource(ResourceType::Coin, ReviveCost());
  SetActive(_playOnByCoinButtonObject, enough);
  SetActive(_playOnByCoinButtonDisabledObject, !enough);
}

void LoseModalBase::SetUpScenario() { SetUpAdButton(); }

// Runs at opening and again after each resource update, so it first drops the previous click
// handler. The ad button ends up hidden, free of a daily limit, usable with a count, or disabled.
void LoseModalBase::SetUpAdButton() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  const auto& row = remote.CurrentUserSegmentationConfigData();
  engine::Button* ad = _playOnByWatchAdsButton.Get();
  _adClick.Reset();
  // Hidden below the configured level, or when revives by ad are limited to one per play and that
  // one has been used.
  bool hidden =
      local.RealCurrentLevel() < row.EnabledRewardReviveLevel() || (remote.ReviveOncePerPlay() && HasReviveWithAds());
  if (ad) ad->gameObject().SetActive(!hidden);
  if (!ad || hidden) return;
  ad->interactable = true;
  _adClick = ad->onClick.Subscribe([this] { OnClickPlayOnByWatchAdsButton(); });
  SetActive(_playOnByWatchAdsButtonDisabledObject, false);
  int max = row.max_reward_revive_daily;
  // A limit of zero or less means no daily limit: the button stays usable and reads "Free".
  if (max <= 0) {
    SetText(_playOnByWatchAdsText, "Free");
    return;
  }
  int used = local.CurrentDailyRewardAdsWatched();
  // Shows what is left of the daily limit: with a limit of 3, one used gives "2/3" and three used
  // give "0/3". Going over the limit still reads "0/3", not a negative number.
  std::string text = std::to_string(std::max(0, max - used)) + "/" + std::to_string(max);
  if (used < max) {
    SetText(_playOnByWatchAdsText, text);
  } else {
    ad->interactable = false;
    SetActive(_playOnByWatchAdsButtonDisabledObject, true);
    SetText(_playOnByWatchAdsDisableText, text);
  }
}

// The shared gate to playing on: whichever way back pays first raises its action, and later ones
// do nothing.
void LoseModalBase::Revive(GameActionType action) {
  if (_revived) return;
  _revived = true;
  flow::RaiseGameAction(action);
}

void LoseModalBase::OnClickPlayOnByCoinButton() {
  if (_revived) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // Checked again at the press, because the balance may have changed since the buttons were last
  // refreshed.
  if (local.IsEnoughResource(ResourceType::Coin, ReviveCost())) {
    LogRevive(data::LevelTrackRecord::REVIVE_TYPE::_coin);
    // The coins are taken before the revive is raised, so the level never resumes unpaid.
    local.RemoveResource(ResourceType::Coin, ReviveCost(), data::ResourceSpendSourceType::Revive, true, true);
    Revive(GameActionType::ReviveLevel);
    Close(true);
    return;
  }
  // Too few coins: the press leads to the shop, and the modal stays open.
  OnClickBuyCoinButton();
}

void LoseModalBase::OnClickPlayOnByWatchAdsButton() {
  if (_revived) return;
  Weak<LoseModalBase> self(*this);
  ShowRewardVideo("ReviveLevel", [self] {
    LoseModalBase* modal = self.Get();
    // While the video ran the player may have revived another way, given up or left the modal; the
    // reward is then ignored.
    if (!modal || modal->_revived || !modal->IsOnStack()) return;
    LogRevive(data::LevelTrackRecord::REVIVE_TYPE::_ads);
    modal->Revive(GameActionType::ReviveLevel);
    // SetUpAdButton reads this flag to enforce the limit of one ad revive per play; GiveUp clears
    // it.
    SetHasReviveWithAds(true);
    modal->Close(false);
    data::LocalDataManager::Instance().IncreaseReviveByAds();
  });
}

void LoseModalBase::OnLoseOfferPackBought(const std::vector<data::ResourceData>&) {
  // The purchase has granted the pack already; a modal that has revived or given up meanwhile lets it stand.
  if (_revived || !IsOnStack()) return;
  Close(true);
  // Raises its own action, so listeners can tell a bought revive from one paid with coins or an
  // ad.
  Revive(GameActionType::LoseOfferReviveLevel);
}

void LoseModalBase::OnClickBuyCoinButton() {
  if (!HasTemplate(data::Constant::MODAL_SHOP)) {
    ShowToast("Not enough coins");
    return;
  }
  Weak<LoseModalBase> self(*this);
  // When the shop runs this callback, the coin and ad buttons are refreshed, so a purchase that
  // now covers the revive cost enables the coin revive.
  auto data = std::make_shared<ui::ModalData>([self] {
    if (LoseModalBase* modal = self.Get()) modal->OnUpdateResources();
  });
  Run(ui::ScreenNavigator::Instance().LoadModal({.key = std::string(data::Constant::MODAL_SHOP)}, std::move(data)));
}

void LoseModalBase::OnUpdateResources() {
  RefreshCoins();
  SetUpScenario();
}

// Both fades start from the current alpha, so letting go halfway through a fade does not make the
// content jump.
void LoseModalBase::FadeContent(float alpha, float duration, float backdropDuration) {
  if (engine::CanvasGroup* group = _holdToSeeBoardCanvasGroup.Get()) {
    Weak<engine::CanvasGroup> weak(*group);
    engine::TweenFloat(group->alpha, alpha, duration,
                       [weak](float a) {
                         if (engine::CanvasGroup* g = weak.Get()) g->alpha = a;
                       })
        .SetTarget(*group)
        .SetUnscaled();
  }
  if (engine::Backdrop* backdrop = ModalBackdrop()) {
    Weak<engine::Backdrop> weak(*backdrop);
    // The backdrop returns to its container's own strength, not to full: with a backdropAlpha of
    // 0.6, showing the content again brings the backdrop to 0.6.
    float target = alpha > 0 ? Container()->backdropAlpha : 0;
    engine::TweenFloat(backdrop->Alpha(), target, backdropDuration,
                       [weak](float a) {
                         if (engine::Backdrop* b = weak.Get()) b->SetAlpha(a);
                       })
        .SetTarget(*backdrop)
        .SetUnscaled();
  }
}

void LoseModalBase::OnPressStartHoldToSeeBoardButton() {
  FadeContent(0, _holdToSeeBoardAppearDuration, _holdToSeeBoardAppearDuration);
}

void LoseModalBase::OnPressStopHoldToSeeBoardButton() {
  FadeContent(1, _holdToSeeBoardDisappearDuration, _holdToSeeBoardAppearDuration);
}

void LoseModalBase::Update() {
  engine::Button* hold = _holdToSeeBoardButton.Get();
  bool pressed = hold && hold->IsPressed();
  // Only a change of state starts a fade; without this check a held button would start new tweens
  // on every frame.
  if (pressed == _holding) return;
  _holding = pressed;
  if (pressed) {
    OnPressStartHoldToSeeBoardButton();
  } else {
    OnPressStopHoldToSeeBoardButton();
  }
}

// Closes the attempt for good: logs the end, counts the loss, then opens the retry warning or goes
// home. Setting _revived also blocks a late video or purchase from reviving the level.
void LoseModalBase::GiveUp() {
  if (_revived) return;
  _revived = true;  // giving up is final for this opening
  LogLevelEnd(LoseReasonOf(flow::GameDirector::Flags().LastLevelEndType));
  // The next attempt gets its ad revive back under the limit of one per play.
  SetHasReviveWithAds(false);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // The streak returns to 0 on the next win, whereas the win modal leaves the loss count alone.
  local.SetLoseStreak(local.LoseStreak() + 1);
  local.SetLoseCount(local.LoseCount() + 1);
  if (HasTemplate(data::Constant::MODAL_WARNING_RETRY_LEVEL)) {
    Run(ui::ScreenNavigator::Instance().LoadSingleModal(
        {.key = std::string(data::Constant::MODAL_WARNING_RETRY_LEVEL)}));
    return;
  }
  // Until the retry warning exists, giving up takes the player to the menu.
  ui::UiServices::Current().GoHomeAndSwitchContext();
}

// The flag changes only the out-of-time text. End types without a text, such as Won, give an empty
// string.
std::string ResultLoseModal::ReasonText(LevelEndType endType, bool clearBlockOnRevive) {
  switch (endType) {
    case LevelEndType::FailedGate:
      return "Open the gate to keep playing!";
    case LevelEndType::FailedOutOfTime:
      return clearBlockOnRevive ? "Clear One Block with bomb and\nGet 20 seconds to keep playing!"
                                : "Get 20 seconds to keep playing!";
    case LevelEndType::FailedBombExplode:
      return "Get 20 seconds to keep playing!";
    case LevelEndType::FailedBlockClose:
      return "Open the box to keep playing!";
    case LevelEndType::WrongBlockOrder:
      return "One box have been cleared in wrong Order!\nClear it and keep playing!";
    case LevelEndType::FailedMoveBombExplode:
      return "The kettle is out of water!\nAdd 5 more water and keep playing!";
    case LevelEndType::Won:
    case LevelEndType::FailedCurtain:
    case LevelEndType::FailedMovingDoorLock:
      break;
  }
  return {};
}

void ResultLoseModal::SetUpScenario() {
  // Called directly because this override replaces the base version, which does nothing else.
  SetUpAdButton();
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  LevelEndType end = flow::GameDirector::Flags().LastLevelEndType;
  // The bomb pictures need both conditions: an out-of-time loss and the setting that clears a
  // block on revive.
  bool clears = end == LevelEndType::FailedOutOfTime && remote.ClearBlockOnRevive();
  for (const auto& object : _bombReviveObjects) SetActive(object, clears);
  SetText(_descText, ReasonText(end, remote.ClearBlockOnRevive()));
}

void ResultLoseModal::OnClickCloseButton() {
  if (_revived) return;
  auto& streak = data::LocalDataManager::Instance().BalloonStreak();
  // All three must hold, the template included; otherwise the close gives up at once. On the
  // handover nothing is logged or counted as a loss here.
  if (streak.IsUnlocked() && streak.HasStreak() && HasTemplate(data::Constant::MODAL_WIN_STREAK_LOSE)) {
    // The variant decides; this opening only hands over to it.
    _revived = true;
    Run(ui::ScreenNavigator::Instance().LoadSingleModal({.key = std::string(data::Constant::MODAL_WIN_STREAK_LOSE)}));
    return;
  }
  GiveUp();
}

}  // namespace levelui
