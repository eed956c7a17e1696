/*
 * Offers coins for a watched video and pays them out when the video reports back. SetUp decides
 * whether the offer shows and binds the button, a press asks the UI services for a video, and its
 * callback leads to OnReward. There the coins are either added plainly or, with the custom effect,
 * added first and then counted up on screen by CountUp. _askedAt and _isCounting together decide
 * whether a press is taken.
 */
#include "monetisation/shop/FreeCoinWatchAdsElement.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/ui/Toast.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"

namespace monetisation {

namespace {

// Presses closer together than this ask for one video.
constexpr float repeatGuardSeconds = 1.0f;

int64_t RewardCoins() { return data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().RewardCoin(); }

}  // namespace

void FreeCoinWatchAdsElement::SetUp(bool isInShopMenu, std::function<void()> onReceivedFreeCoinActionCallback) {
  _isInShopMenu = isInShopMenu;
  _onReceived = std::move(onReceivedFreeCoinActionCallback);
  const data::UserSegmentationConfigData& row = data::FirebaseManager::Instance().CurrentUserSegmentationConfigData();
  bool shown = data::LocalDataManager::Instance().RealCurrentLevel() >= row.EnabledRewardCoinLevel();
  gameObject().SetActive(shown);
  if (!shown) return;
  if (engine::Text* text = _coinText.Get()) text->text = ui::GroupedNumber(row.RewardCoin());
  if (engine::Button* button = _watchAdsButton.Get())
    _click = button->onClick.Subscribe([this] { OnClickWatchAdsButton(); });
}

void FreeCoinWatchAdsElement::OnClickWatchAdsButton() {
  float now = engine::Time().unscaledTime;
  // A negative _askedAt means no press yet. After a press at 10.0 one at 10.6 is dropped and one
  // at 11.0 passes; dropped presses do not move the mark. Counting blocks presses however long it
  // lasts.
  if (_isCounting || (_askedAt >= 0 && now - _askedAt < repeatGuardSeconds)) return;
  _askedAt = now;
  ui::UiServices::Current().PlaySound("sfx_click_button");
  auto& show = ui::UiServices::Current().showRewardVideo;
  if (!show) {
    core::ToastManager::Instance().Show("No video is ready right now, try again soon");
    return;
  }
  engine::Weak<FreeCoinWatchAdsElement> self(*this);
  show(Placement, [self] {
    if (FreeCoinWatchAdsElement* offer = self.Get()) offer->OnReward();
  });
}

void FreeCoinWatchAdsElement::OnReward() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int64_t amount = RewardCoins();
  // An amount of zero or less ends here, without coins, effect or callback.
  if (amount <= 0) return;
  if (!_showCustomCoinEffect) {
    local.AddResource(data::ResourceType::Coin, amount, data::ResourceEarnSourceType::FreeCoinAds, true, true);
    if (_onReceived) _onReceived();
    return;
  }
  // The total must be read before the coins are added: with 500 coins and a reward of 100 the
  // count runs 500 to 600, while a later read would give 600 to 700.
  int64_t start = local.GetResource(data::ResourceType::Coin), end = start + amount;
  if (playRewardCoinFlyEffect) playRewardCoinFlyEffect(start, end);
  // The coins are added before the animation, so closing the offer midway cuts short only the
  // display.
  local.AddResource(data::ResourceType::Coin, amount, data::ResourceEarnSourceType::FreeCoinAds, false, true);
  _counting.emplace();
  _isCounting = true;
  Run(CountUp(engine::Weak<FreeCoinWatchAdsElement>(*this), start, end, _counting->Token()));
}

// Static with a weak handle, because the element can be destroyed while the coroutine waits; the
// handle is resolved again after each wait.
engine::Task<> FreeCoinWatchAdsElement::CountUp(engine::Weak<FreeCoinWatchAdsElement> self, int64_t start, int64_t end,
                                                engine::CancellationToken token) {
  co_await engine::Delay(1, engine::TimeKind::Unscaled, token);
  ui::UiServices::Current().PlaySound("sfx_coin");
  auto gathered = std::make_shared<float>(0.0f);
  engine::Tween count = engine::TweenFloat(float(start), float(end), 0.75f, [self, gathered](float value) {
    FreeCoinWatchAdsElement* offer = self.Get();
    if (!offer) return;
    if (engine::Text* text = offer->_currentCoinText.Get()) text->text = ui::GroupedNumber(std::llround(value));
    // Limits the ticking: at 0.02 s a frame three updates gather 0.06, the fourth plays the sound
    // and starts again from zero.
    if (*gathered > 0.05f) {
      *gathered = 0;
      ui::UiServices::Current().PlaySound("sfx_coin");
      ui::UiServices::Current().Haptic();
    } else {
      *gathered += engine::Time().unscaledDeltaTime;
    }
  });
  count.SetUnscaled().SetToken(token);
  co_await count.Completion(token);
  ui::UiServices::Current().PlaySound("sfx_receive_coin");
  FreeCoinWatchAdsElement* offer = self.Get();
  if (!offer) co_return;
  // The tween counts in float, which holds whole numbers exactly only up to 16,777,216, so the
  // exact total is written last.
  if (engine::Text* text = offer->_currentCoinText.Get()) text->text = ui::GroupedNumber(end);
  offer->_isCounting = false;
  if (offer->_onReceived) offer->_onReceived();
}

}  // namespace monetisation
