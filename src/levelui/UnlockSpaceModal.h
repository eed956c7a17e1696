#pragma once
// The modal over a group of board tiles locked behind a rewarded ad: a watched ad opens the group (it shrinks
// away and its cells take boxes), the close button leaves it locked. The level is paused while it is open.
#include "board/grid/GridAdGroupEntity.h"
#include "engine/ui/Button.h"
#include "ui/navigation/Modal.h"
#include "ui/navigation/ScreenNavigator.h"

namespace levelui {

class UnlockSpaceModal final : public ui::Modal<ui::ModalData>, public ui::UnlockSpaceTarget {
 public:
  engine::Weak<engine::Button> _watchAdsButton, _closeButton;
  // The group to open; set by the board's input once the modal has loaded.
  engine::Weak<board::GridAdGroupEntity> adGroupEntity;

  void SetEntity(board::GridAdGroupEntity& group) override {
    adGroupEntity = engine::Weak<board::GridAdGroupEntity>(group);
  }
  void OnWatchAds();
  // The reward: the group opens and the modal closes.
  void UnlockSpace();
  void OnClickCloseButton() { Close(true); }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _clicks;
};

}  // namespace levelui
