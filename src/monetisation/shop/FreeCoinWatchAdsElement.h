#pragma once
// The free-coins offer: coins for watching a rewarded video. It shows from the player's segment's reward-coin
// level on, offering that segment's amount. The shop page, the shop modal and the booster modals use it.
//
// A second press while a video is being asked for (within a second of real time) or while its coins are still
// being counted asks for nothing: one video pays once.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace monetisation {

class FreeCoinWatchAdsElement final : public engine::Component {
 public:
  static constexpr std::string_view Placement = "FreeCoinAds";

  // Set by the scene.
  engine::Weak<engine::Text> _coinText;
  engine::Weak<engine::Button> _watchAdsButton;
  // With the custom effect the offer counts its own coin text (_currentCoinText) after the coins fly, and the
  // header's counter does not react; without it the header counts them.
  bool _showCustomCoinEffect = false;
  engine::Weak<engine::Text> _currentCoinText;
  // Plays the coins' flight from the offer, from the old to the new total; empty: none.
  std::function<void(int64_t start, int64_t end)> playRewardCoinFlyEffect;

  // Shows the offer when the player's real level has reached the segment's reward-coin level (never when that is
  // -1), with its amount; keeps onReceivedFreeCoinActionCallback (or none) to run after each reward.
  void SetUp(bool isInShopMenu, std::function<void()> onReceivedFreeCoinActionCallback);
  const std::function<void()>& OnReceivedFreeCoinActionCallback() const { return _onReceived; }
  // Asks for the video; the reward comes through OnReward.
  void OnClickWatchAdsButton();
  // The video was watched: adds the segment's coins and shows them arrive.
  void OnReward();

 protected:
  void OnDestroy() override { _counting.reset(); }

 private:
  static engine::Task<> CountUp(engine::Weak<FreeCoinWatchAdsElement> self, int64_t start, int64_t end,
                                engine::CancellationToken token);

  std::function<void()> _onReceived;
  bool _isInShopMenu = false;
  engine::Subscription _click;
  float _askedAt = -1;
  std::optional<engine::CancellationSource> _counting;
  bool _isCounting = false;
};

}  // namespace monetisation
