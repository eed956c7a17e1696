/*
 * Puts music and sound effects behind a common on/off switch and runs the effects by key. Register
 * fills the list of effects with weak handles, and the group operations pass over handles that are
 * no longer live. The immediate plays reach only effects already in that list, while PlayAsync
 * looks there first and otherwise takes the object from the pool, registers it and then plays it.
 * Update lets playing sounds follow their objects, at randomly drawn intervals.
 */
#include "presentation/audio/AudioControllers.h"

#include "core/Live.h"
#include "core/pool/PoolManager.h"
#include "engine/core/Log.h"
#include "presentation/audio/AudioLibrary.h"

namespace presentation {

// ---- music

void MusicController::Init() {
  // The library fills the container only while both lists are empty, so entries set up beforehand
  // win and a second Init adds no duplicates.
  if (musicContainer.musicEntries.empty() && musicContainer.dynamicMusicEntries.empty())
    for (const MusicClip& music : Library().Music())
      (music.dynamic ? musicContainer.dynamicMusicEntries : musicContainer.musicEntries)
          .push_back({music.name, music.clip});
  musicContainer.Init(this);
  if (startAtEnable) musicContainer.Play();
}

void MusicController::SetSoundStatus(bool isSoundOn) {
  BaseAudioController::SetSoundStatus(isSoundOn);
  musicContainer.SetSoundStatus(isSoundOn);
  if (isSoundOn)
    musicContainer.Unmute();
  else
    musicContainer.Mute();
}

// ---- sound effects

void SoundEffectController::SetSoundStatus(bool isSoundOn) {
  BaseAudioController::SetSoundStatus(isSoundOn);
  for (auto& [name, effect] : _soundEffectsDictionary)
    if (SoundEffect* live = core::LiveOrNull(effect)) isSoundOn ? live->Unmute() : live->Mute();
}

void SoundEffectController::Pause() {
  for (auto& [name, effect] : _soundEffectsDictionary)
    if (SoundEffect* live = core::LiveOrNull(effect)) live->Pause();
}

void SoundEffectController::Continue() {
  for (auto& [name, effect] : _soundEffectsDictionary)
    if (SoundEffect* live = core::LiveOrNull(effect)) live->Continue();
}

SoundEffect* SoundEffectController::Find(std::string_view name) const {
  // A listed effect that has died gives null just like an unknown key, which makes LoadAndPlay
  // fetch a new one.
  for (auto& [key, effect] : _soundEffectsDictionary)
    if (key == name) return core::LiveOrNull(effect);
  return nullptr;
}

void SoundEffectController::Register(SoundEffect& effect) {
  const std::string& name = effect.gameObject().Name();
  // Erasing first keeps one entry per name; otherwise Find, which stops at the first match, would
  // keep returning the older effect.
  std::erase_if(_soundEffectsDictionary, [&](const auto& entry) { return entry.first == name; });
  _soundEffectsDictionary.emplace_back(name, effect);
  effect.Init(this);
}

void SoundEffectController::Unregister(SoundEffect& effect) {
  std::erase_if(_soundEffectsDictionary, [&](const auto& entry) { return entry.first == effect.gameObject().Name(); });
}

void SoundEffectController::Stop() {
  for (auto& [name, effect] : _soundEffectsDictionary)
    if (SoundEffect* live = core::LiveOrNull(effect)) live->Stop();
}

bool SoundEffectController::PlayKnown(std::string_view name, PlayKind kind, engine::Vec3 position,
                                      engine::GameObject* object) {
  // With the switch off the key isn't looked up, so an unknown key is logged only while sound is
  // on.
  if (!_isSoundOn) return false;
  SoundEffect* effect = Find(name);
  if (!effect) {
    engine::LogError("The audio entry does not exists for the key {}", name);
    return false;
  }
  return effect->Play(position, object, kind);
}

bool SoundEffectController::Play(std::string_view name) { return PlayKnown(name, PlayKind::Plain, {}, nullptr); }

bool SoundEffectController::Play(std::string_view name, engine::Vec3 position) {
  return PlayKnown(name, PlayKind::AtPosition, position, nullptr);
}

bool SoundEffectController::Play(std::string_view name, engine::GameObject& object) {
  return PlayKnown(name, PlayKind::Attached, {}, &object);
}

engine::Task<> SoundEffectController::PlayAsync(std::string name, engine::CancellationToken token) {
  // The task can outlive this call and the controller, so it gets a weak handle and its own copies
  // instead of this.
  return LoadAndPlay(engine::Weak<SoundEffectController>(this), std::move(name), std::move(token));
}

engine::Task<> SoundEffectController::LoadAndPlay(engine::Weak<SoundEffectController> self, std::string name,
                                                  engine::CancellationToken token) {
  // Never within the caller's frame: what asked for the sound may still be setting itself up.
  co_await engine::NextFrame(engine::FramePhase::Update, token);
  SoundEffectController* controller = core::LiveOrNull(self);
  if (!controller || !controller->_isSoundOn) co_return;
  if (SoundEffect* effect = controller->Find(name)) {
    effect->Play();
    co_return;
  }
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(name, token, true);
  // The controller may have died during the load, so the handle is resolved again before any use
  // of it.
  controller = core::LiveOrNull(self);
  if (!controller) throw engine::TaskCanceled{};
  auto* effect = object->Get<SoundEffect>();
  if (!effect) throw std::runtime_error("the template '" + name + "' carries no sound effect");
  object->SetParent(&controller->gameObject(), false);
  controller->Register(*effect);
  // The switch is read again because it may have changed during the load. When off, the effect
  // still stays registered, so the next request plays it without loading.
  if (controller->_isSoundOn) effect->Play();
}

void SoundEffectController::Update() {
  if (disableFollowUpdate) return;
  float now = engine::Time().time;
  // The initial -1 makes the first enabled Update follow at once. If that happens at 10.0 s and
  // the draw is 0.25, frames before 10.25 s return early.
  if (_nextFollow < 0) _nextFollow = now;
  if (now < _nextFollow) return;
  _nextFollow = now + engine::Runtime::Current().random().Range(minObjectFollowUpdate, maxObjectFollowUpdate);
  for (auto& [name, effect] : _soundEffectsDictionary)
    if (SoundEffect* live = core::LiveOrNull(effect)) live->soundEffectContainer.FollowTransforms();
}

}  // namespace presentation
