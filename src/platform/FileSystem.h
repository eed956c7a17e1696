#pragma once
// Files and folders. Every call reports failure as a value whose message names the path and the reason; none
// throws. Paths are used as given (absolute, or relative to the working folder).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole content of a file, as bytes.
  virtual Result<std::string> ReadFile(const std::filesystem::path& path) = 0;
  // Creates or truncates the file, writes `bytes` and flushes them to the disk. A failure can leave the file
  // partly written: use WriteFileAtomic to replace a file that matters.
  virtual Status WriteFile(const std::filesystem::path& path, std::string_view bytes) = 0;
  // Renames a file or folder, replacing a file at `to`, and flushes the folder that holds `to`.
  virtual Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual bool Exists(const std::filesystem::path& path) = 0;
  // Creates the folder and any missing parents; an existing folder is success.
  virtual Status CreateDirectories(const std::filesystem::path& path) = 0;
  // Removes a file or an empty folder; one that is already missing is success.
  virtual Status Remove(const std::filesystem::path& path) = 0;
  // The names of a folder's entries, sorted.
  virtual Result<std::vector<std::string>> List(const std::filesystem::path& folder) = 0;

  // Replaces the file so that, even across a crash or a failed write, it holds either its old content or
  // `bytes`, never a mix: writes "<path>.tmp", flushes it, renames it over the file and flushes the folder.
  // On failure the temporary file is removed and the old file is untouched.
  Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
};

// The machine's file system, through POSIX calls.
class RealFileSystem final : public FileSystem {
 public:
  Result<std::string> ReadFile(const std::filesystem::path& path) override;
  Status WriteFile(const std::filesystem::path& path, std::string_view bytes) override;
  Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool Exists(const std::filesystem::path& path) override;
  Status CreateDirectories(const std::filesystem::path& path) override;
  Status Remove(const std::filesystem::path& path) override;
  Result<std::vector<std::string>> List(const std::filesystem::path& folder) override;
};

enum class FileOperation { Read, Write, Rename, CreateDirectories, Remove, List };

// Passes every call to another file system, except the ones a test has told to fail. Faults are armed for the
// Nth coming call of one operation (counting from the moment they are armed) and fire once; or, for a disk that
// fails now and then, every write and rename may fail by chance.
class FaultyFileSystem final : public FileSystem {
 public:
  // `inner` must outlive this object.
  explicit FaultyFileSystem(FileSystem& inner) : _inner(inner) {}

  // The `nth` coming call of `operation` (1 is the next) fails without touching the disk.
  void Fail(FileOperation operation, int nth = 1);
  // The `nth` coming write stores only its first `bytes` bytes and then fails, as a full disk would.
  void ShortWrite(size_t bytes, int nth = 1);
  // From now on each write and each rename fails with the chance `share` (0 to 1), drawn in turn from `seed`, so
  // the same calls fail again in a run with the same seed; half of the failed writes store a part of their bytes
  // first, as a full disk would. A share of 0 ends it.
  void FailAtRandom(double share, uint64_t seed);
  // Forgets all armed faults and the chance.
  void Clear() {
    _faults.clear();
    _share = 0;
  }
  // Calls of `operation` so far, failed ones included.
  int Calls(FileOperation operation) const { return _calls[size_t(operation)]; }

  Result<std::string> ReadFile(const std::filesystem::path& path) override;
  Status WriteFile(const std::filesystem::path& path, std::string_view bytes) override;
  Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool Exists(const std::filesystem::path& path) override { return _inner.Exists(path); }
  Status CreateDirectories(const std::filesystem::path& path) override;
  Status Remove(const std::filesystem::path& path) override;
  Result<std::vector<std::string>> List(const std::filesystem::path& folder) override;

 private:
  struct Fault {
    FileOperation operation;
    int call;  // the value of Calls(operation) at which it fires
    bool shortWrite;
    size_t bytes;
  };
  // Counts the call; the armed fault for it, if any, is taken out and returned. A write or rename with no armed
  // fault may fail by chance.
  std::optional<Fault> Take(FileOperation operation);
  // The next of the chance's draws, in [0, 1).
  double Draw();
  static Error Injected(FileOperation operation, const std::filesystem::path& path);

  FileSystem& _inner;
  std::vector<Fault> _faults;
  int _calls[6] = {};
  double _share = 0;
  uint64_t _state = 0;
};

}  // namespace platform
