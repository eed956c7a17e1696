#include "levelui/UnlockSpaceModal.h"

#include "flow/GameEventDispatcher.h"
#include "ui/UiServices.h"

namespace levelui {

namespace {

void RaiseUnlockSpaceAction(data::GameActionType action) {
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->GameActionProceeded.Raise(action);
}

}  // namespace

engine::Task<> UnlockSpaceModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  _clicks.Clear();
  if (engine::Button* b = _watchAdsButton.Get()) _clicks += b->onClick.Subscribe([this] { OnWatchAds(); });
  if (engine::Button* b = _closeButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickCloseButton(); });
  RaiseUnlockSpaceAction(data::GameActionType::PauseLevel);
}

engine::Task<> UnlockSpaceModal::Cleanup() {
  _clicks.Clear();
  co_await Modal::Cleanup();
  RaiseUnlockSpaceAction(data::GameActionType::ContinueLevel);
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
