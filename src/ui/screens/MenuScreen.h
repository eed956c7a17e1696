#pragma once
// The menu panel of the root screen: the hub between levels. A header with the coin and lives counters and the
// settings, buy-coins and remove-ads buttons; a column of offer buttons; the countdown of a running no-timer
// period; and a pager of pages (shop, home with the play button, leaderboard) with its tab bar. Each time the menu
// shows it goes to the home page and refreshes everything; pages hear its life cycle and events through
// MenuScreenPanel.
//
// Coin changes count on the header: a gain after a second, a loss at once. A newer change replaces a count still
// waiting or running, so the counter always ends on the latest total.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/LevelScreens.h"
#include "ui/menu/MenuOfferButtons.h"
#include "ui/menu/MenuScreenMirrowRaceButton.h"
#include "ui/menu/MenuScreenPanel.h"
#include "ui/menu/NavigationScrollSnap.h"
#include "ui/screens/PreloadedScreen.h"

namespace ui {

class MenuScreen final : public PreloadedScreen, public flow::ContextPanel {
 public:
  // Set by the scene.
  float animationPlayBattlePassDuration = 1.25f;
  std::vector<engine::Weak<MenuScreenPanel>> _menuScreenPanels;
  engine::Weak<NavigationScrollSnapBehaviour> _controlledNavigationScrollSnapBehaviour;
  engine::Weak<engine::Button> _settingsButton, _removeAdsButton, _buyCoinsButton;
  engine::Weak<engine::Text> _coinsText, _livesText;
  engine::Weak<MenuStarterPackButtonElement> _starterPackButton;
  engine::Weak<MenuLimitedPackButtonElement> _limitedPackButton;
  std::vector<engine::Weak<MenuSeasonalSalePackButtonElement>> _seasonalSalePackButtons;
  engine::Weak<MenuPinataPackButtonElement> _pinataPackButton;
  engine::Weak<MenuNoTimerButtonElement> _noTimerButton;
  engine::Weak<MenuScreenPiggyBankButtonElement> _piggyButton;
  engine::Weak<MenuScreenMirrowRaceButton> _mirrowRaceButton;
  engine::Weak<MenuScreenWinStreakButtonElement> _winStreakButton;
  engine::Weak<engine::GameObject> _activeOffsetBottomAdsBannerSlotObject;
  engine::Weak<engine::GameObject> _noTimerObject;
  engine::Weak<engine::Text> _noTimerCountDownText;
  // Plays the coins' flight to the header for a gain shown with an effect, from the old to the new total; empty:
  // the count alone shows it.
  std::function<void(int64_t start, int64_t end)> playCoinCollectEffect;

  void Initialize() override;
  void Deinitialize() override;
  void SetContextVisibility(bool isVisible, bool isWin) override;
  void ShowPanel(bool isWin) override { SetContextVisibility(true, isWin); }
  void HidePanel(bool isWin) override { SetContextVisibility(false, isWin); }
  void OnLocaleChanged(const engine::Locale& locale) override;
  void OnGameActionProceeded(data::GameActionType gameActionType) override;
  void OnResourceUpdated(const flow::ResourceEventData& resourceEventData) override;

  // Starts the countdown of the no-timer period from its stored seconds left, or hides it when none are left.
  void OnNoTimerUpdate();
  // The offer column: the starter, limited and pinata buttons by the menu's rules, the others by their own.
  void SetUpOfferButtons();
  void OnBreakThePig();
  void RefeshSeasonalPacks();
  // The remove-ads button and the banner's room at the bottom.
  void SetUpAdsBanner();
  // The counters as they stand, ending any count under way.
  void UpdateResourceTexts();

  void OnClickBuyCoinsButton();
  void OnClickSettingsButton();
  void OnClickRemoveAdsButton();

  // The countdown's text: days and hours above a day ("1d 3h"), hours and minutes from an hour ("1h 0m"), minutes
  // and seconds below ("59m 59s"). Negative counts read as 0.
  static std::string CompactDuration(int64_t seconds);
  // Flies the pass points won since the last visit to the home page's pass button; false when none fly.
  bool FlyPassPoints();
  // Whether a coin count is waiting or running.
  bool IsCountingCoins() const { return _coinCount.has_value() && !_coinCountDone; }

 private:
  // Counts the coins text from start to end after delay seconds of real time, replacing any earlier count.
  void CountCoins(int64_t start, int64_t end, float delay, bool withSound);
  static engine::Task<> RunCoinCount(engine::Weak<MenuScreen> self, int64_t start, int64_t end, float delay,
                                     bool withSound, engine::CancellationToken token);
  static engine::Task<> RunNoTimerCountDown(engine::Weak<MenuScreen> self, int64_t seconds,
                                            engine::CancellationToken token);
  void SetLivesText();
  // Opens key without waiting; a modal that is not in the game opens nothing and shows whenMissing, if any.
  void OpenModal(std::string_view key, std::string_view whenMissing);

  engine::SubscriptionBag _handlers;
  std::optional<engine::CancellationSource> _coinCount;
  bool _coinCountDone = true;
  std::optional<engine::CancellationSource> _zenModeCountDownCancellationSource;
};

}  // namespace ui
