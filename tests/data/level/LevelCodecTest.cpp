/*
 * Checks the integer and vector codecs for level data, their self-check helpers, and the parser
 * for the build settings that carry the codec keys. The integer codec mixes its keys with a
 * multiplier that differs between levels, so decoding needs the same multiplier as encoding. The
 * vector codec works in floats and is therefore compared within a tolerance, while integers must
 * come back exactly.
 */
#include "data/level/LevelCodec.h"

#include <gtest/gtest.h>

#include <limits>

namespace data {
namespace {

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

TEST(DataLevelCodec, RoundTripsEveryKindOfValue) {
  // The extreme keys and multipliers give products far beyond 32 bits, so the round trip holds
  // only if encoding and decoding wrap in the same way.
  const LevelCodecKeys keySets[] = {{7919, 13}, {Max, Min}, {-1, 0}, {123456789, -987654321}};
  const int32_t multipliers[] = {0, 1, 7, 405, -3, Max, Min};
  const int32_t values[] = {0, 1, -1, 13, 255, -10000, 10000, Max, Min, Max - 1, Min + 1};
  for (const auto& keys : keySets) {
    IntegerEncryptor codec(keys);
    for (int32_t m : multipliers) {
      for (int32_t v : values) {
        EXPECT_EQ(codec.Decode(codec.Encode(v, m), m), v) << keys.secretKey << " " << m << " " << v;
      }
    }
  }
}

TEST(DataLevelCodec, KnownCodes) {
  // k = 3 * 2 = 6: Encode(10) = 6 ^ (10 + 6 - 1) = 6 ^ 15 = 9.
  IntegerEncryptor small({3, 1});
  EXPECT_EQ(small.Encode(10, 2), 9);
  // Decoding runs the steps backwards: 9 ^ 6 = 15, then 15 - 6 + 1 = 10.
  EXPECT_EQ(small.Decode(9, 2), 10);

  // The values of the level fixture, under the fixture's keys.
  IntegerEncryptor fixture({7919, 13});
  // Here k = 7919 * 7 = 55433, and 55433 ^ (1 + 55433 - 13) = 55433 ^ 55421 = 244.
  EXPECT_EQ(fixture.Encode(1, 7), 244);
  EXPECT_EQ(fixture.Encode(4, 7), 9);

  for (int32_t m : {0, 1, 99, Max}) EXPECT_EQ(fixture.Encode(13, m), 0) << m;  // the offset encodes to 0
  for (int32_t v : {0, 5, Min, Max}) {
    // The expected value is computed unsigned because Min - 13 would overflow as a signed number.
    EXPECT_EQ(fixture.Encode(v, 0), int32_t(uint32_t(v) - 13u)) << v;  // no key left, only the offset
  }
  // The same number looks different in different levels.
  EXPECT_NE(fixture.Encode(4, 7), fixture.Encode(4, 8));
}

TEST(DataLevelCodec, IntegerCheckFindsNoFault) {
  IntegerEncryptor codec({7919, 13});
  // A clean result is one line of text, not an empty list, so callers cannot test for success with
  // empty().
  EXPECT_EQ(CheckIntegerEncryptor(codec, 1, 10000), std::vector<std::string>{"No collisions found."});
  EXPECT_EQ(CheckIntegerEncryptor(codec, 3, 50), std::vector<std::string>{"No collisions found."});
}

TEST(DataLevelCodec, VectorCheck) {
  Vector3Encryptor codec({3.0f, 5.0f, 7.0f, 11.0f});
  engine::Vec3 v{1.5f, -2.0f, 400.0f};
  // Each component is multiplied by its own key and divided by the common total.
  EXPECT_TRUE(engine::ApproximatelyEqual(codec.Encode(v), {1.5f * 3 / 11, -2.0f * 5 / 11, 400.0f * 7 / 11}));
  EXPECT_TRUE(engine::ApproximatelyEqual(codec.Decode(codec.Encode(v)), v, 1e-3f));

  engine::Random random(5);
  EXPECT_TRUE(CheckVector3Encryptor(codec, random, 0, 10000.0f, 0.01f).empty());
  auto lines = CheckVector3Encryptor(codec, random, 2, 10000.0f, 0.01f);
  // Each of the two vectors gives four lines: original, encoded, decoded and a divider.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].rfind("Original Vector: (", 0), 0u);
  EXPECT_EQ(lines[1].rfind("Encoded Vector: (", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Decoded Vector: (", 0), 0u);
  EXPECT_EQ(lines[3], std::string(41, '-'));

  // A divisor that loses everything: the decoded vector is far off and the check says so.
  Vector3Encryptor lossy({1e-30f, 1.0f, 1.0f, 1e30f});
  // Even for an x of 10000, x * 1e-30 / 1e30 is about 1e-56, too small for a float, so it encodes
  // to 0 and cannot be recovered. The rejection then adds a fifth line after the three vectors.
  auto rejected = CheckVector3Encryptor(lossy, random, 1, 10000.0f, 0.01f);
  ASSERT_EQ(rejected.size(), 5u);
  EXPECT_EQ(rejected[3], "Can not accept this encryption!");
}

TEST(DataBuildSettings, ReadsEveryMember) {
  auto settings = ParseBuildSettings(R"({"facebook_link": "https://example.org/group",
      "level_codec": {"secret_key": 7919, "offset": -13},
      "vector_codec": {"key_x": 3, "key_y": 5.5, "key_z": 7, "total": 11}, "debug_access_code": "abcd_1234"})");
  ASSERT_TRUE(settings) << settings.Message();
  EXPECT_EQ(settings.Value().facebookLink, "https://example.org/group");
  EXPECT_EQ(settings.Value().debugAccessCode, "abcd_1234");
  EXPECT_EQ(settings.Value().levelCodec.secretKey, 7919);
  EXPECT_EQ(settings.Value().levelCodec.offsetValue, -13);
  EXPECT_EQ(settings.Value().vectorCodec.keyY, 5.5f);
  EXPECT_EQ(settings.Value().vectorCodec.total, 11.0f);
}

TEST(DataBuildSettings, ErrorsNameTheMember) {
  // Each text is paired with a part of the message it must cause. Zero is refused for secret_key
  // because it would cancel the multiplier, and for key_z because decoding divides by it. The
  // empty vector_codec beside a bad level_codec shows that the level_codec error is still
  // reported.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not a JSON object"},
      {R"({"level_codec": {}, "vector_codec": {}})", "facebook_link"},
      {R"({"facebook_link": "x", "vector_codec": {}})", "level_codec is missing"},
      {R"({"facebook_link": "x", "level_codec": {"secret_key": 0, "offset": 1}, "vector_codec": {}})",
       "level_codec.secret_key must not be 0"},
      {R"({"facebook_link": "x", "level_codec": {"secret_key": 1, "offset": 4294967296}, "vector_codec": {}})",
       "level_codec.offset"},
      {R"({"facebook_link": "x", "level_codec": {"secret_key": 1, "offset": 1},
           "vector_codec": {"key_x": 1, "key_y": 1, "key_z": 0, "total": 1}})",
       "vector_codec.key_z"},
      {R"({"facebook_link": "x", "level_codec": {"secret_key": 1, "offset": 1},
           "vector_codec": {"key_x": 1, "key_y": 1, "key_z": 1}})",
       "vector_codec.total"},
      {R"({"facebook_link": "x", "level_codec": {"secret_key": 1, "offset": 1},
           "vector_codec": {"key_x": 1, "key_y": 1, "key_z": 1, "total": 1}, "debug_access_code": 4862})",
       "debug_access_code is not a text"},
  };
  for (auto [text, expected] : cases) {
    auto settings = ParseBuildSettings(text);
    ASSERT_FALSE(settings) << text;
    // Looks for a fragment only, so the rest of the wording may change as long as the member is
    // named.
    EXPECT_NE(settings.Message().find(expected), std::string::npos) << settings.Message();
  }
}

}  // namespace
}  // namespace data
