#pragma once
// The column of offer and live-ops buttons on the menu. Each button decides for itself whether it shows; the
// offers and events behind them open in later versions of the game, and until its offer is there a button keeps
// itself hidden, so the column never shows a button that leads nowhere.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ui {

class MenuOfferButtonElement : public engine::Component {
 public:
  // Decides whether the button shows, and sets up what it shows.
  virtual void SetUp() { Hide(); }
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  bool IsShown() const { return gameObject().ActiveSelf(); }
};

class MenuStarterPackButtonElement final : public MenuOfferButtonElement {};
class MenuLimitedPackButtonElement final : public MenuOfferButtonElement {};
class MenuSeasonalSalePackButtonElement final : public MenuOfferButtonElement {};
class MenuPinataPackButtonElement final : public MenuOfferButtonElement {};
class MenuNoTimerButtonElement final : public MenuOfferButtonElement {};
class MenuScreenPiggyBankButtonElement final : public MenuOfferButtonElement {};
class MenuScreenMirrowRaceButton final : public MenuOfferButtonElement {};
class MenuScreenWinStreakButtonElement final : public MenuOfferButtonElement {};

}  // namespace ui
