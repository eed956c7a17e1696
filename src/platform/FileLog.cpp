/*
 * Appends lines to log files through raw descriptors, with no buffer in the program. Both classes
 * open through OpenForAppend and build a complete line before taking their mutex, so lines from
 * different threads do not mix. FileLog also tracks the file's size and rolls over when the next
 * line would not fit.
 */
#include "platform/FileLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

// A bare file name has no parent, so no folder is made and `error` stays clear. The caller owns
// the returned descriptor.
Result<int> OpenForAppend(const std::filesystem::path& file) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) return Error{fmt::format("cannot create the folder {}: {}", file.parent_path().string(), error.message())};
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return Error{fmt::format("cannot open the log {}: {}", file.string(), std::strerror(errno))};
  return fd;
}

// Writes all of `bytes`, retrying short writes.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    // A signal arrived before anything was written, so the same bytes are tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(size_t(count));
  }
  return true;
}

}  // namespace

Result<std::unique_ptr<FileLog>> FileLog::Open(const std::filesystem::path& file, const Clock& clock,
                                               size_t limitBytes) {
  Result<int> fd = OpenForAppend(file);
  if (!fd) return Error{fd.Message()};
  struct stat info{};
  // Counting starts from what earlier runs left in the file, so the limit holds across restarts.
  const size_t size = ::fstat(fd.Value(), &info) == 0 ? size_t(info.st_size) : 0;
  return std::unique_ptr<FileLog>(new FileLog(file, clock, limitBytes, fd.Value(), size));
}

FileLog::FileLog(std::filesystem::path path, const Clock& clock, size_t limitBytes, int fd, size_t size)
    : _path(std::move(path)), _clock(clock), _limitBytes(limitBytes), _fd(fd), _size(size) {}

FileLog::~FileLog() {
  // The descriptor is -1 when the reopening in RollOver failed.
  if (_fd >= 0) ::close(_fd);
}

void FileLog::Write(std::string_view level, std::string_view message) {
  // The time is taken before the lock, so lines from two threads may land in a different order
  // from their stamps.
  const DateTime now = _clock.UtcNow();
  std::string line = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z {} ", now.Year(), now.Month(), now.Day(),
                                 now.Hour(), now.Minute(), now.Second(), now.Millisecond(), level);
  for (const char c : message) {
    if (c == '\n')
      line += "\\n";
    else
      line += c;
  }
  line += '\n';
  const std::lock_guard lock(_mutex);
  // With a limit of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte line rolls
  // over. An empty file never rolls, so a line longer than the limit is written whole.
  if (_size > 0 && _size + line.size() > _limitBytes) RollOver();
  if (_fd >= 0 && WriteAll(_fd, line)) _size += line.size();
}

// The caller must hold _mutex, since the descriptor and the size change together.
void FileLog::RollOver() {
  ::close(_fd);
  std::filesystem::path old = _path;
  old += ".1";
  ::rename(_path.c_str(), old.c_str());
  _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  _size = 0;
}

Result<std::unique_ptr<JsonLinesFile>> JsonLinesFile::Open(const std::filesystem::path& file) {
  Result<int> fd = OpenForAppend(file);
  if (!fd) return Error{fd.Message()};
  return std::unique_ptr<JsonLinesFile>(new JsonLinesFile(file, fd.Value()));
}

JsonLinesFile::~JsonLinesFile() { ::close(_fd); }

Status JsonLinesFile::Append(std::string_view json) {
  // Refused rather than escaped: a raw newline would split one record into two lines.
  if (json.find('\n') != std::string_view::npos)
    return Error{fmt::format("a line for {} holds a newline", _path.string())};
  std::string line;
  line.reserve(json.size() + 1);
  line += json;
  line += '\n';
  const std::lock_guard lock(_mutex);
  // The text and its newline go out from one buffer under the lock, which keeps each record on its
  // own line.
  if (!WriteAll(_fd, line)) return Error{fmt::format("cannot write to {}: {}", _path.string(), std::strerror(errno))};
  return {};
}

}  // namespace platform
