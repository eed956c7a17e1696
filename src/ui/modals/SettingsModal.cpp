/*
 * Fills the settings modal from the local data and routes its taps. A toggle change is written to
 * the local data, and music and sound then hand the stored value to the audio controller. The
 * button subscriptions share one bag, which is filled on opening and emptied on cleanup. When
 * _showHomeButton is set, Cleanup also raises the action that continues the level.
 */
#include "ui/modals/SettingsModal.h"

#include "core/CoreState.h"
#include "core/localization/LocalizationUtils.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "engine/core/Log.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "monetisation/iap/IapControl.h"
#include "platform/Device.h"
#include "presentation/audio/AudioController.h"
#include "ui/UiServices.h"
#include "ui/modals/AppLinks.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace ui {

namespace {

using util::live::SetActive;
using util::live::SetText;

}  // namespace

engine::Task<> SettingsModal::Initialize(std::shared_ptr<ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // A template may lack a widget: its handle is then empty and that part of the setup is skipped.
  // The same holds for the toggles and buttons below.
  if (auto* music = _musicSettingToggleButton.Get())
    music->Initialize(local.IsMusicEnabled(), [this](bool on) { OnMusicChanged(on); });
  if (auto* sound = _soundSettingToggleButton.Get())
    sound->Initialize(local.IsSFXEnabled(), [this](bool on) { OnSoundChanged(on); });
  if (auto* vibration = _vibrationSettingToggleButton.Get())
    vibration->Initialize(local.IsVirationEnabled(), [this](bool on) { OnVibrationChanged(on); });

  _clicks.Clear();
  // Subscribes a member function to a button. The inner lambda copies the handler pointer, because
  // the parameters of wire are gone by the time a tap arrives.
  auto wire = [this](const engine::Weak<engine::Button>& button, void (SettingsModal::*handler)()) {
    if (engine::Button* b = button.Get()) _clicks += b->onClick.Subscribe([this, handler] { (this->*handler)(); });
  };
  for (const auto* button : {&_closeButton, &_resumeButton})
    if (engine::Button* b = button->Get()) _clicks += b->onClick.Subscribe([this] { Close(true); });
  wire(_languageButton, &SettingsModal::OnClickLanguageButton);
  wire(_supportButton, &SettingsModal::OnClickSupportButton);
  wire(_facebookButton, &SettingsModal::OnClickFacebookButton);
  wire(_privacyPolicyButton, &SettingsModal::OnClickPrivacyPolicyButton);
  wire(_termOfServiceButton, &SettingsModal::OnClickTermOfServiceButton);
  wire(_playerIdButton, &SettingsModal::OnClickPlayerIdButton);
  // The entries refer to the member handles instead of copying them, so the table is for use
  // within this call only.
  const struct {
    bool shown;
    const engine::Weak<engine::Button>& button;
    void (SettingsModal::*handler)();
  } optional[] = {{_showHomeButton, _homeButton, &SettingsModal::OnClickHomeButton},
                  {_showGiftcodeButton, _giftcodeButton, &SettingsModal::OnClickGiftcodeButton},
                  {_showRestorePurchaseButton, _restorePurchaseButton, &SettingsModal::OnClickRestorePurchaseButton}};
  for (const auto& entry : optional) {
    // A button that is not offered is hidden and gets no subscription; an offered one is shown
    // again, in case an earlier opening hid it.
    SetActive(entry.button, entry.shown);
    if (entry.shown) wire(entry.button, entry.handler);
  }
  // Neither is ever offered: there is one language, and the level is left by its own buttons.
  SetActive(_languageButton, false);
  // Must follow the loop above, which has just shown the home button when _showHomeButton is set;
  // placed before it, the button would stay visible.
  SetActive(_homeButton, false);

  SetText(_facebookJoinedCoinResourceText, std::to_string(CommunityReward));
  platform::Device* device = core::State().device();
  // Without a device the label is a bare "v".
  SetText(_versionText, "v" + (device ? device->Facts().appVersion : std::string()));
  SetText(_playerIdText, "PlayerId: " + data::DataManager::Transitioned().Idfa);
  // The badge is visible only while the community reward is unpaid; OnClickFacebookButton hides it
  // as it pays.
  if (engine::GameObject* badge = socialJoinGroupReward.Get())
    badge->SetActive(!local.HasReceivedJoinedFacebookReward());
}

// The clicks go first, so that no tap reaches a handler while the base cleans up. The level
// continues last, after the base has run the close callback of the modal's data.
engine::Task<> SettingsModal::Cleanup() {
  _clicks.Clear();
  co_await Modal::Cleanup();
  if (_showHomeButton) flow::RaiseGameAction(data::GameActionType::ContinueLevel);
}

void SettingsModal::OnMusicChanged(bool on) {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.ChangeMusicStatus(on);
  // Reads the value back from the local data instead of passing on the argument, so that what is
  // heard agrees with what is stored.
  presentation::AudioController::Instance().SetMusicStatus(local.IsMusicEnabled());
}

void SettingsModal::OnSoundChanged(bool on) {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.ChangeSoundStatus(on);
  presentation::AudioController::Instance().SetSoundEffectStatus(local.IsSFXEnabled());
}

void SettingsModal::OnVibrationChanged(bool on) {
  platform::Device* device = core::State().device();
  // Haptics are switched on before the sample pulse below is asked for; in the reverse order the
  // pulse would reach a device whose haptics are still off. Switching off gives no pulse, and
  // without a device the choice is still stored.
  if (device) device->SetHapticsEnabled(on);
  data::LocalDataManager::Instance().ChangeVibrationStatus(on);
  if (on && device) device->Haptic(platform::HapticKind::Light);
}

void SettingsModal::OnClickLanguageButton() { ShowToast(core::LocalizationUtils::GetGeneralLocalized("Coming Soon")); }

void SettingsModal::OnClickSupportButton() { OpenSupportMail(); }

void SettingsModal::OnClickGiftcodeButton() {
  // LoadModal pushes on top of the open modals, where LoadSingleModal would first pop them, so the
  // settings are still there when the gift-code modal closes.
  Run(ScreenNavigator::Instance().LoadModal({.key = std::string(data::Constant::MODAL_GIFTCODE)}));
}

void SettingsModal::OnClickFacebookButton() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // Marked received before the coins are added, so a second tap in the same frame finds it paid.
  if (!local.HasReceivedJoinedFacebookReward()) {
    local.SetHasReceivedJoinedFacebookReward(true);
    local.AddResource(data::ResourceType::Coin, CommunityReward, data::ResourceEarnSourceType::JoinSocialSetting, true,
                      true);
    if (engine::GameObject* badge = socialJoinGroupReward.Get()) badge->SetActive(false);
  }
  OpenAppLink("community", CurrentAppLinks().communityPage);
}

void SettingsModal::OnClickRestorePurchaseButton() {
  if (auto* store = engine::Runtime::Current().FindSystem<monetisation::IapControl>()) store->RestorePurchases();
}

void SettingsModal::OnClickPrivacyPolicyButton() { OpenAppLink("privacy policy", CurrentAppLinks().privacyPolicy); }

void SettingsModal::OnClickTermOfServiceButton() { OpenAppLink("terms of service", CurrentAppLinks().termsOfService); }

void SettingsModal::OnClickHomeButton() {
  flow::RaiseGameAction(data::GameActionType::ContinueLevel);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // While the countdown runs and lives are limited, leaving needs a confirmation: the warning
  // replaces all open modals, this one included, and the way home is not taken here.
  if (flow::GameDirector::Flags().IsGameCountDownStarted && !local.IsInUnlimitedLivesStatus()) {
    Run(ScreenNavigator::Instance().LoadSingleModal(
        {.key = std::string(data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL)}));
    return;
  }
  // Before the countdown has started, one life is added on the way home. Level 1 and a player with
  // unlimited lives get none.
  if (!flow::GameDirector::Flags().IsGameCountDownStarted && !local.IsInUnlimitedLivesStatus() &&
      local.RealCurrentLevel() != 1)
    local.AddResource(data::ResourceType::Lives, 1, data::ResourceEarnSourceType::RetrieveLevel, true, true);
  UiServices::Current().GoHomeAndSwitchContext();
}

void SettingsModal::OnClickPlayerIdButton() {
  const std::string& id = data::DataManager::Transitioned().Idfa;
  if (platform::Device* device = core::State().device()) {
    if (auto copied = device->SetClipboardText(id); !copied)
      engine::LogWarning("the player id was not copied: {}", copied.Message());
  }
  ShowToast("Copy IDFA to clipboard!");
}

}  // namespace ui
