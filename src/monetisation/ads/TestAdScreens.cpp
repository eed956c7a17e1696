/*
 * Fills the test-ad screens from the data of the local service. Show and Bind wire the close
 * button when a screen appears, while the Refresh methods may run every frame and only rewrite
 * texts and layout. Each handle is checked before use, so a screen that lacks a part still shows
 * the rest. The text builders are static and depend on their arguments alone.
 */
#include "monetisation/ads/TestAdScreens.h"

#include <fmt/format.h>

#include <cmath>

namespace monetisation {

using platform::MediationFormat;
using platform::local::LocalMediation;

void TestAdScreen::Show(const LocalMediation::TestAd& ad, std::function<void()> close) {
  _format = ad.format;
  _close = std::move(close);
  if (engine::Text* text = _kindText.Get())
    text->text = ad.format == MediationFormat::Rewarded ? "Rewarded test ad" : "Interstitial test ad";
  // Drops the subscription of an earlier Show, so one tap never reaches two handlers.
  _clicks.Clear();
  if (engine::Button* button = _closeButton.Get())
    _clicks += button->onClick.Subscribe([this] {
      // One close per ad: a second tap while the screen goes away does nothing.
      if (auto close = std::exchange(_close, nullptr)) close();
    });
  // Fills the texts with the full length straight away; it reads _format, which is why that is set
  // first.
  Refresh(platform::TotalSeconds(ad.length));
}

void TestAdScreen::Refresh(double secondsLeft) {
  if (engine::Text* text = _countdownText.Get()) text->text = CountdownText(secondsLeft);
  if (engine::Text* text = _rewardText.Get()) text->text = RewardText(_format, secondsLeft);
}

std::string TestAdScreen::CountdownText(double secondsLeft) {
  if (secondsLeft <= 0) return "Finished";
  // Rounded up, so 4.2 seconds left reads "Ends in 5 s" and the count stays at 1 until the time
  // has really run out.
  return fmt::format("Ends in {} s", int(std::ceil(secondsLeft)));
}

std::string TestAdScreen::RewardText(MediationFormat format, double secondsLeft) {
  // The format is tested first, so an interstitial never speaks of a reward, even when its time is
  // over.
  if (format != MediationFormat::Rewarded) return "Close it at any time";
  if (secondsLeft <= 0) return "Reward earned";
  return "Closing early gives no reward";
}

void TestBannerStrip::Refresh(const LocalMediation::Banner& banner, float heightUnits) {
  // The layout is written only when the height or edge changes. _height starts at -1, which no
  // real height equals, so the first call places the strip.
  if (engine::RectTransform* strip = _strip.Get(); strip && (heightUnits != _height || banner.position != _position)) {
    _height = heightUnits;
    _position = banner.position;
    // Anchors and pivot share this edge, so the strip grows inward from it: 150 units at the
    // bottom cover 0 to 150. The anchors span the full width, and a width delta of 0 keeps it.
    float edge = banner.position == platform::BannerPosition::TopCenter ? 1.0f : 0.0f;
    strip->anchorMin = {0, edge};
    strip->anchorMax = {1, edge};
    strip->pivot = {0.5f, edge};
    strip->anchoredPosition = {0, 0};
    strip->sizeDelta = {0, heightUnits};
  }
  if (engine::Text* text = _revenueText.Get()) text->text = RevenueText(banner);
}

std::string TestBannerStrip::RevenueText(const LocalMediation::Banner& banner) {
  // Four decimals, because one impression can pay a fraction of a cent: 0.0042 would read as 0.00
  // with two.
  return fmt::format("${:.4f} an impression, {} shown", banner.revenue, banner.impressions);
}

void MediationDebuggerScreen::Bind(std::function<void()> close) {
  _close = std::move(close);
  _clicks.Clear();
  if (engine::Button* button = _closeButton.Get())
    _clicks += button->onClick.Subscribe([this] {
      // The callback is taken out before it runs, so a second tap finds nothing to call.
      if (auto close = std::exchange(_close, nullptr)) close();
    });
}

void MediationDebuggerScreen::Refresh(const std::vector<LocalMediation::UnitStatus>& units) {
  engine::GameObject* list = _list.Get();
  while (list && _addRow && _rows.size() < units.size()) _rows.push_back(_addRow(*list));
  // Rows match units by index. Bounding by both sizes covers a screen that has no list or no
  // _addRow and so fewer rows than units.
  for (size_t i = 0; i < _rows.size() && i < units.size(); ++i) {
    if (engine::Text* text = _rows[i].name.Get()) text->text = NameText(units[i]);
    if (engine::Text* text = _rows[i].state.Get()) text->text = StateText(units[i]);
  }
  if (engine::Text* text = _summaryText.Get())
    text->text = units.empty()
                     ? "No ad unit has been asked for yet"
                     : fmt::format("{} ad unit{}, all of them test ads", units.size(), units.size() == 1 ? "" : "s");
}

std::string MediationDebuggerScreen::NameText(const LocalMediation::UnitStatus& unit) {
  return fmt::format("{} ({})", unit.adUnitId, platform::NameOf(unit.format));
}

std::string MediationDebuggerScreen::StateText(const LocalMediation::UnitStatus& unit) {
  return fmt::format("{}, fill {}, last ${:.4f}, {} load{}", unit.state, unit.fill ? "on" : "off", unit.lastRevenue,
                     unit.loads, unit.loads == 1 ? "" : "s");
}

}  // namespace monetisation
