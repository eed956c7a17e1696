#pragma once
// The folder that holds the player's data: records, preferences and logs. One copy of the game uses it at a
// time: opening it takes a lock that lasts as long as the DataFolder object.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/Environment.h"
#include "platform/Result.h"

namespace platform {

// Which folder to use: `chosen` (from --data-dir) when given, else "$XDG_DATA_HOME/vantorel", else
// "$HOME/.local/share/vantorel". Fails only when neither variable is set.
Result<std::filesystem::path> ChooseDataFolder(const std::optional<std::filesystem::path>& chosen,
                                               const Environment& environment);

class DataFolder {
 public:
  // Creates the folder with its parents, checks that it can be written, and locks it (an flock on its ".lock"
  // file). Fails with a message naming the folder when it cannot be made or written, or when another copy of
  // the game holds it.
  static Result<std::unique_ptr<DataFolder>> Open(const std::filesystem::path& folder);
  // Releases the lock.
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  // A path inside the folder: `folder / "prefs.json"`.
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

 private:
  DataFolder(std::filesystem::path path, int lockFd) : _path(std::move(path)), _lockFd(lockFd) {}
  std::filesystem::path _path;
  int _lockFd;
};

}  // namespace platform
