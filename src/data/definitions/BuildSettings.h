#pragma once
// What differs between builds rather than being part of the game's rules: the community link, the keys of the
// level value codec and the developer panel's access code. They come from the build's configuration file, never from
// the code, so that a build's secrets stay out of the sources; the level files must be written with the same codec keys
// that the game reads them with.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace data {

// Keys of the integer codec of level files. A secret key of 0 would leave only the offset, so it is refused.
struct LevelCodecKeys {
  int32_t secretKey = 0;
  int32_t offsetValue = 0;
};

// Keys of the vector codec: one factor per axis and a common divisor, all non-zero.
struct VectorCodecKeys {
  float keyX = 1.0f;
  float keyY = 1.0f;
  float keyZ = 1.0f;
  float total = 1.0f;
};

struct BuildSettings {
  // Web address of the game's community group, opened by the settings modal.
  std::string facebookLink;
  LevelCodecKeys levelCodec;
  VectorCodecKeys vectorCodec;
  // The code that opens the developer panel; empty: this build has none, and no code opens it.
  std::string debugAccessCode;
};

// Reads the settings from a JSON object:
//   {"facebook_link": "...", "level_codec": {"secret_key": n, "offset": n},
//    "vector_codec": {"key_x": f, "key_y": f, "key_z": f, "total": f}, "debug_access_code": "..."}
// Every member but "debug_access_code" is required. A missing or mistyped member, a secret key of 0 or a vector key of
// 0 is an error naming the member.
platform::Result<BuildSettings> ParseBuildSettings(std::string_view json);

}  // namespace data
