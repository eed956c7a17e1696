/*
 * Builds level keys and turns a key into a decoded level: the first load reads and parses the
 * file, and later loads decode the kept form again.
 */
#include "data/level/LevelLibrary.h"

#include <fmt/format.h>

namespace data {

std::string LevelAssetKey(int32_t level, bool designed) {
  return fmt::format("{}{}", designed ? "Level_" : "DefaultLevel_", level);
}

platform::Result<LevelData> LevelLibrary::Load(std::string_view key) {
  auto kept = _stored.find(std::string(key));
  if (kept == _stored.end()) {
    auto text = _assets.Read(fmt::format("levels/{}.json", key));
    if (!text) return platform::Error{fmt::format("{}: {}", key, text.Message())};
    auto stored = ParseLevelData(text.Value(), key);
    if (!stored) return platform::Error{stored.Message()};
    // Checked before it is kept, so that a kept level always decodes.
    auto decoded = DecodeLevel(stored.Value(), _codec, key);
    if (!decoded) return decoded;
    // The stored form is moved only after it has been decoded; in the other order DecodeLevel
    // would read a moved-from level.
    _stored.emplace(std::string(key), std::move(stored.Value()));
    return decoded;
  }
  return DecodeLevel(kept->second, _codec, key);
}

}  // namespace data
