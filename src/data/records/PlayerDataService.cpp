/*
 * Loads the player's records from the save folder, fills in defaults for what is missing and
 * writes changes back in the background. Each record has a slot that ties its file to the
 * functions that serialize and check it. Saving has two stages: Save only flags the slots, and
 * SaveToDevice, run by the loop, writes flagged ones whose text has changed. A file that cannot be
 * read or set aside is held back, so defaults do not overwrite it during this run. The slot order
 * made in the constructor is shared by the loading code and by the order in which records are
 * saved.
 */
#include "data/records/PlayerDataService.h"

#include <fmt/format.h>

#include <functional>
#include <limits>
#include <stdexcept>

#include "core/time/TimeManager.h"
#include "data/records/HashService.h"
#include "data/records/JsonService.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"

namespace data {

namespace {
constexpr std::string_view Blanks = " \t\r\n";
}

DeviceSaveService::DeviceSaveService(platform::FileSystem& files, std::filesystem::path path,
                                     std::string_view collectionName)
    : _files(files), _path(std::move(path)), _collectionName(collectionName) {}

void DeviceSaveService::Save(std::string_view text) {
  if (!_isNeedSave) return;
  // Clearing the flag without writing leaves the file on disk untouched and spares the loop from
  // serializing the record again each time.
  if (_heldBack) {
    _isNeedSave = false;
    return;
  }
  std::string digest = HashService::Hash(text);
  // The flag only says that something may have changed; the digest of the last text written here
  // decides whether a write is needed.
  if (digest == _hash) {
    _isNeedSave = false;
    return;
  }
  // The folder may have gone missing since the load, or never have been made.
  std::filesystem::path folder = _path.parent_path();
  // The result is ignored because the write that follows fails too if the folder is still missing,
  // and that failure is reported.
  if (!_files.Exists(folder)) (void)_files.CreateDirectories(folder);
  platform::Status written = _files.WriteFileAtomic(_path, text);
  if (!written) {
    // Logged only for the first failure in a row. The need-save flag stays set, so the next save
    // step tries again.
    if (!_failing) engine::LogError("Saving {} failed, will retry: {}", _path.filename().string(), written.Message());
    _failing = true;
    return;
  }
  if (_failing) engine::LogInfo("Saving {} works again", _path.filename().string());
  _failing = false;
  // Kept only after a successful write; set earlier, it would make the retry look unchanged and
  // skip it.
  _hash = std::move(digest);
  _isNeedSave = false;
}

struct PlayerDataService::Slot {
  std::string_view fileName;
  DeviceSaveService save;
  std::function<std::string()> serialize;
  std::function<platform::Status(std::string_view)> readBack;  // whether a file's text reads as the record
};

template <class T>
void PlayerDataService::AddSlot(T* (PlayerData::*record)() const) {
  // The getter is called at each serialization and not bound to an object, so the text comes from
  // the record that `_player` holds at that time. The lambda captures `this`, which ties the slot
  // to this service's address.
  auto path = _saveFolder / (std::string(T::FileName) + ".qzx");
  _slots[_slotCount++] =
      std::make_unique<Slot>(Slot{T::FileName, DeviceSaveService(_files, std::move(path), T::Collection),
                                  [this, record] { return JsonService::Serialize(*(_player.*record)()); },
                                  [](std::string_view text) { return JsonService::Deserialize<T>(text).ToStatus(); }});
}

template <class T>
std::unique_ptr<T> PlayerDataService::Load(Slot& slot) {
  // Returns null whenever the caller should start from defaults: the file is missing, holds only
  // null, cannot be read or does not parse. Only a file that could neither be read nor set aside
  // also holds back its slot.
  const std::filesystem::path& path = slot.save.Path();
  if (!_files.Exists(path)) return nullptr;
  auto text = _files.ReadFile(path);
  if (!text) {
    // Defaults written over a file that is only out of reach for now would lose the player's progress.
    engine::LogError("{} cannot be read and is left alone in this run: {}", slot.fileName, text.Message());
    slot.save.HoldBack();
    return nullptr;
  }
  // Deserialize gives no value both for blank text and for the literal null. Blank text is treated
  // as damage and kept aside, so the two must be told apart here.
  bool blank = text.Value().find_first_not_of(Blanks) == std::string::npos;
  auto read = JsonService::Deserialize<T>(text.Value());
  if (read)
    if (std::optional<T>& value = read.Value()) return std::make_unique<T>(std::move(*value));
  if (read && !blank) return nullptr;  // the literal null: as if missing
  engine::LogError("{} is unreadable ({}); starting from defaults", slot.fileName, read ? "empty" : read.Message());
  std::filesystem::path kept = path;
  // Appends to the whole name, so a file ending in .qzx becomes one ending in .qzx.bad and the
  // original path is free for the defaults.
  kept += ".bad";
  platform::Status moved = _files.Rename(path, kept);
  if (!moved) {
    engine::LogError("{} could not be kept aside and is left alone in this run: {}", slot.fileName, moved.Message());
    // The unreadable file is still at its path, so saving the defaults would destroy it.
    slot.save.HoldBack();
  }
  return nullptr;
}

PlayerDataService::PlayerDataService(platform::FileSystem& files, const std::filesystem::path& dataFolder,
                                     const platform::Clock& clock, DeviceIdentity device)
    : _files(files), _saveFolder(dataFolder / "Save") {
  // The position in this list is the slot index used below and in SaveToDevice; a new record
  // belongs at the end, with its index added in both places.
  AddSlot(&PlayerData::Authentication);
  AddSlot(&PlayerData::BasicInfo);
  AddSlot(&PlayerData::ConsumeInfo);
  AddSlot(&PlayerData::MirrowRace);
  AddSlot(&PlayerData::BalloonStreak);
  AddSlot(&PlayerData::Monet);
  AddSlot(&PlayerData::Setting);
  AddSlot(&PlayerData::BattlePass);
  AddSlot(&PlayerData::SeasonalSale);

  if (!_files.Exists(_saveFolder)) {
    platform::Status made = _files.CreateDirectories(_saveFolder);
    if (!made) engine::LogError("The save folder cannot be made: {}", made.Message());
  }

  // Reads one record into the container, or puts in a new one and writes it at once.
  auto take = [this]<class T>(size_t index, void (PlayerData::*set)(std::unique_ptr<T>)) -> T& {
    // The index and the setter's record type must belong to the same slot, since the file is
    // parsed as T.
    Slot& slot = *_slots[index];
    std::unique_ptr<T> record = Load<T>(slot);
    bool created = !record;
    if (created) record = std::make_unique<T>();
    // Taken before ownership moves on; moving the pointer does not move the record, so the
    // reference stays valid.
    T& ref = *record;
    (_player.*set)(std::move(record));
    if (created) {
      // Save does nothing without the flag. The record must already be in `_player`, because
      // serialize reads it from there.
      slot.save.FlagToSave();
      slot.save.Save(slot.serialize());
    }
    return ref;
  };

  bool hadAuthentication = true;
  {
    // Handled apart from `take` because a new record needs the device's identity before it is
    // first written.
    Slot& slot = *_slots[0];
    std::unique_ptr<PlayerAuthenticationData> record = Load<PlayerAuthenticationData>(slot);
    if (!record) {
      hadAuthentication = false;
      record = std::make_unique<PlayerAuthenticationData>();
      record->DeviceId = std::move(device.deviceId);
      record->DeviceModel = std::move(device.deviceModel);
    }
    _player.SetAuth(std::move(record));
    if (!hadAuthentication) {
      slot.save.FlagToSave();
      slot.save.Save(slot.serialize());
    }
  }
  // A record file that had to be replaced by defaults counts as new here, just like a missing one.
  _isAuthenticatedNewPlayer = !hadAuthentication;

  platform::DateTime today = clock.UtcNow().Date();
  PlayerBasicInfoData& basic = take(1, &PlayerData::SetBasicInfo);
  // A stamp of 9 or less is replaced by midnight three days after today: on March 10 that is the
  // start of March 13, UTC.
  if (basic.TimeStampLimitedPackEnd <= 9)
    basic.TimeStampLimitedPackEnd = core::TimeManager::ToStoredSeconds(today + std::chrono::days(3));
  // Counts this start and stays at the largest value, where adding one would overflow.
  if (basic.Sessions < std::numeric_limits<int32_t>::max()) basic.Sessions += 1;
  take(2, &PlayerData::SetConsumeInfo);
  take(3, &PlayerData::SetMirrowRaceInfo);
  take(4, &PlayerData::SetBalloonStreakInfo);
  PlayerMonetData& monet = take(5, &PlayerData::SetMonet);
  if (monet.TotalIapValue <= 0) monet.IapType = 2;
  take(6, &PlayerData::SetSetting);
  take(7, &PlayerData::SetBattlePass);
  take(8, &PlayerData::SetSeasonalSale);

  // Needs all the records in place, because the resets work on the whole container and read both
  // basic info and authentication.
  ResetDueDayAndWeek(today);
  monet.FirstCheck();
  // The changes made above are not flagged one by one, so every slot is flagged; unchanged texts
  // are later dropped by their digest.
  Save();
}

PlayerDataService::~PlayerDataService() = default;

// Compares the stored day number with today's and runs the daily and, if due, the weekly reset.
// Returns what happened, or an empty change when the number is the same.
PlayerDataService::DayChange PlayerDataService::ResetDueDayAndWeek(platform::DateTime now) {
  platform::DateTime today = now.ToUtc().Date();
  int32_t lastDayOfYear = _player.BasicInfo()->Today;
  if (lastDayOfYear == today.DayOfYear()) return {};
  // Worked out before ResetNewDay, so that it rests on the values of the previous visit.
  platform::DateTime lastDay = LastDaySeen(lastDayOfYear, _player.Authentication()->LoginTime, today);
  _player.ResetNewDay(today);
  DayChange change{.newDay = true, .newWeek = IsNewWeek(lastDay, today)};
  if (change.newWeek) _player.ResetNewWeek(today);
  return change;
}

void PlayerDataService::Save() {
  for (size_t i = 0; i < _slotCount; ++i) _slots[i]->save.FlagToSave();
}

void PlayerDataService::SaveToDevice() {
  // Slots are in load order; the settings and the pass are saved before the monetisation record.
  static constexpr size_t order[RecordCount] = {0, 1, 2, 3, 4, 6, 7, 5, 8};
  for (size_t index : order) {
    Slot& slot = *_slots[index];
    // Serializing is skipped for slots without the flag, which keeps an idle save step cheap.
    if (slot.save.IsNeedSave()) slot.save.Save(slot.serialize());
  }
}

void PlayerDataService::StartSaveLoop() {
  // One loop per service: a second call changes nothing.
  if (_loop) return;
  _loop = std::make_unique<engine::CancellationSource>();
  engine::Spawn(SaveDataInterval(_loop->Token()), _loop->Token());
}

engine::Task<> PlayerDataService::SaveDataInterval(engine::CancellationToken token) {
  while (true) {
    // Saves first and waits after, so records flagged during loading do not wait a full interval.
    // Unscaled time keeps the loop running when game time is slowed or stopped.
    SaveToDevice();
    co_await engine::Delay(SaveIntervalSeconds, engine::TimeKind::Unscaled, token);
  }
}

std::vector<std::string> PlayerDataService::UnreadableRecords() const {
  std::vector<std::string> unreadable;
  for (size_t i = 0; i < _slotCount; ++i) {
    const Slot& slot = *_slots[i];
    // A missing file is not unreadable. The check reads the files afresh and neither moves nor
    // changes them.
    if (!_files.Exists(slot.save.Path())) continue;
    auto text = _files.ReadFile(slot.save.Path());
    platform::Status read = text ? slot.readBack(text.Value()) : text.ToStatus();
    if (!read) unreadable.push_back(fmt::format("{}: {}", slot.fileName, read.Message()));
  }
  return unreadable;
}

std::optional<int32_t> PlayerDataService::SavedCurrentLevel() const {
  // Reads the file and not the record in memory, so the result can lag behind until the next save
  // step.
  auto text = _files.ReadFile(_saveFolder / (std::string(PlayerBasicInfoData::FileName) + ".qzx"));
  if (!text) return std::nullopt;
  auto read = JsonService::Deserialize<PlayerBasicInfoData>(text.Value());
  if (!read || !read.Value()) return std::nullopt;
  return read.Value()->CurrentLevel;
}

const DeviceSaveService& PlayerDataService::SaveState(std::string_view fileName) const {
  for (size_t i = 0; i < _slotCount; ++i)
    if (_slots[i]->fileName == fileName) return _slots[i]->save;
  throw std::out_of_range("no record file " + std::string(fileName));
}

platform::DateTime LastDaySeen(int32_t dayOfYear, platform::DateTime lastLogin, platform::DateTime today) {
  // No such day exists, so the last visit is taken to lie far in the past.
  if (dayOfYear < 1 || dayOfYear > 366) return Constant::JAN1St1970();
  today = today.ToUtc().Date();
  platform::DateTime login = lastLogin.ToUtc().Date();
  // A login date with the same day number settles the year. One later than today, as after the
  // clock was set back, is not used.
  if (login.Ticks() >= 0 && login.DayOfYear() == dayOfYear && login <= today) return login;
  // A day number above today's can only be from last year: 364 seen on January 2, 2025 gives
  // December 29, 2024. A lower one is taken as this year's.
  int year = dayOfYear > today.DayOfYear() ? today.Year() - 1 : today.Year();
  // January 1 is day 1, so one less is added.
  return platform::DateTime::Utc(year, 1, 1) + std::chrono::days(dayOfYear - 1);
}

}  // namespace data
