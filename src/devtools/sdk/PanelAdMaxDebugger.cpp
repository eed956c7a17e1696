/*
 * Shows the ad units of both mediation sections as rows that are brought up to date on every
 * frame. Show checks that the modal can open, Initialize wires the buttons, and FollowUnits then
 * asks the providers for their units and deals them out to the rows by position. Each row gets its
 * unit through SetAdUnit before Refresh reads the unit's state, so a pointer from an earlier frame
 * is replaced before it is used. Row objects are kept and reused when the list of units shrinks.
 */
#include "devtools/sdk/PanelAdMaxDebugger.h"

#include <fmt/format.h>

#include <cctype>

#include "core/sdk/SdkLog.h"
#include "core/sdk/ServiceLocator.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/mediation/DebuggerProviders.h"
#include "ui/navigation/ScreenNavigator.h"

namespace devtools {

using monetisation::AdUnit;
using monetisation::EAdUnitState;

namespace {

// A row's object is named after its unit's id, so that each has an id of its own for the driver.
std::string RowName(const AdUnit& unit) {
  // Keeps letters, digits, '-' and '_': "ab/12_c" becomes "ab12_c", and an id with none of these
  // becomes "Unit".
  std::string name;
  // The cast matters because isalnum is undefined for a negative char, which a non-ASCII byte can
  // be.
  for (char c : unit.AdId())
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name.push_back(c);
  return name.empty() ? "Unit" : name;
}

}  // namespace

// ---- AdUnitVisualizer ---------------------------------------------------------------------------------------------

void AdUnitVisualizer::SetAdUnit(AdUnit* adUnit) {
  // Wired at the first unit: the look sets the handles after it adds the component.
  if (engine::Button* row = button.Get(); row && !_click.Active())
    _click = row->onClick.Subscribe([this] { OnClick(); });
  // Comes after the wiring, so a row whose button was not set yet tries again on the next call
  // even though its unit is the same. For the text it saves rewriting the id label each frame.
  if (adUnit == _adUnit) return;
  _adUnit = adUnit;
  if (engine::Text* text = txtId.Get()) {
    // The default mode's units carry no name of their own: their id alone then.
    if (!adUnit)
      text->text.clear();
    else
      text->text = adUnit->Identifier().empty() ? adUnit->AdId() : adUnit->Identifier() + "\n" + adUnit->AdId();
  }
}

void AdUnitVisualizer::Refresh() {
  // A row without a unit keeps its old state and revenue texts; the panel hides it.
  if (!_adUnit) return;
  EAdUnitState state = _adUnit->State();
  if (engine::Text* text = txtState.Get()) {
    text->text = std::string(StateName(state));
    // Set only on a change: a label's colour is part of what it redraws.
    if (engine::Color color = StateColor(state); text->color != color) text->color = color;
    _textColor = text->color;
  }
  if (engine::Text* text = txtRevenue.Get()) text->text = RevenueText(_adUnit->Ecpm());
}

void AdUnitVisualizer::OnClick() {
  if (!_adUnit) return;
  // The state is read at the tap and not taken from the label, which may be a frame old. A unit in
  // DisplayFailed or Hidden does not load from here.
  switch (_adUnit->State()) {
    case EAdUnitState::None:
    case EAdUnitState::LoadFailed:
      _adUnit->Load(nullptr, nullptr);
      break;
    case EAdUnitState::Loaded:
      _adUnit->Show();
      break;
    default:
      break;
  }
}

engine::Color AdUnitVisualizer::StateColor(EAdUnitState state) {
  switch (state) {
    case EAdUnitState::Loading:
      return LoadingColor;
    case EAdUnitState::Loaded:
      return LoadedColor;
    case EAdUnitState::LoadFailed:
      return LoadFailedColor;
    case EAdUnitState::Displayed:
      return DisplayedColor;
    // None, Showing, DisplayFailed and Hidden share this colour, so only the state label tells
    // them apart.
    default:
      return OtherColor;
  }
}

std::string_view AdUnitVisualizer::StateName(EAdUnitState state) {
  switch (state) {
    case EAdUnitState::None:
      return "None";
    case EAdUnitState::Loading:
      return "Loading";
    case EAdUnitState::Loaded:
      return "Loaded";
    case EAdUnitState::LoadFailed:
      return "LoadFailed";
    case EAdUnitState::Showing:
      return "Showing";
    case EAdUnitState::Displayed:
      return "Displayed";
    case EAdUnitState::DisplayFailed:
      return "DisplayFailed";
    case EAdUnitState::Hidden:
      return "Hidden";
  }
  return "Unknown";
}

std::string AdUnitVisualizer::RevenueText(double ecpm) {
  // Only an exact 0 gives an empty text; a tiny value such as 0.004 still shows, as "$0.00".
  return ecpm == 0 ? std::string() : fmt::format("${:.2f}", ecpm);
}

// ---- PanelAdMaxDebugger -------------------------------------------------------------------------------------------

void PanelAdMaxDebugger::Show() {
  if (!ui::ScreenNavigator::Exists()) {
    engine::LogError("The ad-unit panel opens over the game's screens, and there are none yet");
    return;
  }
  if (!engine::Runtime::Current().world().HasTemplate(ModalKey)) {
    engine::LogError("The ad-unit panel has no template");
    return;
  }
  auto& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(ModalKey)}));
}

engine::Task<> PanelAdMaxDebugger::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  // Drops earlier subscriptions, so that a second Initialize does not make one press run its
  // handler twice.
  _clicks.Clear();
  if (engine::Button* b = btnClose.Get()) _clicks += b->onClick.Subscribe([this] { Close(true); });
  if (engine::Button* b = btnShowInterstitial.Get())
    _clicks += b->onClick.Subscribe([] {
      // Looked up at the press, so the handler holds no pointer to a service that may have been
      // replaced since the panel opened.
      if (auto* ads = core::GlobalService<monetisation::IAdService>::Global())
        ads->ShowInterstitial("visualier", [] { core::SdkLog::Info("Interstitial closed"); });
    });
  if (engine::Button* b = btnShowRewarded.Get())
    _clicks += b->onClick.Subscribe([] {
      if (auto* ads = core::GlobalService<monetisation::IAdService>::Global())
        ads->ShowRewardedVideo("visualier", [] { core::SdkLog::Info("Rewarded"); });
    });
  // Fills the rows now, without waiting for the first Update.
  FollowUnits();
}

engine::Task<> PanelAdMaxDebugger::Cleanup() {
  // The close handler holds this panel, so the handlers go before the base class starts its own
  // cleanup.
  _clicks.Clear();
  co_await Modal::Cleanup();
}

void PanelAdMaxDebugger::FollowUnits() {
  struct Section {
    // Keeps a missing provider apart from a provider with an empty list, since the two show
    // different status texts.
    std::optional<std::vector<AdUnit*>> units;  // none: no mode has started
    engine::GameObject* container;
    engine::Text* status;
    // Refers to the panel's own row list, so rows added below are still there on the next frame.
    std::vector<engine::Weak<AdUnitVisualizer>>& rows;
  };
  auto* interstitials = core::ServiceLocator::Global().TryGet<monetisation::IDebuggerInterstitialProvider>();
  auto* rewarded = core::ServiceLocator::Global().TryGet<monetisation::IDebuggerRewardProvider>();
  Section sections[] = {
      {interstitials ? std::optional(interstitials->InterstitialIds()) : std::nullopt, interstitialContainer.Get(),
       interstitialStatus.Get(), _interstitialRows},
      {rewarded ? std::optional(rewarded->RewardIds()) : std::nullopt, rewardedContainer.Get(), rewardedStatus.Get(),
       _rewardedRows},
  };
  for (Section& section : sections) {
    const std::vector<AdUnit*> units = section.units.value_or(std::vector<AdUnit*>{});
    if (section.status) {
      // No provider gives "not started", an empty list gives "no units", and with three units the
      // text is empty and the line is hidden.
      section.status->text = std::string(!section.units ? NotStartedText : units.empty() ? NoUnitsText : "");
      section.status->gameObject().SetActive(units.empty());
    }
    // Rows are only ever added. Going from two units to three adds one row; going from three to
    // one leaves three rows, of which the last two get a null unit below and are hidden.
    while (section.container && adUnitVisualizerPrefab && section.rows.size() < units.size()) {
      AdUnitVisualizer& row = adUnitVisualizerPrefab(*section.container);
      row.gameObject().SetAsLastSibling();
      section.rows.emplace_back(row);
    }
    for (size_t i = 0; i < section.rows.size(); ++i) {
      AdUnitVisualizer* row = section.rows[i].Get();
      if (!row) continue;
      AdUnit* unit = i < units.size() ? units[i] : nullptr;
      // Must run before SetAdUnit: afterwards the row would already hold the new unit and the
      // comparison could not see the change.
      if (unit && unit != row->Unit()) row->gameObject().SetName(RowName(*unit));
      row->SetAdUnit(unit);
      row->gameObject().SetActive(unit != nullptr);
      row->Refresh();
    }
  }
}

}  // namespace devtools
