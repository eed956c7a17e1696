#pragma once
// The assets folder shipped beside the program: levels, configuration, strings, pictures, shaders, fonts and
// sounds. It is recognised by the empty marker file "ASSETS" at its top.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Result.h"

namespace platform {

// The running program's own path, from /proc/self/exe.
Result<std::filesystem::path> ExecutablePath();

// The first folder named "assets" holding the marker, looked for beside the program, then beside each of up to
// three of its parent folders, then at $VANTOREL_ASSETS. The message of a failure lists the places tried.
Result<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& executable, const Environment& environment);

class Assets {
 public:
  // `root` is the assets folder; `files` must outlive this object.
  Assets(std::filesystem::path root, FileSystem& files) : _root(std::move(root)), _files(files) {}

  const std::filesystem::path& Root() const { return _root; }
  // The full path of an asset given relative to the root ("config/services.json"). An asset that is missing, or
  // a name that is absolute or climbs out with "..", is an error naming the path.
  Result<std::filesystem::path> Locate(std::string_view name) const;
  // The bytes of an asset.
  Result<std::string> Read(std::string_view name) const;

 private:
  std::filesystem::path _root;
  FileSystem& _files;
};

}  // namespace platform
