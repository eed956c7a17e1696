/*
 * Builds the lives widget as three panels under one root, one for each state, and connects them to
 * the element component that switches between them. The panels come from one helper that puts a
 * caption with a pill, so the states differ in their options and not in their layout. Texts and
 * the refill button reach the components through out pointers, so a component has to exist before
 * the panel that fills it.
 */
#include "content/screens/LivesElement.h"

#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "engine/ui/RectTransform.h"
#include "flow/LivesResourceManager.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace {

constexpr Vec2 livesSize{340, 130};

// A lives read-out for one state: the heart pill, and just under it a caption (the countdown, or "Full").
GameObject& LivesState(GameObject& parent, std::string name, const kit::CounterPillOptions& pill,
                       engine::Weak<engine::Text>* caption, std::string captionText) {
  GameObject& state = kit::Node(parent, std::move(name), livesSize);
  kit::CounterPill(kit::Pinned(state, "Pill", {0.5f, 0.5f}, {0, 0}, {pill.width, 120}), pill);
  kit::Label(kit::Pinned(state, "Caption", {0.5f, 0}, {0, -14}, {360, 44}),
             {.text = std::move(captionText),
              .size = kit::Skin::Current().theme().fonts.caption,
              .ink = kit::Ink::Bright,
              .box = {360, 44},
              .out = caption});
  return state;
}

}  // namespace

void BuildLivesElement(GameObject& root) {
  root.GetOrAdd<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, livesSize);
  kit::PreferSize(root, livesSize);
  auto& element = root.Add<flow::LivesResourceElement>();

  GameObject& full = LivesState(
      root, "Full", {.icon = "heart", .value = "5", .width = 300, .plus = false, .valueOut = &element.fullLivesText},
      nullptr, "Full");
  element.fullLivesStatusPanelObject = full;

  // Sits on the root and not on the panel it serves, so switching that panel off leaves the
  // countdown's own object active.
  auto& next = root.Add<flow::LivesCountdown>();
  GameObject& notFull = LivesState(root, "NotFull",
                                   {.icon = "heart",
                                    .value = "4",
                                    .width = 300,
                                    .valueOut = &element.currentLivesText,
                                    .plusOut = &element.refillLivesButton},
                                   &next.timeText, "30:00");
  element.notFullLivesStatusPanelObject = notFull;
  element.restoreNextLivesTimeRemainElement = next;
  if (engine::Button* refill = element.refillLivesButton.Get()) refill->gameObject().SetName("refill_lives");

  auto& unlimited = root.Add<flow::LivesCountdown>();
  // The number stays blank and the infinity picture takes its place, so no component needs this
  // handle and it ends with the function.
  engine::Weak<engine::Text> unlimitedValue;
  GameObject& unlimitedState = LivesState(
      root, "Unlimited", {.icon = "heart", .value = "", .width = 300, .plus = false, .valueOut = &unlimitedValue},
      &unlimited.timeText, "");
  kit::Picture(kit::Pinned(unlimitedState, "Infinity", {0.5f, 1}, {30, -60}, {96, 96}),
               {.sprite = "infinity", .size = {96, 96}});
  element.unlimitedLivesStatusPanelObject = unlimitedState;
  element.unlimitedRemainTimeRemainElement = unlimited;

  // Full stays on, so a fresh widget shows one panel and not three on top of each other.
  notFull.SetActive(false);
  unlimitedState.SetActive(false);
}

}  // namespace content
