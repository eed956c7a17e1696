// Feeds arbitrary bytes to the readers of outside input other than the records: the preference file, a level
// asset and every remote-configuration value. The first byte picks the reader, so one target covers them all.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/level/LevelCodec.h"
#include "data/level/LevelData.h"
#include "data/remote/RemoteConfigRecords.h"
#include "data/remote/UserSegmentation.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {

// Runs one reader on each input and throws its result away, so for level and remote values the
// test is that reading returns at all. The preference branch goes further: it saves a value, opens
// the file again and traps if the value is lost. That branch works on a real file, which each
// input overwrites, while log output is swallowed.
class Silent final : public platform::LogOutput {
 public:
  void Write(std::string_view, std::string_view) override {}
};

void Preferences(std::string_view bytes) {
  // Built once per process, with the process id in the name so that fuzzers running side by side
  // do not share a file.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vantorel-fuzz-prefs-" + std::to_string(getpid()));
  platform::RealFileSystem files;
  static_cast<void>(files.CreateDirectories(folder));
  std::filesystem::path file = folder / "prefs.json";
  // A damaged copy left by an earlier input is removed, so that one input does not affect the
  // next.
  std::filesystem::remove(folder / "prefs.json.damaged");
  if (!files.WriteFile(file, bytes)) return;
  Silent log;
  platform::Preferences store(files, file, log);
  for (const std::string& key : store.Keys()) static_cast<void>(store.GetString(key));
  store.SetInt("fuzz", 1);
  static_cast<void>(store.Save());
  // A second store on the same file, so the value has to come from disk and not from the first
  // store's memory.
  platform::Preferences again(files, file, log);  // what was saved reads back
  if (again.GetInt("fuzz") != 1) __builtin_trap();
}

void Level(std::string_view bytes) {
  auto stored = data::ParseLevelData(bytes, "Level_1");
  // Most random bytes stop here; only a record that parses goes on to be decoded.
  if (!stored) return;
  data::IntegerEncryptor codec({.secretKey = 13, .offsetValue = 7});
  auto decoded = data::DecodeLevel(stored.Value(), codec, "Level_1");
  static_cast<void>(decoded);
}

// Every parser gets the same bytes, so a single input exercises them all.
void RemoteValues(std::string_view bytes) {
  using namespace data;
  static_cast<void>(ParseOrBuiltIn<MirrowRaceConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<BattlePassConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<PiggyConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<NoTimerConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<LimitedPackConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<PinataPackConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<BoosterOfferConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<BalloonStreakConfigData>(bytes));
  static_cast<void>(ParseOrBuiltIn<SeasonalSaleConfigData>(bytes, 2026));
  static_cast<void>(ParseUserSegmentationConfig(bytes));
  static_cast<void>(ParseFeatureUnlocks(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no byte to choose a reader with.
  if (size == 0) return 0;
  // The choosing byte is cut off. Bytes 4, 'a', 'b' give 4 % 3 = 1, so Level reads "ab"; a single
  // byte leaves its reader an empty text.
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      Preferences(bytes);
      break;
    case 1:
      Level(bytes);
      break;
    default:
      RemoteValues(bytes);
      break;
  }
  return 0;
}
