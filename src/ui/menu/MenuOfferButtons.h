#pragma once
// The column of offer and live-ops buttons on the menu. Each opens its offer's modal. The limited, pinata and
// seasonal buttons count down to their offer's end and hide themselves when it comes (the menu's next showing
// decides whether they return); the piggy-bank button shows the bank's fill, or the time until a paid-out bank
// opens again. The menu decides which of the starter, limited and pinata buttons show; the others decide for
// themselves in SetUp.
#include <optional>
#include <string>

#include "data/definitions/Definitions.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Clock.h"

namespace ui {

class MenuOfferButtonElement : public engine::Component {
 public:
  // Set by the scene.
  engine::Weak<engine::Button> _button;

  // Decides whether the button shows, and sets up what it shows.
  virtual void SetUp() { Hide(); }
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  bool IsShown() const { return gameObject().ActiveSelf(); }

 protected:
  // Binds the button to handler once.
  void BindClick(std::function<void()> handler);

 private:
  engine::Subscription _click;
};

// A button with a countdown to its offer's end, refreshed at most once a second of real time; at the end it
// hides itself.
class MenuCountdownButtonElement : public MenuOfferButtonElement {
 public:
  // Set by the scene.
  engine::Weak<engine::Text> _timeDurationText;

  platform::DateTime EndTime() const { return _endTime; }
  // Opens the offer's modal.
  virtual void OpenPopup() = 0;

 protected:
  void Start() override;
  void Update() override;
  // Counts down to end from now on, its text written at once.
  void StartCountdown(platform::DateTime end);

 private:
  // Writes the time left, or hides the button when none is left; false once hidden.
  bool Refresh();
  float _lastUpdateTime = 0;
  platform::DateTime _endTime;
  std::string _text;  // reused each second
};

class MenuLimitedPackButtonElement final : public MenuCountdownButtonElement {
 public:
  // The menu shows the button and hands it the limited pack's stored end.
  void Setup(platform::DateTime endTime) { StartCountdown(endTime); }
  void OpenPopup() override;
};

class MenuPinataPackButtonElement final : public MenuCountdownButtonElement {
 public:
  // The pinatas are on sale until next Monday 00:00 UTC.
  void Setup();
  void OpenPopup() override;
};

class MenuSeasonalSalePackButtonElement final : public MenuCountdownButtonElement {
 public:
  // Set by the scene.
  data::SeasonalType _type = data::SeasonalType::Halloween;

  // Shows the button exactly while its sale is on, counting down to the sale's end.
  void Setup();
  void SetUp() override { Setup(); }
  // Only the Halloween sale has a modal; another type opens nothing.
  void OpenPopup() override;
};

class MenuNoTimerButtonElement final : public MenuOfferButtonElement {
 public:
  // Set by the scene (not driven by code).
  engine::Weak<engine::Text> _descText;

  static constexpr std::string_view StillRunningToast = "You still got time, mate!";

  // Shows the button exactly while the purchasable no-timer offer is unlocked.
  void Setup();
  void SetUp() override { Setup(); }
  // While a bought period runs, a toast says so; otherwise the offer opens.
  void OnNoTimerButtonClick();
};

class MenuScreenPiggyBankButtonElement final : public MenuOfferButtonElement {
 public:
  // Set by the scene.
  engine::Weak<engine::Button> _piggyButton;
  engine::Weak<engine::Text> _piggyBankText;
  engine::Weak<engine::Image> _piggyProgressFill;

  // Shows the button exactly while the bank is unlocked, and (re)starts its routine.
  void Setup();
  void SetUp() override { Setup(); }
  void ShowPiggyPopup();

 protected:
  void OnDestroy() override { _coolDownUpdateSource.reset(); }

 private:
  static engine::Task<> RunProcessCoolDown(engine::Weak<MenuScreenPiggyBankButtonElement> self,
                                           engine::CancellationToken token);
  std::optional<engine::CancellationSource> _coolDownUpdateSource;
  engine::Subscription _piggyClick;
};

class MenuStarterPackButtonElement final : public MenuOfferButtonElement {
 public:
  void OpenPopup();

 protected:
  void Start() override;
};

class MenuScreenWinStreakButtonElement final : public MenuOfferButtonElement {};

// Marks on the menu's limited and starter offers; they carry no behaviour.
class LimitedPackElement final : public engine::Component {};
class StarterPackElement final : public engine::Component {};

}  // namespace ui
