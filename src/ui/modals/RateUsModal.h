#pragma once
// The rate-us modal, shown by the level-start popup queue. The player lights one to five stars and submits:
// four or more record a good rating (the prompt never comes back), start the store's review prompt and show the
// thanks panel with as many stars lit as were chosen; fewer record a bad rating and close.
#include <vector>

#include "engine/ui/Button.h"
#include "ui/navigation/Modal.h"

namespace ui {

// One star of a row: the rating it stands for, its lit picture and its button. Left to right, set in the template.
struct StarGroup {
  int starsCount = 0;
  engine::Weak<engine::GameObject> enabledStarObject;
  engine::Weak<engine::Button> rateButton;
};

class RateUsModal final : public AwaitableModal<ModalData> {
 public:
  // The rating from which a submit leads to the store.
  static constexpr int GoodRating = 4;

  engine::Weak<engine::GameObject> _beforeSubmitPanel, _afterSubmitPanel;
  std::vector<StarGroup> _beforeSubmitStarGroups, _afterSubmitStarGroups;
  engine::Weak<engine::Button> _submitButton, _laterButton, _okButton, _closeButton;
  int _selectedStarCount = 0;

  // Lights the stars up to index (from 0) and takes that star's rating.
  void SelectStar(size_t index);
  void OnClickSubmitButton();
  void OnClickCloseButton() { Close(true); }
  // The store's review prompt, started without waiting (the template may bind these).
  void OpenRating() { RequestReview(); }
  void GoRatingAndroid() { RequestReview(); }
  // Asks the store for its review prompt; a failure at either step opens the app's store page instead.
  static void RequestReview();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _clicks;
  bool _submitted = false;
};

}  // namespace ui
