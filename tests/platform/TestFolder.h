/*
 * Ties a uniquely named temporary folder to the lifetime of an object, so tests running side by
 * side do not share files.
 */
#pragma once
// A fresh, empty folder for one test, removed with everything in it afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform::test {

class TestFolder {
 public:
  TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorel-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so afterwards `pattern` holds the real name.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    _path = pattern;
  }
  ~TestFolder() {
    // With an error code, remove_all reports file system errors without throwing; an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  // A copy would delete the folder while the original still uses it.
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

 private:
  std::filesystem::path _path;
};

}  // namespace platform::test
