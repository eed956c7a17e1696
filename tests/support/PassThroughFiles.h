#pragma once
// The machine's file system for a test that changes or watches only the files it reads: every call goes to the
// real one, and a subclass overrides ReadFile.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace testing_support {

class PassThroughFiles : public platform::FileSystem {
 public:
  platform::Result<std::string> ReadFile(const std::filesystem::path& path) override { return _inner.ReadFile(path); }
  platform::Status WriteFile(const std::filesystem::path& path, std::string_view bytes) override {
    return _inner.WriteFile(path, bytes);
  }
  platform::Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return _inner.Rename(from, to);
  }
  bool Exists(const std::filesystem::path& path) override { return _inner.Exists(path); }
  platform::Status CreateDirectories(const std::filesystem::path& path) override {
    return _inner.CreateDirectories(path);
  }
  platform::Status Remove(const std::filesystem::path& path) override { return _inner.Remove(path); }
  platform::Result<std::vector<std::string>> List(const std::filesystem::path& folder) override {
    return _inner.List(folder);
  }

 private:
  platform::RealFileSystem _inner;
};

}  // namespace testing_support
