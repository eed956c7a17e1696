#pragma once
// The preference store: small named values kept in one flat JSON object in a file ("prefs.json" in the data
// folder). Values live in memory and reach the file on Save. Keys keep the order in which they were first set,
// so the file's bytes depend only on what was done. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Result.h"

namespace platform {

class Preferences {
 public:
  // Reads `file` through `files`; both `files` and `log` must outlive the store. A missing file gives an empty
  // store. A file that is not one flat JSON object of strings, numbers and booleans is damaged: it is renamed to
  // "<file>.damaged" (replacing an older one), a warning is logged, and the store starts empty, so the game goes
  // on. A file that cannot be read at all is logged as an error and left alone.
  Preferences(FileSystem& files, std::filesystem::path file, LogOutput& log);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  bool Has(std::string_view key) const;
  // The value under `key`, or `fallback` when there is none or it is of another type. A whole number reads as
  // a float too; an int that does not fit reads as the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool GetBool(std::string_view key, bool fallback = false) const;

  // Stores a value, replacing any value under `key` (of any type) in its old place.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void SetBool(std::string_view key, bool value);
  // Removes the value; a missing key is ignored.
  void Delete(std::string_view key);
  void DeleteAll();

  // The keys in the order they were first set.
  std::vector<std::string> Keys() const;
  // Whether there are changes that Save has not written.
  bool HasUnsavedChanges() const;
  // Writes the store atomically when it changed since the last save (or since it was read). On failure the old
  // file is kept whole and the changes stay unsaved, so a later Save tries again.
  Status Save();

 private:
  struct Store;
  std::unique_ptr<Store> _store;
};

}  // namespace platform
