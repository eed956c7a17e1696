#pragma once
// A JSON-lines log of calls to a local service, one object per line. It is bounded: when a line would take the
// file past its limit, the file is renamed to "<name>.1" (replacing the older one) and a new file is begun, so
// a long soak run keeps at most twice the limit on disk.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace platform::local {

class CallLog {
 public:
  static constexpr size_t DefaultLimitBytes = size_t{512} * 1024;

  // Opens `file` for appending, creating its folder.
  static Result<std::unique_ptr<CallLog>> Open(const std::filesystem::path& file,
                                               size_t limitBytes = DefaultLimitBytes);
  ~CallLog();
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  // Appends one serialised JSON object (no raw newline) and a newline. A failure to write is dropped: the log
  // is a record for people, never a reason for the service to fail.
  void Append(std::string_view json);
  const std::filesystem::path& Path() const { return _path; }

 private:
  CallLog(std::filesystem::path path, size_t limitBytes, int fd, size_t size)
      : _path(std::move(path)), _limitBytes(limitBytes), _fd(fd), _size(size) {}
  void RollOver();
  std::filesystem::path _path;
  size_t _limitBytes;
  int _fd;
  size_t _size;
};

// A service's call log, opened at its first line. One that cannot be opened is given up for good, and the
// service carries on without it.
class ServiceCallLog {
 public:
  explicit ServiceCallLog(std::filesystem::path file, size_t limitBytes = CallLog::DefaultLimitBytes)
      : _file(std::move(file)), _limitBytes(limitBytes) {}
  // Appends {"call": call, "t": seconds, ...fields}; `fields` is the inside of a JSON object, or empty.
  void Write(std::string_view call, double seconds, std::string_view fields);

 private:
  std::filesystem::path _file;
  size_t _limitBytes;
  std::unique_ptr<CallLog> _log;
  bool _failed = false;
};

// The members of a JSON object without its braces, as the `fields` of ServiceCallLog::Write.
std::string JsonMembers(const nlohmann::json& object);

}  // namespace platform::local
