/*
 * Plays generated sine clips through the audio system and checks the mix, the playback clock and
 * the decoding of sound files. With the loopback device a test pulls the mix itself through Render
 * and measures loudness, peak and pitch. Playback time advances separately, with the runtime's
 * frames, so a test steps frames to see a sound end and renders to hear it. Both sources and
 * direct calls on the system take voices from one limited set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Used for the clips and also to turn seconds into rendered frames, so Rate / 2 frames stand for
// half a second.
constexpr int Rate = 44100;

// Peaks at 20000 of 32767, about 0.61 of full scale. Each frame holds the same sample once per
// channel.
std::shared_ptr<AudioClip> Sine(float hertz, float seconds, int channels = 1) {
  std::vector<int16_t> samples;
  int frames = int(seconds * Rate);
  for (int i = 0; i < frames; ++i) {
    auto s = int16_t(std::sin(2 * Pi * hertz * float(i) / Rate) * 20000);
    for (int c = 0; c < channels; ++c) samples.push_back(s);
  }
  return AudioClip::FromSamples("sine", std::move(samples), channels, Rate);
}

struct Mix {
  float rms = 0, peak = 0;
  int crossings = 0;  // sign changes of the left channel
};

// Renders the next frames of the mix, so each call goes on where the last one stopped. The output
// alternates left and right, and only the left samples, at even places, are measured. The frame
// count must be above zero, as the sum is divided by it.
Mix Measure(AudioSystem& audio, int frames) {
  std::vector<float> out(size_t(frames) * 2);
  audio.Render(out);
  Mix m;
  double sum = 0;
  for (size_t i = 0; i < out.size(); i += 2) {
    sum += double(out[i]) * out[i];
    m.peak = std::max(m.peak, std::fabs(out[i]));
    // Zero counts as positive, so silence has no crossings.
    if (i >= 2 && (out[i - 2] < 0) != (out[i] < 0)) ++m.crossings;
  }
  m.rms = float(std::sqrt(sum / double(frames)));
  return m;
}

// Builds a wave file in memory: a header of 44 bytes, then the values as samples of the given
// width.
std::vector<std::byte> Wav(int channels, int bits, const std::vector<int>& values) {
  std::vector<std::byte> b;
  // Writes the lowest byte first, as the format demands: 22050 is 0x5622 and becomes 22 56 00 00.
  // Negative values keep their low bytes in two's complement.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(std::byte((v >> (8 * i)) & 0xFF));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::byte(t[i]));
  };
  uint32_t dataSize = uint32_t(values.size()) * uint32_t(bits / 8);
  tag("RIFF");
  // Counts what follows this field: 36 bytes of header and the samples.
  put(36 + dataSize, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  // Format 1 is plain PCM.
  put(1, 2);
  put(uint32_t(channels), 2);
  put(22050, 4);
  // Bytes per second, 88200 for 16-bit stereo; the next field is the bytes per frame, 4 in that
  // case.
  put(22050u * uint32_t(channels * bits / 8), 4);
  put(uint32_t(channels * bits / 8), 2);
  put(uint32_t(bits), 2);
  tag("data");
  put(dataSize, 4);
  for (int v : values) put(uint32_t(v), bits / 8);
  return b;
}

class AudioTest : public engine::testing::EngineTest {
 protected:
  AudioSystem& Open(AudioDevice device) { return runtime.AddSystem<AudioSystem>(AudioOptions{.device = device}); }
};

}  // namespace

TEST_F(AudioTest, LoopbackPlaysAudibleUnclippedSound) {
  AudioSystem& audio = Open(AudioDevice::Loopback);
  ASSERT_TRUE(audio.HasOutput());
  auto& speaker = GameObject::Create("speaker");
  auto& source = speaker.Add<AudioSource>();
  EXPECT_LT(Measure(audio, 2048).peak, 1e-6f);  // silence before anything plays

  // Three loud sounds at once stay inside the range.
  source.SetClip(Sine(440, 1));
  source.Play();
  source.PlayOneShot(Sine(440, 1));
  source.PlayOneShot(Sine(440, 1));
  EXPECT_TRUE(source.IsPlaying());
  // One-shots take voices of their own beside the source's clip.
  EXPECT_EQ(audio.ActiveVoiceCount(), 3u);
  Mix m = Measure(audio, 4410);
  EXPECT_GT(m.rms, 0.05f);
  // Simply added, three sines in step would peak at about 1.83, so the mix has to be limited.
  EXPECT_LE(m.peak, 1.0f);
  audio.SetMasterVolume(5);
  EXPECT_EQ(audio.MasterVolume(), AudioSystem::MaxMasterVolume);
}

TEST_F(AudioTest, PitchChangesTheRate) {
  AudioSystem& audio = Open(AudioDevice::Loopback);
  ASSERT_TRUE(audio.HasOutput());
  auto& source = GameObject::Create("speaker").Add<AudioSource>();
  source.SetClip(Sine(300, 2));
  source.SetLoop(true);
  source.Play();
  Measure(audio, 1024);  // past the start
  int normal = Measure(audio, Rate / 2).crossings;
  source.SetPitch(2);
  Measure(audio, 1024);
  int doubled = Measure(audio, Rate / 2).crossings;
  // Half a second at 300 hertz is 150 waves with two sign changes each.
  EXPECT_NEAR(normal, 300, 6);
  EXPECT_NEAR(float(doubled) / float(normal), 2.0f, 0.05f);

  // The clock follows the pitch: a one-second clip at pitch 2 ends after half a second.
  auto& quick = GameObject::Create("quick").Add<AudioSource>();
  quick.SetClip(Sine(300, 1));
  quick.SetPitch(2);
  quick.Play();
  // Nothing is rendered here; the stepped frames alone move the clock.
  Seconds(0.4f);
  EXPECT_TRUE(quick.IsPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(quick.IsPlaying());
}

TEST_F(AudioTest, SourcesStopWithTheirObjectAndPauseWithTheRuntime) {
  AudioSystem& audio = Open(AudioDevice::Loopback);
  ASSERT_TRUE(audio.HasOutput());
  auto& speaker = GameObject::Create("speaker");
  auto& source = speaker.Add<AudioSource>();
  source.SetClip(Sine(440, 3));
  source.Play();
  source.PlayOneShot(Sine(220, 3));
  Frames(6);
  float time = source.Time();
  EXPECT_NEAR(time, 0.1f, 0.01f);

  runtime.SetPaused(true);
  EXPECT_LT(Measure(audio, 2048).peak, 1e-6f);
  Frames(6);
  // Frames go on while paused, but the sound's time must not.
  EXPECT_EQ(source.Time(), time);
  runtime.SetPaused(false);
  EXPECT_GT(Measure(audio, 2048).rms, 0.05f);

  source.Pause();
  // A paused source still counts as playing, so code waiting for the sound to end keeps waiting.
  EXPECT_TRUE(source.IsPlaying());
  source.UnPause();
  Destroy(speaker);
  Frames(1);
  // Both voices end with the object, the one-shot included.
  EXPECT_EQ(audio.ActiveVoiceCount(), 0u);
  EXPECT_LT(Measure(audio, 2048).peak, 1e-6f);
}

TEST_F(AudioTest, WithoutADeviceEverythingIsAHarmlessNoOp) {
  // First with no audio system at all, then with a silent one.
  auto& speaker = GameObject::Create("speaker");
  auto& source = speaker.Add<AudioSource>();
  source.SetClip(Sine(440, 0.5f));
  source.Play();
  source.PlayOneShot(Sine(440, 0.5f));
  // Without an audio system no clock runs, so nothing counts as playing.
  EXPECT_FALSE(source.IsPlaying());

  AudioSystem& audio = Open(AudioDevice::None);
  EXPECT_FALSE(audio.HasOutput());
  source.SetVolume(0.5f);
  // The source was added before the audio system and must still find it now.
  source.Play();
  source.PlayOneShot(nullptr);
  // Playback keeps its time with no device, so game flows wait the same.
  EXPECT_TRUE(source.IsPlaying());
  Seconds(0.3f);
  EXPECT_TRUE(source.IsPlaying());
  Seconds(0.3f);
  EXPECT_FALSE(source.IsPlaying());
  // Filled with ones, so the test sees that Render writes zeros and does not leave the buffer as
  // it was.
  std::vector<float> out(64, 1.0f);
  audio.Render(out);
  EXPECT_EQ(out, std::vector<float>(64, 0.0f));
  audio.SetMasterVolume(0.3f);
  source.Stop();
  source.Pause();
}

TEST_F(AudioTest, BusyVoicesDropFurtherSounds) {
  AudioSystem& audio = runtime.AddSystem<AudioSystem>(AudioOptions{.device = AudioDevice::None, .voices = 2});
  auto clip = Sine(440, 1);
  EXPECT_TRUE(audio.Start(clip, {}));
  VoiceId second = audio.Start(clip, {});
  EXPECT_TRUE(second);
  // With both voices busy the new sound is refused and its id is false; no playing sound is cut
  // off for it.
  EXPECT_FALSE(audio.Start(clip, {}));
  audio.Stop(second);
  EXPECT_FALSE(audio.IsPlaying(second));
  VoiceId third = audio.Start(clip, {});
  EXPECT_TRUE(third);
  EXPECT_NE(third, second);  // the slot is reused with a new generation
  audio.Stop(second);        // a stale handle touches nothing
  EXPECT_TRUE(audio.IsPlaying(third));
}

TEST_F(AudioTest, ClipsDecodeWaveAndRejectBadFiles) {
  auto stereo = AudioClip::FromWav("s", Wav(2, 16, {1000, -1000, 2000, -2000}));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->Channels(), 2);
  // Four values in two channels make two frames.
  EXPECT_EQ(stereo->FrameCount(), 2u);
  EXPECT_EQ(stereo->Samples(), (std::vector<int16_t>{1000, -1000, 2000, -2000}));
  EXPECT_FLOAT_EQ(stereo->Length(), 2.0f / 22050.0f);

  auto bytes8 = AudioClip::FromFile("e", Wav(1, 8, {128, 255, 0}));
  ASSERT_TRUE(bytes8);
  // Samples of 8 bits are unsigned around 128: 128 becomes 0, 255 becomes 127 * 256 and 0 becomes
  // -128 * 256.
  EXPECT_EQ(bytes8->Samples(), (std::vector<int16_t>{0, 127 << 8, -128 << 8}));

  auto truncated = Wav(1, 16, {1, 2, 3, 4});
  // Leaves 5 of the 8 data bytes while the header still claims 8. The two whole samples are kept
  // and the odd byte is dropped.
  truncated.resize(truncated.size() - 3);
  auto cut = AudioClip::FromWav("t", truncated);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->FrameCount(), 2u);

  std::vector<std::byte> junk(64, std::byte{7});
  EXPECT_FALSE(AudioClip::FromWav("j", junk));
  EXPECT_FALSE(AudioClip::FromOgg("j", junk));
  std::vector<std::byte> ogg(junk);
  // The marker of an Ogg file on junk: FromFile chooses the decoder by content, and the decoder
  // then has to refuse the rest.
  std::memcpy(ogg.data(), "OggS", 4);
  EXPECT_FALSE(AudioClip::FromFile("o", ogg));
  std::string problem;  // asked for, the reason comes back instead of going to the log
  EXPECT_FALSE(AudioClip::FromFile("o", ogg, &problem));
  EXPECT_EQ(problem, "audio clip o: not a readable Ogg Vorbis file");
  EXPECT_FALSE(AudioClip::FromOgg("empty", {}));
  // Three samples do not divide into stereo frames, and a rate of 0 would give no usable length.
  EXPECT_FALSE(AudioClip::FromSamples("odd", {1, 2, 3}, 2, Rate));
  EXPECT_FALSE(AudioClip::FromSamples("rate", {1, 2}, 1, 0));
}
