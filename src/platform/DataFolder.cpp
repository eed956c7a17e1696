/*
 * Picks the data folder's path, then opens it by creating, checking and locking it in that order.
 * The open lock descriptor passes into the DataFolder object, whose lifetime is the lifetime of
 * the lock.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

Result<std::filesystem::path> ChooseDataFolder(const std::optional<std::filesystem::path>& chosen,
                                               const Environment& environment) {
  // An explicit choice wins without a look at the environment. An empty variable counts as unset,
  // so the search moves on.
  if (chosen) return *chosen;
  if (const auto data = environment.Get("XDG_DATA_HOME")) return std::filesystem::path(*data) / "vantorel";
  if (const auto home = environment.Get("HOME")) return std::filesystem::path(*home) / ".local/share/vantorel";
  return Error{"cannot find a data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR"};
}

Result<std::unique_ptr<DataFolder>> DataFolder::Open(const std::filesystem::path& folder) {
  const std::string name = folder.string();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error{fmt::format("cannot create the data folder {}: {}", name, error.message())};
  if (!std::filesystem::is_directory(folder, error))
    return Error{fmt::format("the data folder {} is not a folder", name)};
  if (::access(folder.c_str(), W_OK) != 0)
    return Error{fmt::format("cannot write to the data folder {}: {}", name, std::strerror(errno))};

  const std::filesystem::path lockPath = folder / ".lock";
  // The lock file stays empty, so that runs given the same inputs leave the same bytes in the folder. It is
  // close-on-exec, so that a program started from the game (a browser) never inherits the lock.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Error{fmt::format("cannot write to the data folder {}: {}", name, std::strerror(errno))};
  // LOCK_NB makes a second copy fail at once instead of waiting for the first to quit.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK)
      return Error{fmt::format("the data folder {} is in use by another copy of the game", name)};
    return Error{fmt::format("cannot lock the data folder {}: {}", name, std::strerror(code))};
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<DataFolder>(new DataFolder(folder, fd));
}

// Closing the descriptor gives up the flock; the ".lock" file itself stays on disk.
DataFolder::~DataFolder() { ::close(_lockFd); }

}  // namespace platform
