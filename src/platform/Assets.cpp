/*
 * Finds the folder of shipped assets and reads files from it by relative name. FindAssetsFolder
 * searches outwards from a program path, such as the one ExecutablePath returns, and accepts a
 * folder by its marker file. Read goes through Locate, so both refuse the same names. Failures
 * come back as Result errors.
 */
#include "platform/Assets.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool IsAssetsFolder(const std::filesystem::path& folder) {
  // With an error_code, a folder that cannot be examined counts as no match instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "ASSETS", error);
}

}  // namespace

Result<std::filesystem::path> ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return Error{fmt::format("cannot find the program's path: {}", std::strerror(errno))};
  return std::filesystem::path(std::string(buffer, size_t(length)));
}

Result<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& executable,
                                               const Environment& environment) {
  std::vector<std::filesystem::path> tried;
  std::filesystem::path folder = executable.parent_path();
  // Beside the program or a few folders up in a build tree, or in an installed tree's share folder, wherever
  // that tree was moved.
  for (int parents = 0; parents <= 3 && !folder.empty(); ++parents) {
    // For /opt/game/bin/app this tries /opt/game/bin/assets, /opt/game/bin/share/vantorel/assets,
    // then /opt/game/assets and so on.
    for (const std::filesystem::path& place : {folder / "assets", folder / "share" / "vantorel" / "assets"}) {
      tried.push_back(place);
      if (IsAssetsFolder(place)) return place;
    }
    // The root is its own parent; without this stop it would be tried again.
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  // Consulted last, so the variable cannot replace a folder found near the program.
  if (const auto chosen = environment.Get("VANTOREL_ASSETS")) {
    tried.emplace_back(*chosen);
    if (IsAssetsFolder(tried.back())) return tried.back();
  }
  std::string places;
  for (const auto& path : tried) places += (places.empty() ? "" : ", ") + path.string();
  return Error{fmt::format("cannot find the assets folder (a folder holding the file ASSETS); tried {}{}", places,
                           environment.Get("VANTOREL_ASSETS") ? "" : "; set VANTOREL_ASSETS to choose one")};
}

Result<std::filesystem::path> Assets::Locate(std::string_view name) const {
  const std::filesystem::path relative(name);
  bool climbs = false;
  // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it stays
  // inside.
  for (const auto& part : relative)
    if (part == "..") climbs = true;
  if (name.empty() || relative.is_absolute() || climbs)
    return Error{fmt::format("'{}' is not a name inside the assets folder {}", name, _root.string())};
  std::filesystem::path path = _root / relative;
  if (!_files.Exists(path)) return Error{fmt::format("missing asset {}", path.string())};
  return path;
}

Result<std::string> Assets::Read(std::string_view name) const {
  const Result<std::filesystem::path> path = Locate(name);
  if (!path) return Error{path.Message()};
  return _files.ReadFile(path.Value());
}

}  // namespace platform
