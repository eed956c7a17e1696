#pragma once
// The four small modals around the monthly pass: the start popup that announces a month's event, the end popup
// that hands over what the ended event still owed, the deluxe popup that sells the deluxe pass and the bought
// popup that thanks the player. The menu's popup queue shows the first two; the pass modal and the shop open the
// deluxe popup, which opens the bought one.
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/navigation/Modal.h"

namespace liveops {

class StartBattlePassModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  engine::Weak<engine::Text> timer;
  engine::Weak<engine::Button> startButton, closeButton;

  void OnClickStart();
  void OnClickClose() { Close(true); }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  static engine::Task<> RunCountdown(engine::Weak<StartBattlePassModal> self, engine::CancellationToken token);
  std::optional<engine::CancellationSource> _countdown;
  engine::SubscriptionBag _clicks;
};

// Either button hands the collected rewards over (once) and closes the popup.
class EndBattlePassModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  engine::Weak<engine::Button> closeBtn, continueBtn;

  void ClosePanel();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;

 private:
  engine::SubscriptionBag _clicks;
  bool _closed = false;
};

class DeluxeBattlePassModal final : public ui::Modal<ui::ModalData> {
 public:
  // Set by the scene.
  engine::Weak<engine::Text> priceText;
  engine::Weak<engine::Button> buyButton, closeButton;

  void OnClickIAP();
  void OnBuySuccess();
  void OnClickClose();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;

 private:
  engine::SubscriptionBag _clicks;
};

class BoughtBattlePassModal final : public ui::Modal<ui::ModalData> {
 public:
  // Set by the scene.
  engine::Weak<engine::Button> closeButton, okButton;

  void OnClickClose() { Close(true); }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;

 private:
  engine::SubscriptionBag _clicks;
};

}  // namespace liveops
