/*
 * Provides file operations that report failures as messages, in a real version over POSIX calls
 * and a faulty one that wraps another file system. WriteFileAtomic combines writing, renaming and
 * removing so that the target is replaced in one step. In the faulty version each operation first
 * asks Take whether this call should fail, and otherwise passes to the inner file system. Planned
 * faults and the random sequence both depend on the order of calls, so the same calls with the
 * same seed fail in the same places.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// `code` is an argument so that errno is captured at the call, before formatting or a closing
// descriptor can change it.
Error SystemError(std::string_view doing, const std::filesystem::path& path, int code) {
  return Error{fmt::format("cannot {} {}: {}", doing, path.string(), std::strerror(code))};
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  // After Close the descriptor is -1, so it is not closed a second time, when its number might
  // already belong to another file.
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  int Get() const { return _fd; }
  // Closes now, to see the error a delayed write may report.
  int Close() { return ::close(std::exchange(_fd, -1)); }

 private:
  int _fd;
};

// A rename is recorded in the folder, not in the file, so the folder needs its own flush to
// survive a power loss. A bare name such as "prefs.json" has no parent and means the current
// folder.
Status SyncFolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return SystemError("open the folder", folder, errno);
  if (::fsync(fd.Get()) != 0) return SystemError("flush the folder", folder, errno);
  return {};
}

}  // namespace

Status FileSystem::WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  // The temporary file sits beside the target, because rename cannot cross file systems.
  temporary += ".tmp";
  Status written = WriteFile(temporary, bytes);
  if (written) written = Rename(temporary, path);
  // With RealFileSystem, the error may come from the folder flush after the rename took effect.
  // `path` then already holds the new bytes, and removing the missing temporary file counts as
  // success.
  if (!written) (void)Remove(temporary);
  return written;
}

Result<std::string> RealFileSystem::ReadFile(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return SystemError("open", path, errno);
  std::string content;
  char buffer[16384];
  for (;;) {
    // A read may return less than the buffer holds; only 0 means the end of the file.
    const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return SystemError("read", path, errno);
    if (count == 0) break;
    content.append(buffer, size_t(count));
  }
  return content;
}

Status RealFileSystem::WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_TRUNC empties an existing file at once, so a later failure leaves it partly written.
  // WriteFileAtomic keeps the old content until the new is complete.
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.Get() < 0) return SystemError("create", path, errno);
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd.Get(), bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return SystemError("write", path, errno);
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(size_t(count));
  }
  // The data must reach the disk before WriteFileAtomic renames the file, or a crash could leave
  // the final name on incomplete content.
  if (::fsync(fd.Get()) != 0) return SystemError("flush", path, errno);
  if (fd.Close() != 0) return SystemError("close", path, errno);
  return {};
}

Status RealFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return Error{fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), std::strerror(errno))};
  return SyncFolderOf(to);
}

bool RealFileSystem::Exists(const std::filesystem::path& path) {
  struct stat info{};
  // stat follows symbolic links, so a dangling link counts as absent, as does a path that cannot
  // be examined.
  return ::stat(path.c_str(), &info) == 0;
}

Status RealFileSystem::CreateDirectories(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return Error{fmt::format("cannot create the folder {}: {}", path.string(), error.message())};
  if (!std::filesystem::is_directory(path, error))
    return Error{fmt::format("cannot create the folder {}: a file is in the way", path.string())};
  return {};
}

Status RealFileSystem::Remove(const std::filesystem::path& path) {
  // A path that is already gone counts as removed, so the call can be repeated.
  if (::remove(path.c_str()) != 0 && errno != ENOENT) return SystemError("remove", path, errno);
  return {};
}

Result<std::vector<std::string>> RealFileSystem::List(const std::filesystem::path& folder) {
  DIR* directory = ::opendir(folder.c_str());
  if (!directory) return SystemError("list the folder", folder, errno);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(directory);
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void FaultyFileSystem::Fail(FileOperation operation, int nth) {
  // `nth` counts from now: if Calls gives 3, an `nth` of 1 plans the fault for call 4.
  _faults.push_back({operation, Calls(operation) + nth, false, 0});
}

void FaultyFileSystem::ShortWrite(size_t bytes, int nth) {
  // `bytes` is how much of the content still reaches the inner file system before the failure is
  // reported.
  _faults.push_back({FileOperation::Write, Calls(FileOperation::Write) + nth, true, bytes});
}

void FaultyFileSystem::FailAtRandom(double share, uint64_t seed) {
  // A share of 0 turns random faults off, and 1 fails every write and rename.
  _share = std::clamp(share, 0.0, 1.0);
  _state = seed;
}

double FaultyFileSystem::Draw() {
  // splitmix64: the same sequence from the same seed on every machine.
  uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 53 bits fill a double's precision exactly, so the result runs from 0 up to but not
  // including 1.
  return double(z >> 11) * 0x1.0p-53;
}

std::optional<FaultyFileSystem::Fault> FaultyFileSystem::Take(FileOperation operation) {
  // Every call is counted, failing or not, since planned faults are matched by call number.
  const int call = ++_calls[size_t(operation)];
  const auto found = std::find_if(_faults.begin(), _faults.end(), [&](const Fault& fault) {
    return fault.operation == operation && fault.call == call;
  });
  if (found == _faults.end()) {
    // Leaving before Draw means that reads, listings and the like do not advance the random
    // sequence.
    if (_share <= 0 || (operation != FileOperation::Write && operation != FileOperation::Rename)) return std::nullopt;
    if (Draw() >= _share) return std::nullopt;
    const bool shortWrite = operation == FileOperation::Write && Draw() < 0.5;
    // A short write keeps 0 to 4095 bytes.
    return Fault{operation, call, shortWrite, shortWrite ? size_t(Draw() * 4096) : 0};
  }
  // Copied before erase destroys the element. Erasing it makes each planned fault strike once.
  const Fault fault = *found;
  _faults.erase(found);
  return fault;
}

Error FaultyFileSystem::Injected(FileOperation operation, const std::filesystem::path& path) {
  // Indexed by the operation's value, so the words must stay in the order of FileOperation.
  static constexpr const char* names[] = {"read", "write", "rename", "create the folder", "remove", "list"};
  return Error{fmt::format("cannot {} {}: injected fault", names[size_t(operation)], path.string())};
}

Result<std::string> FaultyFileSystem::ReadFile(const std::filesystem::path& path) {
  if (Take(FileOperation::Read)) return Injected(FileOperation::Read, path);
  return _inner.ReadFile(path);
}

Status FaultyFileSystem::WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::optional<Fault> fault = Take(FileOperation::Write);
  if (!fault) return _inner.WriteFile(path, bytes);
  // The prefix is really written and the call still fails, as when a disk fills up. If `bytes` is
  // 10 and the content 4 long, all 4 are written and the failure is reported all the same.
  if (fault->shortWrite) (void)_inner.WriteFile(path, bytes.substr(0, std::min(fault->bytes, bytes.size())));
  return Injected(FileOperation::Write, path);
}

Status FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // An injected fault returns before the inner rename, so both files stay as they were.
  if (Take(FileOperation::Rename)) return Injected(FileOperation::Rename, from);
  return _inner.Rename(from, to);
}

Status FaultyFileSystem::CreateDirectories(const std::filesystem::path& path) {
  if (Take(FileOperation::CreateDirectories)) return Injected(FileOperation::CreateDirectories, path);
  return _inner.CreateDirectories(path);
}

Status FaultyFileSystem::Remove(const std::filesystem::path& path) {
  if (Take(FileOperation::Remove)) return Injected(FileOperation::Remove, path);
  return _inner.Remove(path);
}

Result<std::vector<std::string>> FaultyFileSystem::List(const std::filesystem::path& folder) {
  if (Take(FileOperation::List)) return Injected(FileOperation::List, folder);
  return _inner.List(folder);
}

}  // namespace platform
