#pragma once
// The level files shipped with the game, read by key ("Level_12", "DefaultLevel_12") from the assets folder's
// "levels" folder. Each file is read and checked once per run and kept as stored; every load hands out a decoded
// copy, so nothing a caller does to its level reaches the kept one or the next load of the same key.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/level/LevelCodec.h"
#include "data/level/LevelData.h"
#include "platform/Assets.h"
#include "platform/Result.h"

namespace data {

// "Level_" (a designed level) or "DefaultLevel_" followed by the level number in decimal.
std::string LevelAssetKey(int32_t level, bool designed);

class LevelLibrary {
 public:
  // `assets` must outlive the library.
  LevelLibrary(const platform::Assets& assets, IntegerEncryptor codec) : _assets(assets), _codec(codec) {}

  // The decoded level of that key, from "levels/<key>.json". A missing or unreadable file, or a level out of
  // range, is an error naming the key (and the field); a failed key is read again at its next load.
  platform::Result<LevelData> Load(std::string_view key);
  // Forgets the kept levels, so the next loads read their files again.
  void Clear() { _stored.clear(); }

 private:
  const platform::Assets& _assets;
  IntegerEncryptor _codec;
  std::unordered_map<std::string, LevelData> _stored;
};

}  // namespace data
