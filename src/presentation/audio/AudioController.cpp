/*
 * Turns the game's audio requests into calls on two child controllers, letting through what the
 * player's switches allow. OnCreate builds the children and Initialize sets them up, so both must
 * come before any play. Music asked for by name is remembered even while music is off, which lets
 * SetMusicStatus start it later; sound effects asked for while off are dropped.
 */
#include "presentation/audio/AudioController.h"

#include "data/local/LocalDataManager.h"
#include "presentation/audio/AudioLibrary.h"

namespace presentation {

void AudioController::OnCreate() {
  PersistentSingleton::OnCreate();
  // The children are made only after this check, so a duplicate's controller pointers stay null.
  if (gameObject().IsDestroying()) return;  // a duplicate
  _musicController = &engine::GameObject::Create("MusicController", &gameObject()).Add<MusicController>();
  _soundEffectController =
      &engine::GameObject::Create("SoundEffectController", &gameObject()).Add<SoundEffectController>();
}

void AudioController::Initialize() {
  auto& local = data::LocalDataManager::Instance();
  Initialize(local.IsMusicEnabled(), local.IsSFXEnabled());
}

// Starts no music itself, even with the switch on; a PlayMusic call or SetMusicStatus does that.
void AudioController::Initialize(bool isMusicOn, bool isSoundEffectOn) {
  _isMusicOn = isMusicOn;
  _isSoundEffectOn = isSoundEffectOn;
  _musicController->Init();
  _soundEffectController->Init();
  _musicController->SetSoundStatus(_isMusicOn);
  _soundEffectController->SetSoundStatus(_isSoundEffectOn);
}

void AudioController::SetMusicStatus(bool isMusicOn) {
  _isMusicOn = isMusicOn;
  _musicController->SetSoundStatus(isMusicOn);
  // The switch is passed on first, because a track started while the container's switch is off
  // begins at volume 0.
  if (isMusicOn && _musicController->musicContainer.Running().empty()) StartWantedMusic();
}

void AudioController::SetSoundEffectStatus(bool isSoundEffectOn) {
  _isSoundEffectOn = isSoundEffectOn;
  _soundEffectController->SetSoundStatus(isSoundEffectOn);
}

void AudioController::PlaySoundEffect(std::string_view name) {
  if (!_isSoundEffectOn) return;  // nothing is queued for later
  // The name is copied because the task can outlive the caller's view.
  Run(RunPlaySoundEffectAsync(std::string(name)));
}

engine::Task<> AudioController::RunPlaySoundEffectAsync(std::string name) {
  // Checked again here since callers can also start this task directly.
  if (!_isSoundEffectOn) co_return;
  co_await _soundEffectController->PlayAsync(std::move(name), DestroyToken());
}

void AudioController::PlaySoundEffect(std::string_view name, engine::Vec3 position) {
  if (_isSoundEffectOn) _soundEffectController->Play(name, position);
}

void AudioController::PlaySoundEffect(std::string_view name, engine::GameObject& object) {
  if (_isSoundEffectOn) _soundEffectController->Play(name, object);
}

void AudioController::PlayMusic() { _musicController->Play(); }

void AudioController::PlayMusic(std::string_view name) {
  // Remembered before the switch is looked at: asked for with music off, the name waits for
  // SetMusicStatus(true).
  _wantedMusic = name;
  _wantedDynamic = false;
  _musicController->Stop();
  if (_isMusicOn) StartWantedMusic();
}

void AudioController::PlayDynamicMusic(std::string_view name) {
  _wantedMusic = name;
  _wantedDynamic = true;
  _musicController->Stop();
  if (_isMusicOn) StartWantedMusic();
}

void AudioController::StartWantedMusic() {
  // Nothing was asked for by name yet, so the container's rule chooses.
  if (_wantedMusic.empty()) {
    _musicController->Play();
    return;
  }
  if (_wantedDynamic)
    _musicController->PlayDynamic(_wantedMusic);
  else
    _musicController->Play(_wantedMusic);
}

void AudioController::Stop() {
  _musicController->Stop();
  _soundEffectController->Stop();
}

// _wantedMusic is kept, so switching music on later can start the same track again.
void AudioController::StopMusic() { _musicController->Stop(); }

void AudioController::Pause() {
  if (_isMusicOn) _musicController->Pause();
  if (_isSoundEffectOn) _soundEffectController->Pause();
}

void AudioController::Continue() {
  // A container's Continue is Unmute, which restores volumes without looking at the switch; this
  // check keeps switched-off music silent.
  if (_isMusicOn) _musicController->Continue();
  if (_isSoundEffectOn) _soundEffectController->Continue();
}

std::vector<std::string> AudioController::TakePlayedSounds() { return Library().TakePlayed(); }

}  // namespace presentation
