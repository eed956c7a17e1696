#pragma once
// The screens of this machine's test-ad service, shown by LocalMediationHost while the service has them up:
// the fullscreen test ad, the test banner strip and the service's debugger. Each names itself plainly as a test,
// so that nobody takes it for a real ad, and the content sets their handles.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/local/LocalMediation.h"

namespace monetisation {

// The fullscreen test ad: over everything, swallowing every touch, with its kind, a countdown and a close
// button that works at any time (a rewarded one closed early pays nothing).
class TestAdScreen final : public engine::Component {
 public:
  // Set by the look.
  engine::Weak<engine::Text> _kindText, _countdownText, _rewardText;
  engine::Weak<engine::Button> _closeButton;

  // Shows `ad` and binds the close button to `close`, which runs once.
  void Show(const platform::local::LocalMediation::TestAd& ad, std::function<void()> close);
  // The seconds still to run.
  void Refresh(double secondsLeft);

  // The words of the countdown and of the reward line for a kind of ad and the seconds left.
  static std::string CountdownText(double secondsLeft);
  static std::string RewardText(platform::MediationFormat format, double secondsLeft);

 private:
  platform::MediationFormat _format = platform::MediationFormat::Interstitial;
  std::function<void()> _close;
  engine::SubscriptionBag _clicks;
};

// The test banner: a strip across the bottom (or top) of the screen, of the banner's height, that names itself
// and shows what its impressions pay.
class TestBannerStrip final : public engine::Component {
 public:
  // Set by the look: the strip, sized and placed here, and its revenue line.
  engine::Weak<engine::RectTransform> _strip;
  engine::Weak<engine::Text> _revenueText;

  // Places the strip at the banner's edge, `heightUnits` tall on its canvas, and shows its revenue.
  void Refresh(const platform::local::LocalMediation::Banner& banner, float heightUnits);

  static std::string RevenueText(const platform::local::LocalMediation::Banner& banner);

 private:
  float _height = -1;
  platform::BannerPosition _position = platform::BannerPosition::BottomCenter;
};

// The service's debugger: every ad unit with its state, fill and last revenue, in a list that grows as units
// appear, and a close button.
class MediationDebuggerScreen final : public engine::Component {
 public:
  struct Row {
    engine::Weak<engine::Text> name, state;
  };
  // Set by the look: the list's content, the close button, and how to add a row to the list.
  engine::Weak<engine::GameObject> _list;
  engine::Weak<engine::Button> _closeButton;
  engine::Weak<engine::Text> _summaryText;
  std::function<Row(engine::GameObject& list)> _addRow;

  void Bind(std::function<void()> close);
  void Refresh(const std::vector<platform::local::LocalMediation::UnitStatus>& units);

  // "inter_default (interstitial)" and "ready, fill on, last $0.0040, 3 loads".
  static std::string NameText(const platform::local::LocalMediation::UnitStatus& unit);
  static std::string StateText(const platform::local::LocalMediation::UnitStatus& unit);

 private:
  std::vector<Row> _rows;
  std::function<void()> _close;
  engine::SubscriptionBag _clicks;
};

}  // namespace monetisation
