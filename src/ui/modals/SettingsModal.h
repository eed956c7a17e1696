#pragma once
// The settings modal, with two templates: the menu's ("prefab_modal_menu_settings") and the level's
// ("prefab_modal_settings", opened over a paused level). It switches music, sound effects and vibration, opens the
// support mail, the community page, the privacy policy and the terms of service, opens the gift-code modal, pays
// the one-time community reward, and shows the app version and the player's id, which a tap copies.
//
// Closing the level's template by any way (its close button, the backdrop, another modal popping it) resumes the
// level once, through Cleanup; closing the menu's raises nothing.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/navigation/Modal.h"
#include "ui/widgets/SettingToggleButton.h"

namespace ui {

class SettingsModal final : public Modal<ModalData> {
 public:
  // The amount of the community reward.
  static constexpr int32_t CommunityReward = 1000;

  // Template data: which optional buttons it offers. _showHomeButton also makes closing resume the level.
  bool _showHomeButton = false, _showRestorePurchaseButton = false, _showGiftcodeButton = false;
  engine::Weak<SettingToggleButton> _musicSettingToggleButton, _soundSettingToggleButton, _vibrationSettingToggleButton;
  engine::Weak<engine::Button> _languageButton, _supportButton, _giftcodeButton, _facebookButton,
      _restorePurchaseButton, _privacyPolicyButton, _termOfServiceButton, _homeButton, _closeButton, _playerIdButton;
  // The level's template: the main action, which closes the modal and so resumes the level.
  engine::Weak<engine::Button> _resumeButton;
  engine::Weak<engine::Text> _facebookJoinedCoinResourceText, _versionText, _playerIdText;
  engine::Weak<engine::GameObject> socialJoinGroupReward;

  void OnMusicChanged(bool on);
  void OnSoundChanged(bool on);
  void OnVibrationChanged(bool on);
  void OnClickLanguageButton();
  void OnClickSupportButton();
  void OnClickGiftcodeButton();
  // Pays the community reward the first time, then opens the community page every time.
  void OnClickFacebookButton();
  void OnClickRestorePurchaseButton();
  void OnClickPrivacyPolicyButton();
  void OnClickTermOfServiceButton();
  void OnClickHomeButton();
  void OnClickPlayerIdButton();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _clicks;
};

}  // namespace ui
