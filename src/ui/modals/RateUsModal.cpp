/*
 * Carries a star rating from the first tap to the store: a star tap sets the chosen rating, and
 * submit records it locally, then either closes the modal or asks for a store review and swaps the
 * panels. The choice starts at the full row, so a submit without touching a star counts as five in
 * a row of five. The review request is static and its callbacks hold no pointer to the modal, so
 * it may finish after the modal has closed.
 */
#include "ui/modals/RateUsModal.h"

#include "core/sdk/ServiceLocator.h"
#include "data/local/LocalDataManager.h"
#include "engine/core/Log.h"
#include "platform/ReviewPrompt.h"
#include "ui/modals/AppLinks.h"
#include "util/LiveHandles.h"

namespace ui {

namespace {

using util::live::SetActive;

// Lights the stars of index 0 to lastLit; none when lastLit is below 0.
void Light(const std::vector<StarGroup>& stars, int lastLit) {
  // With lastLit 2 in a row of five, stars 0 to 2 light and 3 and 4 go dark. The cast to int
  // matters for -1, which would compare as the largest size_t and light the whole row.
  for (size_t j = 0; j < stars.size(); ++j) SetActive(stars[j].enabledStarObject, int(j) <= lastLit);
}

void OpenStorePage() { OpenAppLink("store page", CurrentAppLinks().storePage); }

}  // namespace

engine::Task<> RateUsModal::Initialize(std::shared_ptr<ModalData> data) {
  co_await AwaitableModal::Initialize(std::move(data));
  _submitted = false;
  SetActive(_beforeSubmitPanel, true);
  SetActive(_afterSubmitPanel, false);
  // Emptied before wiring, so that opening the same instance again does not run a handler twice
  // for one tap.
  _clicks.Clear();
  if (engine::Button* b = _submitButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickSubmitButton(); });
  for (const auto* button : {&_laterButton, &_okButton, &_closeButton})
    if (engine::Button* b = button->Get()) _clicks += b->onClick.Subscribe([this] { OnClickCloseButton(); });
  _selectedStarCount = int(_beforeSubmitStarGroups.size());
  Light(_beforeSubmitStarGroups, int(_beforeSubmitStarGroups.size()) - 1);
  for (size_t i = 0; i < _beforeSubmitStarGroups.size(); ++i)
    if (engine::Button* b = _beforeSubmitStarGroups[i].rateButton.Get())
      _clicks += b->onClick.Subscribe([this, i] { SelectStar(i); });
}

engine::Task<> RateUsModal::Cleanup() {
  _clicks.Clear();
  co_await AwaitableModal::Cleanup();
}

void RateUsModal::SelectStar(size_t index) {
  if (index >= _beforeSubmitStarGroups.size()) return;
  Light(_beforeSubmitStarGroups, int(index));
  _selectedStarCount = _beforeSubmitStarGroups[index].starsCount;
}

void RateUsModal::OnClickSubmitButton() {
  // One rating per opening: a second tap before the panels have changed records nothing more.
  if (_submitted) return;
  _submitted = true;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (_selectedStarCount < GoodRating) {
    local.ApplyRateUsBad();
    Close(true);
    return;
  }
  local.ApplyRateUsGood();
  RequestReview();
  // As many stars lit as were chosen: the star that stands for the rating is the last one lit.
  int lastLit = -1;
  // With ratings 1 to 5 and a choice of 4 the loop ends on index 3, which lights four stars.
  for (size_t j = 0; j < _afterSubmitStarGroups.size(); ++j)
    if (_afterSubmitStarGroups[j].starsCount <= _selectedStarCount) lastLit = int(j);
  Light(_afterSubmitStarGroups, lastLit);
  SetActive(_afterSubmitPanel, true);
  SetActive(_beforeSubmitPanel, false);
}

void RateUsModal::RequestReview() {
  auto* prompt = core::ServiceLocator::Global().TryGet<platform::ReviewPrompt>();
  if (!prompt) {
    engine::LogWarning("there is no review prompt: opening the store page");
    OpenStorePage();
    return;
  }
  // The launch needs the info that the request delivers, so it starts inside the first callback.
  // An empty error string means success in both steps.
  prompt->RequestReviewFlow([prompt](const std::string& error, platform::ReviewInfo info) {
    if (!error.empty()) {
      engine::LogWarning("Android rating Request Flow Operation error: {}", error);
      OpenStorePage();
      return;
    }
    prompt->LaunchReviewFlow(info, [](const std::string& launchError) {
      if (launchError.empty()) return;
      engine::LogWarning("Android rating Launch Flow Operation error: {}", launchError);
      OpenStorePage();
    });
  });
}

}  // namespace ui
