/*
 * Appends JSON lines to a size-bounded file without letting a failure reach the service that logs.
 * ServiceCallLog::Write builds the line, opens the CallLog on first use and passes the line on;
 * Append rolls the file over first if the line would not fit.
 */
#include "platform/local/CallLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <system_error>

namespace platform::local {
namespace {

int OpenForAppend(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

// One write may take only part of the bytes, so the rest goes in another round; an error drops the
// remainder.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(size_t(written));
  }
}

}  // namespace

Result<std::unique_ptr<CallLog>> CallLog::Open(const std::filesystem::path& file, size_t limitBytes) {
  std::error_code code;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), code);
  if (code) return Error{fmt::format("cannot create the folder of {}: {}", file.string(), code.message())};
  int fd = OpenForAppend(file);
  if (fd < 0) return Error{fmt::format("cannot open {}: {}", file.string(), std::strerror(errno))};
  // What an earlier run left in the file counts towards the limit; an unreadable size counts as 0.
  auto size = std::filesystem::file_size(file, code);
  return std::unique_ptr<CallLog>(new CallLog(file, limitBytes, fd, code ? 0 : size_t(size)));
}

CallLog::~CallLog() {
  if (_fd >= 0) ::close(_fd);
}

void CallLog::Append(std::string_view json) {
  size_t length = json.size() + 1;
  // An empty file never rolls over, so a line longer than the limit is still written. With a limit
  // of 100 and 95 used, a 5-byte object needs 6 with its newline and rolls.
  if (_size > 0 && _size + length > _limitBytes) RollOver();
  if (_fd < 0) return;
  std::string line;
  line.reserve(length);
  line.append(json);
  line.push_back('\n');
  WriteAll(_fd, line);
  _size += length;
}

void CallLog::RollOver() {
  if (_fd >= 0) ::close(_fd);
  std::error_code code;
  std::filesystem::path older = _path;
  older += ".1";
  std::filesystem::rename(_path, older, code);
  _fd = OpenForAppend(_path);
  _size = 0;
}

void ServiceCallLog::Write(std::string_view call, double seconds, std::string_view fields) {
  if (_failed) return;
  std::string line = nlohmann::json{{"call", call}, {"t", seconds}}.dump();
  // The closing brace comes off so that the caller's serialised members can be joined on, and goes
  // back below.
  line.pop_back();
  if (!fields.empty()) {
    line += ',';
    line += fields;
  }
  line += '}';
  if (!_log) {
    auto opened = CallLog::Open(_file, _limitBytes);
    _failed = !opened;
    if (!opened) return;
    _log = std::move(opened).Value();
  }
  _log->Append(line);
}

std::string JsonMembers(const nlohmann::json& object) {
  std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // An empty object is the two characters {} and gives an empty text, so Write adds no comma.
  return text.size() > 2 ? text.substr(1, text.size() - 2) : std::string();
}

}  // namespace platform::local
