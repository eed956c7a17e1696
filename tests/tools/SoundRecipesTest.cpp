/*
 * Checks the game's sound recipes twice over: as samples rendered from the recipe text, and as the
 * encoded files in the audio folder, decoded by the engine. Recipe and Shipped fetch the two forms
 * of one key, and the small measuring functions turn samples into figures to compare with limits.
 * Effects are measured against the music's peak, and a last test feeds the parser broken recipes
 * and compares its messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Synth.h"
#include "engine/audio/AudioClip.h"
#include "presentation/audio/AudioConstants.h"

namespace {

const std::filesystem::path AudioFolder = std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets" / "audio";

// Binary mode keeps the encoded bytes unchanged. A file that can't be opened comes back as an
// empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The key serves as the file's name and as the name the parser puts before the line number in its
// messages.
sound::Recipe Recipe(std::string_view key) {
  std::string name(key);
  return sound::ParseRecipe(name, ReadFile(AudioFolder / "recipes" / (name + ".txt")));
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

// The range must lie inside samples and count must be above zero. The samples 3 and 4 give the
// root of 25 / 2, about 3.54.
float Rms(const std::vector<float>& samples, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += double(samples[i]) * samples[i];
  return float(std::sqrt(sum / double(count)));
}

// Shows a constant offset from zero. Samples must not be empty, since the sum is divided by their
// number.
double Mean(const std::vector<float>& samples) {
  double sum = 0;
  for (float v : samples) sum += v;
  return sum / double(samples.size());
}

// What the game loads: the committed file of the key, read by the engine's decoder.
std::shared_ptr<engine::AudioClip> Shipped(std::string_view key) {
  std::string bytes = ReadFile(AudioFolder / (std::string(key) + ".ogg"));
  return engine::AudioClip::FromFile(std::string(key), std::as_bytes(std::span(bytes.data(), bytes.size())));
}

// Works in int because the magnitude of -32768 is 32768, one more than int16_t holds; the result
// is capped at 32767.
int16_t ShippedPeak(const engine::AudioClip& clip) {
  int peak = 0;
  for (int16_t v : clip.Samples()) peak = std::max(peak, std::abs(int(v)));
  return int16_t(std::min(peak, 32767));
}

TEST(SoundRecipesTest, EveryEffectIsSoftCleanAndShipped) {
  // This is the peak the music recipe asks for, so the music needn't be rendered here.
  float musicPeak = Recipe(presentation::AudioConstants::MAIN_BACKGROUND).peak;
  for (std::string_view key : presentation::AudioConstants::SoundEffects) {
    SCOPED_TRACE(std::string(key));
    sound::Recipe recipe = Recipe(key);
    EXPECT_FALSE(recipe.music);
    EXPECT_LE(recipe.length, 2.0f) << "short";
    std::vector<float> samples = sound::Render(recipe);
    // Stops before front and back are read, which an empty vector doesn't allow.
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(Peak(samples), 0.9f);
    EXPECT_GT(Peak(samples), musicPeak) << "effects sit above the music";
    EXPECT_LT(std::fabs(Mean(samples)), 2e-3);
    EXPECT_LT(std::fabs(samples.front()), 0.05f) << "starts without a click";
    EXPECT_LT(std::fabs(samples.back()), 1e-3f) << "ends without a click";

    auto clip = Shipped(key);
    ASSERT_NE(clip, nullptr) << "render the recipes into assets/audio";
    EXPECT_NEAR(clip->Length(), recipe.length, 0.01f) << "the shipped file is this recipe's";
    EXPECT_LT(ShippedPeak(*clip), 32000) << "no clipping after encoding";
  }
}

// The loop is cut where nothing changes abruptly: tails of the last bar ring on into the first.
TEST(SoundRecipesTest, MusicIsALongSeamlessLoopWithHeadroom) {
  sound::Recipe recipe = Recipe(presentation::AudioConstants::MAIN_BACKGROUND);
  EXPECT_TRUE(recipe.music);
  EXPECT_GE(recipe.length, 45.0f);
  std::vector<float> samples = sound::Render(recipe);
  EXPECT_LT(Peak(samples), 0.6f);
  EXPECT_LT(std::fabs(Mean(samples)), 1e-4);
  float largestStep = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
  // Looping jumps from the last sample to the first, so that jump may be no larger than the
  // largest step between neighbours inside the music.
  EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep);
  size_t tenth = size_t(recipe.rate / 10);
  float head = Rms(samples, 0, tenth), tail = Rms(samples, samples.size() - tenth, tenth);
  EXPECT_GT(head, 0.01f) << "the loop does not open on silence";
  // Compares loudness on both sides of the seam: 0.06 against 0.03 gives 2 and passes, 0.09
  // against 0.02 gives 4.5 and fails.
  EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0f);

  auto clip = Shipped(presentation::AudioConstants::MAIN_BACKGROUND);
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), recipe.length, 0.01f);
  EXPECT_LT(ShippedPeak(*clip), 24000);
}

TEST(SoundRecipesTest, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {Case{"kind effect\nlength 0.2\nnote pluck H4 0 0.1\n", "x:3: not a pitch: H4"},
                        Case{"kind effect\nnote pluck C4 0 0.1\n", "x:2: the recipe has no length"},
                        Case{"kind music\nnotes C4:1\n", "x:2: 'notes' comes after a 'voice'"},
                        Case{"kind effect\nlength 1\npeak 1.2\n", "x:3: peak lies between 0 and 1"},
                        Case{"kind effect\nlength 1\nloud 3\n", "x:3: unknown statement: loud"}}) {
    try {
      sound::ParseRecipe("x", c.text);
      // Reached only when the parser throws nothing; the loop then goes on to the next case.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
