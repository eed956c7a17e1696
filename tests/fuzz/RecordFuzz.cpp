// Feeds arbitrary bytes to the record files: each record is read from them the way a start-up reads its file,
// then saved again, and what was saved must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "data/records/JsonService.h"
#include "data/records/PlayerDataService.h"
#include "engine/Runtime.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace {

// Files in memory, so that a run touches no disk.
class MemoryFileSystem final : public platform::FileSystem {
 public:
  // A missing path gives an error rather than an empty string, so a file that was never written
  // stays distinct from one holding no bytes.
  platform::Result<std::string> ReadFile(const std::filesystem::path& path) override {
    auto found = files.find(path);
    if (found == files.end()) return platform::Error{"missing " + path.string()};
    return found->second;
  }
  platform::Status WriteFile(const std::filesystem::path& path, std::string_view bytes) override {
    // A write needs its parent folder to have been created first, much as on a disk; that is why
    // the run below creates /data/Save before anything is saved.
    if (!folders.count(path.parent_path())) return platform::Error{"no folder for " + path.string()};
    files[path] = std::string(bytes);
    return {};
  }
  platform::Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    auto found = files.find(from);
    if (found == files.end()) return platform::Error{"missing " + from.string()};
    // The bytes are moved out before the entry is erased, because erasing destroys the string.
    // Adding the target afterwards replaces a file already there, and renaming a path to itself
    // still keeps its content.
    std::string bytes = std::move(found->second);
    files.erase(found);
    files[to] = std::move(bytes);
    return {};
  }
  bool Exists(const std::filesystem::path& path) override { return files.count(path) || folders.count(path); }
  platform::Status CreateDirectories(const std::filesystem::path& path) override {
    // Adds the folder and its parents: /data/Save enters /data/Save and /data. The root check ends
    // the walk, since the parent of a root is that root again and the loop would otherwise never
    // finish.
    for (std::filesystem::path at = path; !at.empty() && at != at.root_path(); at = at.parent_path())
      folders.insert(at);
    return {};
  }
  // Removing a file that does not exist still succeeds.
  platform::Status Remove(const std::filesystem::path& path) override {
    files.erase(path);
    return {};
  }
  platform::Result<std::vector<std::string>> List(const std::filesystem::path&) override {
    return std::vector<std::string>{};
  }

  std::map<std::filesystem::path, std::string> files;
  std::set<std::filesystem::path> folders;
};

class QuietLog final : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view) override {}
};

// A trap stops the process in builds with assertions turned off too, so the fuzzer gets to see a
// failed check.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Compares two saved texts rather than two records, so T needs no equality operator. The first
// text may differ from the input; only text written by Serialize has to come back unchanged.
template <class T>
void RoundTrip(std::string_view bytes) {
  auto read = data::JsonService::Deserialize<T>(bytes);
  // Input may be refused in two ways, by an error or by a successful result holding no record.
  // Both are acceptable here, whereas the second read, of our own text, may do neither.
  if (!read || !read.Value()) return;
  std::string text = data::JsonService::Serialize(*read.Value());
  auto again = data::JsonService::Deserialize<T>(text);
  Check(again && again.Value().has_value());
  Check(data::JsonService::Serialize(*again.Value()) == text);
}

const char* const RecordFiles[] = {"PlayerAuthenticationData",    "PlayerBasicInfoData",  "PlayerConsumeInfoData",
                                   "PlayerMirrowRaceInfoData",    "PlayerMonetData",      "PlayerSettingData",
                                   "PlayerBalloonStreakInfoData", "PlayerBattlePassData", "PlayerSeasonalSaleData"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // Statics are built once per process and shared by the runs. The log is declared before the
  // runtime that points to it, so it is also destroyed after it.
  static QuietLog quiet;
  static engine::Runtime runtime({.log = &quiet});
  static platform::ManualClock clock;
  std::string_view input(reinterpret_cast<const char*>(bytes), size);

  RoundTrip<data::PlayerAuthenticationData>(input);
  RoundTrip<data::PlayerBasicInfoData>(input);
  RoundTrip<data::PlayerConsumeInfoData>(input);
  RoundTrip<data::PlayerMirrowRaceInfoData>(input);
  RoundTrip<data::PlayerBalloonStreakInfoData>(input);
  RoundTrip<data::PlayerMonetData>(input);
  RoundTrip<data::PlayerSettingData>(input);
  RoundTrip<data::PlayerBattlePassData>(input);
  RoundTrip<data::PlayerSeasonalSaleData>(input);

  // The whole load and a save, with every file holding the input.
  MemoryFileSystem files;
  Check(files.CreateDirectories("/data/Save").Ok());
  for (const char* name : RecordFiles) files.files["/data/Save/" + std::string(name) + ".qzx"] = std::string(input);
  {
    // The inner scope destroys this service before the next one loads, so the second starts from
    // the saved files alone.
    data::PlayerDataService service(files, "/data", clock, {"device", "model"});
    service.SaveToDevice();
    for (const char* name : RecordFiles) Check(!service.SaveState(name).IsNeedSave());
  }
  data::PlayerDataService restarted(files, "/data", clock, {"device", "model"});
  // A .bad file is optional, but where one exists it must hold the original input byte for byte.
  // Looking after the restart also catches a second load that set aside the text just saved,
  // unless that text equals the input.
  for (const char* name : RecordFiles)
    Check(!files.Exists("/data/Save/" + std::string(name) + ".qzx.bad") ||
          files.files["/data/Save/" + std::string(name) + ".qzx.bad"] == input);
  Check(!restarted.IsAuthenticatedNewPlayer());
  return 0;
}
