/*
 * Shows amounts that the fly system hands over, and kicks a counter's scale when something lands
 * on it. Setters store a value and write it to the label, and LateUpdate or a timed refresh writes
 * it again later. The views look up the fly system through VorlaxSystem at each use, so they cope
 * with it being absent.
 */
#include "presentation/fly/CounterViews.h"

#include <fmt/format.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "core/Live.h"
#include "engine/core/Time.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/UiText.h"
#include "util/TimeText.h"

namespace presentation {

namespace {

IPlayerData* ModuleData() {
  VorlaxSystem* module = VorlaxSystem::Instance();
  return module ? module->PlayerData() : nullptr;
}

void BounceText(const engine::Weak<engine::Text>& text) {
  // Kicks the label's own object, so an icon beside it keeps its scale.
  if (engine::Text* live = core::LiveOrNull(text)) PunchScale(live->gameObject(), 0.1f, 0.4f);
}

}  // namespace

// ---- Punch ------------------------------------------------------------------------------------------------------

void ScalePunch::Play(float amount, float duration, int vibrato) {
  _amount = amount;
  // The floors keep Update from dividing by zero and give at least one swing.
  _duration = std::max(0.01f, duration);
  _vibrato = std::max(1, vibrato);
  _time = 0;
  transform().SetLocalScale(1.0f);
}

void ScalePunch::Stop() {
  // A kick at rest returns early, so disabling the object leaves a scale set by others alone.
  if (_time < 0) return;
  _time = -1;
  transform().SetLocalScale(1.0f);
}

void ScalePunch::Update() {
  if (_time < 0) return;
  _time += engine::Time().unscaledDeltaTime;
  float t = _time / _duration;
  if (t >= 1) {
    Stop();
    return;
  }
  // Swings about 1, each swing smaller, so it lands on 1 with no jump.
  float swing = std::sin(t * float(_vibrato) * 3.14159265f * 0.5f) * (1 - t) * (1 - t);
  // With amount 0.1 and vibrato 10, t = 0.1 gives a swing of 1 * 0.9 * 0.9 = 0.81 and a scale of
  // 1.081.
  transform().SetLocalScale(1 + _amount * swing);
}

void PunchScale(engine::GameObject& object, float amount, float duration) {
  object.GetOrAdd<ScalePunch>().Play(amount, duration);
}

// ---- Counters ---------------------------------------------------------------------------------------------------

engine::RectTransform* MoneyView::IconTransform() const {
  engine::Image* image = core::LiveOrNull(icon);
  return image ? &image->rectTransform() : nullptr;
}

void MoneyView::SetMoney(int64_t value) {
  // Stored even when there is no label, because flights add their shares to Shown.
  _shown = value;
  if (engine::Text* label = core::LiveOrNull(text)) label->text = ui::GroupedNumber(value);
}

void MoneyView::Bounce() { BounceText(text); }

void MoneyView::LateUpdate() {
  VorlaxSystem* module = VorlaxSystem::Instance();
  VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
  // Holds the text just for the view bound to the fly system, while a coin flight is recorded and
  // once an amount has been set; -1 means none yet.
  if (!fx || fx->processingMoney == 0 || fx->moneyView.Get() != this || _shown < 0) return;
  engine::Text* label = core::LiveOrNull(text);
  if (!label) return;
  std::string shown = ui::GroupedNumber(_shown);
  if (label->text != shown) label->text = shown;
}

engine::RectTransform* EnergyView::IconTransform() const {
  engine::Image* image = core::LiveOrNull(icon);
  return image ? &image->rectTransform() : nullptr;
}

void EnergyView::Refresh() {
  // Stamped before the label check, so a view without a label also waits a second between tries.
  lastRefreshTime = engine::Time().time;
  engine::Text* label = core::LiveOrNull(text);
  if (!label) return;
  if (currentInfTime > 0) {
    label->text = util::AppendSecsToHMS(util::Empty(), int(currentInfTime));
    return;
  }
  // A source set on the view wins over the module's; with neither, the count reads 0.
  IPlayerData* data = playerData ? playerData : ModuleData();
  label->text = std::to_string(data ? data->GetCurrency(Currency::ENERGY) : 0);
}

void EnergyView::SetInfTime(float seconds) {
  currentInfTime = seconds;
  Refresh();
}

void EnergyView::Bounce() { BounceText(text); }

void EnergyView::Update() {
  // Uses game time, so the refresh rate follows the game's clock, unlike the punch.
  if (engine::Time().time - lastRefreshTime > 1) Refresh();
}

void DemoPanel::Update() {
  engine::Text* label = core::LiveOrNull(playerDataText);
  IPlayerData* data = playerData ? playerData : ModuleData();
  if (!label || !data) return;
  int seconds = int(data->EnergyTime());
  // Written into the label's own buffer, so the read-out allocates nothing once it has grown.
  std::string& out = label->text;
  out.clear();
  fmt::format_to(std::back_inserter(out), "Level: {}\nCash: {}\nEnergy: {}\n", data->Level(),
                 data->GetCurrency(Currency::COIN), data->GetCurrency(Currency::ENERGY));
  for (int i = 0; i < 4; ++i) fmt::format_to(std::back_inserter(out), "Booster_{}: {}\n", i, data->GetBoosterCount(i));
  fmt::format_to(std::back_inserter(out), "EnergyTime: {}:{}\n", seconds / 60, seconds % 60);
}

}  // namespace presentation
