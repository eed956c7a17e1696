#pragma once
// Log files in the data folder's logs/ folder: the game's text log, bounded in size, and JSON-lines files in
// which each line is one JSON object. Both are safe to append to from any thread, and each line reaches the
// file as soon as it is written (no buffering), so a crash loses nothing already logged.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Result.h"

namespace platform {

// Lines of "<UTC time to the millisecond> <level> <message>". When a line would take the file past its limit,
// the file is renamed to "<name>.1" (replacing the older one) and a new file is begun.
class FileLog final : public LogOutput {
 public:
  static constexpr size_t DefaultLimitBytes = size_t{1024} * 1024;

  // Opens `file` for appending, creating its folder. `clock` stamps the lines and must outlive the log.
  static Result<std::unique_ptr<FileLog>> Open(const std::filesystem::path& file, const Clock& clock,
                                               size_t limitBytes = DefaultLimitBytes);
  ~FileLog() override;
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

  // Appends one line; a newline in the message is written as "\n" so that a line stays one entry. Failures to
  // write are dropped: a log has nowhere to report its own failure.
  void Write(std::string_view level, std::string_view message) override;
  const std::filesystem::path& Path() const { return _path; }

 private:
  FileLog(std::filesystem::path path, const Clock& clock, size_t limitBytes, int fd, size_t size);
  void RollOver();

  std::mutex _mutex;
  std::filesystem::path _path;
  const Clock& _clock;
  size_t _limitBytes;
  int _fd;
  size_t _size;
};

// An append-only file of JSON lines.
class JsonLinesFile {
 public:
  // Opens `file` for appending, creating its folder.
  static Result<std::unique_ptr<JsonLinesFile>> Open(const std::filesystem::path& file);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // Appends `json` (one serialised JSON value, which must hold no raw newline) and a newline.
  Status Append(std::string_view json);
  const std::filesystem::path& Path() const { return _path; }

 private:
  JsonLinesFile(std::filesystem::path path, int fd) : _path(std::move(path)), _fd(fd) {}

  std::mutex _mutex;
  std::filesystem::path _path;
  int _fd;
};

}  // namespace platform
