/*
 * Drives AudioController from start-up to the end of a clip, for music and for sound effects. A
 * music request is remembered while music is off, whereas an effect asked for while effects are
 * off is dropped. Ordinary effect plays load their template and start in a later frame; plays at a
 * position or on an object start at once and need a template that is already loaded. Most tests
 * look at the running sounds and their sources without an audio device, and the last one listens
 * to rendered samples.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "presentation/audio/AudioConstants.h"

namespace presentation::testing {
namespace {

class AudioControllerTest : public AudioTest {
 protected:
  AudioControllerTest() {
    // Four seconds of music outlast the few frames the music tests run, so the track does not end
    // by itself before it is checked.
    Library().AddMusic(std::string(AudioConstants::MAIN_BACKGROUND), Tone("music", 4.0f, 220));
    AddEffect("sfx_cup_in");
  }
  const MusicContainer& Music() { return Controller().Music().musicContainer; }
  // Gives -1 when no track is running. A test for at most 0 thus accepts both a muted track and
  // none, while a test for exactly 0 or 1 also proves that one exists.
  float MusicVolume() {
    auto running = Music().Running();
    return running.empty() ? -1 : running[0].audioSource->Volume();
  }
};

// The start-up road with music off: asked for once, heard as soon as the player switches music on.
TEST_F(AudioControllerTest, MusicAskedForWhileOffStartsWhenSwitchedOn) {
  Controller().Initialize(false, true);
  Controller().PlayDynamicMusic(AudioConstants::MAIN_BACKGROUND);
  Frames(2);
  EXPECT_LE(MusicVolume(), 0.0f) << "nothing audible while music is off";

  // No second play request is made here: the one given while music was off must have been kept.
  Controller().SetMusicStatus(true);
  ASSERT_EQ(Music().Running().size(), 1u);
  EXPECT_EQ(MusicVolume(), 1.0f);
  EXPECT_TRUE(Music().Running()[0].audioSource->IsPlaying());
  EXPECT_TRUE(Music().Running()[0].dynamic);
}

// Off keeps the track running at volume 0; on brings back the volume it was prepared with.
TEST_F(AudioControllerTest, MusicSwitchMutesAndRestoresTheRunningTrack) {
  Controller().Initialize(true, true);
  Controller().PlayDynamicMusic(AudioConstants::MAIN_BACKGROUND);
  Controller().SetMusicStatus(false);
  ASSERT_EQ(Music().Running().size(), 1u);
  EXPECT_EQ(MusicVolume(), 0.0f);
  EXPECT_TRUE(Music().Running()[0].audioSource->IsPlaying());
  Controller().SetMusicStatus(true);
  EXPECT_EQ(Music().Running().size(), 1u) << "switching on does not start a second track";
  EXPECT_EQ(MusicVolume(), 1.0f);

  // An unknown music key is logged and leaves the game running.
  Controller().PlayDynamicMusic("music_nowhere");
  EXPECT_EQ(LogCount("The dynamic audio entry does not exist for the key 'music_nowhere'"), 1u);
}

// The awaited road: a frame later, the template loaded once, the key noted for the driver.
TEST_F(AudioControllerTest, SoundEffectStartsOneFrameLaterAndIsLoadedOnce) {
  Controller().Initialize(true, true);
  Controller().PlaySoundEffect(AudioConstants::CUP_IN);
  // Checked before any frame has run. The effect is still null here because its template is loaded
  // on the awaited path.
  EXPECT_EQ(Effect(AudioConstants::CUP_IN), nullptr) << "never within the caller's frame";
  Frames(3);
  SoundEffect* effect = Effect(AudioConstants::CUP_IN);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->soundEffectContainer.Running().size(), 1u);

  Controller().PlaySoundEffect(AudioConstants::CUP_IN);
  Frames(2);
  EXPECT_EQ(Effect(AudioConstants::CUP_IN), effect) << "later plays reuse the loaded effect";
  // The first clip lasts 0.5 s and just a few frames have passed, so both plays are still
  // sounding, each with its own entry.
  EXPECT_EQ(effect->soundEffectContainer.Running().size(), 2u);
  // Taking the list also empties it, so the second call finds nothing.
  EXPECT_EQ(AudioController::TakePlayedSounds(), (std::vector<std::string>{"sfx_cup_in", "sfx_cup_in"}));
  EXPECT_TRUE(AudioController::TakePlayedSounds().empty());
}

TEST_F(AudioControllerTest, SoundEffectsOffQueueNothingAndSilenceWhatPlays) {
  Controller().Initialize(true, false);
  Controller().PlaySoundEffect(AudioConstants::CUP_IN);
  Frames(3);
  EXPECT_EQ(Effect(AudioConstants::CUP_IN), nullptr);
  // Unlike music, an effect is not made up for later: a late click or pop would no longer match
  // what is on the screen.
  Controller().SetSoundEffectStatus(true);
  Frames(3);
  EXPECT_EQ(Effect(AudioConstants::CUP_IN), nullptr) << "nothing was queued for later";

  Controller().PlaySoundEffect(AudioConstants::CUP_IN);
  Frames(2);
  const SoundResult& playing = Effect(AudioConstants::CUP_IN)->soundEffectContainer.Running()[0];
  // The switch also reaches sounds already playing: their volume goes to 0 and comes back to 1,
  // and they are not stopped.
  Controller().SetSoundEffectStatus(false);
  EXPECT_EQ(playing.audioSource->Volume(), 0.0f);
  Controller().SetSoundEffectStatus(true);
  EXPECT_EQ(playing.audioSource->Volume(), 1.0f);
}

TEST_F(AudioControllerTest, FailedLoadsAndUnknownKeysPlayNothingAndTheGameGoesOn) {
  Controller().Initialize(true, true);
  // Giving a position selects the immediate path. The template is registered, but nothing has
  // loaded it, so the play is logged and skipped.
  Controller().PlaySoundEffect(AudioConstants::CUP_IN, engine::Vec3(1, 2, 0));
  EXPECT_EQ(LogCount("The audio entry does not exists for the key sfx_cup_in"), 1u) << "immediate plays never load";

  // No template has this key, so the load fails. The failure stays in the task, and the key must
  // not reach the list of played sounds.
  auto task = Controller().RunPlaySoundEffectAsync("sfx_without_template");
  Finish(task);
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_TRUE(AudioController::TakePlayedSounds().empty());
}

// A sound effect's source goes back to the pool once its clip's length, divided by its pitch, has passed.
TEST_F(AudioControllerTest, EffectSourceReturnsToThePoolAfterItsClip) {
  AddEffect("sfx_short", 0.2f);
  Controller().Initialize(true, true);
  Controller().PlaySoundEffect("sfx_short");
  Frames(2);
  SoundEffect* effect = Effect("sfx_short");
  ASSERT_EQ(effect->soundEffectContainer.Running().size(), 1u);
  AudioPoolObjectHolder* pool = AudioPoolManager::Instance().Find(AudioPoolManager::DefaultTemplate);
  // Read while the effect holds its source, so the return must raise it by exactly one.
  size_t idle = pool->IdleCount();
  // The clip lasts 0.2 s. After a further 0.1 s it is still running; another 0.15 s brings the
  // total past 0.25 s, and the source must be back.
  Seconds(0.1f);
  EXPECT_EQ(effect->soundEffectContainer.Running().size(), 1u);
  Seconds(0.15f);
  EXPECT_TRUE(effect->soundEffectContainer.Running().empty());
  EXPECT_EQ(pool->IdleCount(), idle + 1);
}

TEST_F(AudioControllerTest, ContinuousEffectSoundsOnlyAfterItsWaitAndIgnoresFurtherPlays) {
  AddEffect("sfx_tick", 0.1f, RepeatType::Continuously);
  Controller().Initialize(true, true);
  Controller().PlaySoundEffect("sfx_tick");
  Frames(2);
  SoundEffect* effect = Effect("sfx_tick");
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->IsRepeating());
  EXPECT_TRUE(effect->soundEffectContainer.Running().empty()) << "nothing at once";
  // A second play is refused while the effect repeats, so there is one repeating run at a time.
  EXPECT_FALSE(effect->Play());
  Seconds(5.1f);  // the longest first wait is maxRepeatTime
  EXPECT_FALSE(AudioController::TakePlayedSounds().empty());
  effect->Stop();
  EXPECT_FALSE(effect->IsRepeating());
  // Throws away what was played before the stop, so the last check sees just later sounds.
  AudioController::TakePlayedSounds();
  // Six seconds are longer than the longest wait, so a repeat that survived the stop would show
  // up.
  Seconds(6);
  EXPECT_TRUE(AudioController::TakePlayedSounds().empty());
}

// A sound that follows an object which then goes: it is let go and marked as stopping, and ends with its clip.
TEST_F(AudioControllerTest, AttachedSoundLetsGoOfADestroyedObject) {
  AddEffect("sfx_follow", 1.0f);
  Controller().Initialize(true, true);
  // A first plain play loads the template, which the attached play below needs. It also takes
  // place 0 among the running sounds, leaving the attached one at 1.
  Controller().PlaySoundEffect("sfx_follow");
  Frames(2);
  auto& mover = engine::GameObject::Create("mover");
  mover.transform().SetPosition({3, 0, 0});
  Controller().PlaySoundEffect("sfx_follow", mover);
  const auto& container = Effect("sfx_follow")->soundEffectContainer;
  ASSERT_EQ(container.Running().size(), 2u);
  mover.transform().SetPosition({5, 0, 0});
  // Counted from the attached play, the clip of 1 s is checked at 0.4 s while following, at 0.8 s
  // after its object has gone, and at 1.2 s when it must have ended.
  Seconds(0.4f);
  EXPECT_EQ(container.Running()[1].object->transform().Position().x, 5.0f);
  engine::Destroy(mover);
  Seconds(0.4f);
  EXPECT_FALSE(container.Running()[1].attached);
  EXPECT_TRUE(container.Running()[1].fadeOutAudioSource);
  Seconds(0.4f);
  EXPECT_TRUE(container.Running().empty());
}

// Uses the loopback device in place of the fixture's default of none, so that rendered samples can
// be read back.
class AudibleMusicTest : public AudioTest {
 protected:
  AudibleMusicTest() : AudioTest(engine::AudioDevice::Loopback) {}
  // Renders the next 8820 samples and returns their root mean square, a measure of loudness that
  // does not depend on where in the wave the block begins. The sum is kept in double because many
  // small squares are added.
  float Rms() {
    std::vector<float> out(size_t(4410) * 2);
    audio.Render(out);
    double sum = 0;
    for (float v : out) sum += double(v) * v;
    return float(std::sqrt(sum / double(out.size())));
  }
};

// Through the real mixer: silent while off, heard after the switch.
TEST_F(AudibleMusicTest, MusicSwitchedOnAfterStartUpIsHeard) {
  if (!audio.HasOutput()) GTEST_SKIP() << "no loopback device";
  Library().AddMusic(std::string(AudioConstants::MAIN_BACKGROUND), Tone("music", 4.0f, 220));
  AudioController::Instance().Initialize(false, true);
  AudioController::Instance().PlayDynamicMusic(AudioConstants::MAIN_BACKGROUND);
  Frames(2);
  EXPECT_LT(Rms(), 1e-4f);
  AudioController::Instance().SetMusicStatus(true);
  Frames(2);
  // The tone's amplitude is 12000 of 32768, which at full volume gives about 0.26, so 0.05 clearly
  // tells sound from silence.
  EXPECT_GT(Rms(), 0.05f);
}

}  // namespace
}  // namespace presentation::testing
