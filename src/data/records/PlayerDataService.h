#pragma once
// Loading and saving the nine player records. Each record is one file, "<data folder>/Save/<Record>.qzx",
// replaced atomically, so after a crash or a failed write it holds its old or its new content. The load reads
// every file, keeps a file it cannot understand as "<Record>.qzx.bad" before writing the defaults, applies the
// start-up adjustments and the day and week resets that are due, and marks every record. From then on a
// change marks all records (Save) and a save step (SaveToDevice) writes each marked record whose text changed
// since it was last written; the save loop runs a step every 500 ms of real time. Main thread only.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/PlayerRecords.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace data {

// What the authentication record takes from the device when it is created.
struct DeviceIdentity {
  std::string deviceId;
  std::string deviceModel;
};

// One record's file and its save state.
class DeviceSaveService {
 public:
  // `files` must outlive this object.
  DeviceSaveService(platform::FileSystem& files, std::filesystem::path path, std::string_view collectionName);

  const std::filesystem::path& Path() const { return _path; }
  const std::string& CollectionName() const { return _collectionName; }
  // The record was marked since its last successful save step.
  bool IsNeedSave() const { return _isNeedSave; }
  void FlagToSave() { _isNeedSave = true; }
  // Digest of the text last written in this run; empty before the first write.
  const std::string& Hash() const { return _hash; }
  // Set when the file exists but could not be read or set aside: it is never written in this run, so what it
  // holds survives for a later run to read.
  bool IsHeldBack() const { return _heldBack; }
  void HoldBack() { _heldBack = true; }

  // The save step for the record's current `text`: nothing when unmarked; when the text's digest differs from
  // the last written one, replaces the file and then takes the digest. A failed write is logged (once until
  // the next success) and leaves the record marked for the next step.
  void Save(std::string_view text);

 private:
  platform::FileSystem& _files;
  std::filesystem::path _path;
  std::string _collectionName;
  std::string _hash;
  bool _isNeedSave = false;
  bool _heldBack = false;
  bool _failing = false;
};

class PlayerDataService {
 public:
  static constexpr int RecordCount = 9;
  static constexpr float SaveIntervalSeconds = 0.5f;

  // Loads the records from `dataFolder`/Save (creating the folder when missing) and applies the start-up steps
  // for the moment `clock` gives. `files` and `clock` must outlive the service. Starts no loop.
  PlayerDataService(platform::FileSystem& files, const std::filesystem::path& dataFolder, const platform::Clock& clock,
                    DeviceIdentity device);
  ~PlayerDataService();
  PlayerDataService(const PlayerDataService&) = delete;
  PlayerDataService& operator=(const PlayerDataService&) = delete;

  // The nine records, filled for the service's whole life.
  PlayerData& Player() { return _player; }
  // True when the authentication record had to be created at this start-up.
  bool IsAuthenticatedNewPlayer() const { return _isAuthenticatedNewPlayer; }

  struct DayChange {
    bool newDay = false;
    bool newWeek = false;
  };
  // The resets due at `now`: a new day when the UTC day of the year differs from the basic record's last reset
  // day, and with it a new week when a Monday 00:00 UTC lies between the last day seen and today. The load runs
  // it; the game's rollover check calls it while the game runs. Marks nothing.
  DayChange ResetDueDayAndWeek(platform::DateTime now);

  // Marks all nine records for saving; writes nothing itself.
  void Save();
  // One save step of all nine records.
  void SaveToDevice();
  // Starts the save loop in the current runtime: a step now and then one every 500 ms of real time, resumed in
  // the update phase, until the service is destroyed. A second call does nothing.
  void StartSaveLoop();

  // The save state of the record stored in the file "<fileName>.qzx" (for tests and the driver).
  const DeviceSaveService& SaveState(std::string_view fileName) const;
  // The folder that holds the record files.
  const std::filesystem::path& SaveFolder() const { return _saveFolder; }
  // The records whose file is there but cannot be read back as its record now, each with the reason.
  std::vector<std::string> UnreadableRecords() const;
  // The current level as the basic record's file holds it now, which is what a restart would load; none when the
  // file is missing or cannot be read.
  std::optional<int32_t> SavedCurrentLevel() const;

 private:
  struct Slot;
  template <class T>
  std::unique_ptr<T> Load(Slot& slot);
  template <class T>
  void AddSlot(T* (PlayerData::*record)() const);
  engine::Task<> SaveDataInterval(engine::CancellationToken token);

  platform::FileSystem& _files;
  std::filesystem::path _saveFolder;
  PlayerData _player;
  std::array<std::unique_ptr<Slot>, RecordCount> _slots;
  size_t _slotCount = 0;
  bool _isAuthenticatedNewPlayer = false;
  std::unique_ptr<engine::CancellationSource> _loop;
};

// The last day seen, as a UTC date: the day of the last daily reset `lastLogin` when its day of the year is
// `dayOfYear`, else that day of the year in today's year, or in the year before when it lies after today.
// Unset (-1 or out of range) gives the stored-time epoch.
platform::DateTime LastDaySeen(int32_t dayOfYear, platform::DateTime lastLogin, platform::DateTime today);

}  // namespace data
