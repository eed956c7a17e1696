/*
 * Turns a finished reward video into an unlocked board group and a closed modal. SetEntity has to
 * supply the group before the ad button can do its work; without a group or a video service the
 * tap ends in a toast and the modal stays open.
 */
#include "levelui/UnlockSpaceModal.h"

#include "flow/GameEventDispatcher.h"
#include "ui/UiServices.h"

namespace levelui {

engine::Task<> UnlockSpaceModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  _clicks.Clear();
  if (engine::Button* b = _watchAdsButton.Get()) _clicks += b->onClick.Subscribe([this] { OnWatchAds(); });
  if (engine::Button* b = _closeButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickCloseButton(); });
  flow::RaiseGameAction(data::GameActionType::PauseLevel);
}

engine::Task<> UnlockSpaceModal::Cleanup() {
  _clicks.Clear();
  co_await Modal::Cleanup();
  flow::RaiseGameAction(data::GameActionType::ContinueLevel);
}

void UnlockSpaceModal::OnWatchAds() {
  if (!adGroupEntity) {
    ShowToast("Invalid Action!");
    return;
  }
  auto& show = ui::UiServices::Current().showRewardVideo;
  if (!show) {
    ShowToast("Failed to load Reward Ad!");
    return;
  }
  // The video may finish after the modal is gone, so the callback holds a weak reference and then
  // does nothing.
  engine::Weak<UnlockSpaceModal> self(*this);
  show("_unlock_space", [self] {
    if (UnlockSpaceModal* modal = self.Get()) modal->UnlockSpace();
  });
}

void UnlockSpaceModal::UnlockSpace() {
  if (board::GridAdGroupEntity* group = adGroupEntity.Get()) group->Unlock();
  adGroupEntity.Reset();
  Close(true);
}

}  // namespace levelui
