#pragma once
// The small modals that guard the ways out of a level. Before the player gives up or restarts a level whose clock
// runs (the life put down at its start is lost), a warning asks first; while a weekend balloon streak runs, a
// second warning says it will be lost; after a lost level, a prompt offers to play it again or go home. They carry
// the choice out: the level-end record, the loss counted, an interstitial where due, then the restart or the menu.
// A restart without a life goes through the refill-lives modal. Each choice is taken once per opening.
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/navigation/Modal.h"

namespace levelui {

// A warning with a choice and a close. The pausing ones hold the level still for their open time: they pause it
// when they open and resume it when they are cleaned up, so closing one plays on.
class LevelWarningModal : public ui::Modal<ui::ModalData> {
 public:
  engine::Weak<engine::Button> _confirmButton, _closeButton;

  virtual void OnClickConfirmButton() = 0;
  virtual void OnClickCloseButton();
  // True once this opening's choice has been taken; later presses do nothing.
  bool HasChosen() const { return _chosen; }

 protected:
  explicit LevelWarningModal(bool pausesLevel) : _pausesLevel(pausesLevel) {}
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  // Marks the choice taken; false when it already was.
  bool Choose();
  // The player leaves the level: the end record (given up), the menu after the quit interstitial where due, and
  // the loss counted.
  static void QuitLevel();
  // The level restarts when a life is left (the end record says replay); else the refill modal opens over this
  // warning. False when it opened.
  bool ReplayWithALife();
  // Opens a key in place of every open modal.
  void OpenSingle(std::string_view key);
  // Opens a key over this modal.
  void OpenOver(std::string_view key);

 private:
  bool _pausesLevel;
  bool _chosen = false;
  engine::SubscriptionBag _clicks;
};

// From the HUD's home button: giving up costs the life put down at the level's start.
class WarningLoseALifeGiveUpLevelModal final : public LevelWarningModal {
 public:
  WarningLoseALifeGiveUpLevelModal() : LevelWarningModal(true) {}
  void OnClickConfirmButton() override;
};

// From the HUD's replay button: restarting costs a life too.
class WarningLoseALifeRetryLevelModal final : public LevelWarningModal {
 public:
  WarningLoseALifeRetryLevelModal() : LevelWarningModal(true) {}
  void OnClickConfirmButton() override;
};

// After the give-up warning while a balloon streak runs: quitting loses the streak as well.
class WarningLoseStreakQuitLevelModal final : public LevelWarningModal {
 public:
  WarningLoseStreakQuitLevelModal() : LevelWarningModal(true) {}
  void OnClickConfirmButton() override;
};

// After the retry warning while a balloon streak runs: restarting loses the streak as well.
class WarningLoseStreakRetryLevelModal final : public LevelWarningModal {
 public:
  WarningLoseStreakRetryLevelModal() : LevelWarningModal(true) {}
  void OnClickConfirmButton() override;
};

// After a lost level: play it again (after the lose interstitial where due) or go home. Level 1 has no way home:
// its close restarts it too. The level has ended, so nothing is paused.
class WarningRetryLevelModal final : public LevelWarningModal {
 public:
  engine::Weak<engine::Text> _levelTitleText;

  WarningRetryLevelModal() : LevelWarningModal(false) {}
  void OnClickConfirmButton() override;
  void OnClickCloseButton() override;
  // "Level " and the lost level, joined by one more space.
  void UpdateLevelTitleText();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;

 private:
  void OnRetry();
};

}  // namespace levelui
