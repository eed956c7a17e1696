#pragma once
// The ad-unit panel of the SDK debugger: every interstitial and rewarded unit of the running mediation mode, with
// its state in colour and the revenue of the ad it holds, followed frame by frame. A tap on a unit loads it (when
// it has nothing or failed) or shows its ad (when it holds one). Before a mode has started a section says "not
// started". Opened over the debugger by its "Show Debugger Panel" button; its close button closes it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/ads/units/AdUnit.h"
#include "ui/navigation/Modal.h"

namespace devtools {

// One unit's row.
class AdUnitVisualizer final : public engine::Component {
 public:
  static constexpr engine::Color LoadingColor{1, 0.9215686f, 0.0156863f, 1};
  static constexpr engine::Color LoadedColor{0, 1, 0, 1};
  static constexpr engine::Color LoadFailedColor{1, 0, 0, 1};
  static constexpr engine::Color DisplayedColor{0, 1, 1, 1};
  static constexpr engine::Color OtherColor{1, 1, 1, 1};

  // Set by the look: the labels and the row's button.
  engine::Weak<engine::Text> txtId, txtState, txtRevenue;
  engine::Weak<engine::Button> button;

  // Follows `adUnit` (null: none); its id shows at once. The panel hands each row its unit again every frame
  // before it refreshes it, so a row never holds a unit longer than the mode lists it.
  void SetAdUnit(monetisation::AdUnit* adUnit);
  monetisation::AdUnit* Unit() const { return _adUnit; }
  // Shows the unit's state and revenue as they are now.
  void Refresh();
  // A tap: a unit with nothing (or whose load failed) loads, one that holds an ad shows it; others do nothing.
  void OnClick();

  static engine::Color StateColor(monetisation::EAdUnitState state);
  static std::string_view StateName(monetisation::EAdUnitState state);
  // "$1.50" for an eCPM of 1.5; empty for 0.
  static std::string RevenueText(double ecpm);

 private:
  monetisation::AdUnit* _adUnit = nullptr;
  engine::Color _textColor{1, 1, 1, 1};
  engine::Subscription _click;
};

class PanelAdMaxDebugger final : public ui::Modal<ui::ModalData> {
 public:
  static constexpr std::string_view ModalKey = "prefab_modal_sdk_ad_units";
  static constexpr std::string_view NotStartedText = "not started";
  static constexpr std::string_view NoUnitsText = "no units";

  // Set by the look: how to add a unit's row, the two lists and their status lines, and the buttons.
  std::function<AdUnitVisualizer&(engine::GameObject& container)> adUnitVisualizerPrefab;
  engine::Weak<engine::GameObject> interstitialContainer, rewardedContainer;
  engine::Weak<engine::Text> interstitialStatus, rewardedStatus;
  engine::Weak<engine::Button> btnClose, btnShowInterstitial, btnShowRewarded;

  // Opens the panel over what is open. Nothing opens without a navigator, which is logged.
  static void Show();

  const std::vector<engine::Weak<AdUnitVisualizer>>& InterstitialRows() const { return _interstitialRows; }
  const std::vector<engine::Weak<AdUnitVisualizer>>& RewardedRows() const { return _rewardedRows; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  // The units are asked for again every frame, so that rows come as units appear and never outlive them.
  void Update() override { FollowUnits(); }

 private:
  void FollowUnits();
  engine::SubscriptionBag _clicks;
  std::vector<engine::Weak<AdUnitVisualizer>> _interstitialRows, _rewardedRows;
};

}  // namespace devtools
