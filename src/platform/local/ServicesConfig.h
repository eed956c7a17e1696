#pragma once
// How the local stand-ins for outside services behave: the shipped assets/config/services.json, with an
// optional services.json of the data folder laid over it as a JSON merge patch (a member left out keeps the
// shipped value, null removes it, an object merges member by member, anything else replaces).
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/Result.h"

namespace platform::local {

class ServicesConfig {
 public:
  // Reads the shipped text and lays `patch` over it when given. Both must be JSON objects. A damaged text is an
  // error that names its file (`shippedName`, `patchName`) and the line and column of the fault.
  static Result<ServicesConfig> Load(std::string_view shipped, std::string_view shippedName,
                                     std::optional<std::string_view> patch = std::nullopt,
                                     std::string_view patchName = "services.json");

  // Reads `shipped` (assets/config/services.json) and, when it exists, `dataFolder`/services.json over it. An
  // error names the file by its path.
  static Result<ServicesConfig> LoadFiles(FileSystem& files, const std::filesystem::path& shipped,
                                          const std::filesystem::path& dataFolder);

  // One section ("backend", "ads", ...) as JSON text; "{}" when the section is missing.
  std::string Section(std::string_view name) const;
  // The whole merged configuration as JSON text.
  const std::string& Text() const { return _text; }
  // Which files it came from, "shipped" or "shipped + patch", for error messages about its values.
  const std::string& Source() const { return _source; }

 private:
  ServicesConfig(std::string text, std::string source) : _text(std::move(text)), _source(std::move(source)) {}
  std::string _text;
  std::string _source;
};

// The JSON merge patch of `patch` over `target`, both JSON texts; the result as JSON text. A damaged text is an
// error naming `targetName` or `patchName` with the line and column.
Result<std::string> MergePatch(std::string_view target, std::string_view targetName, std::string_view patch,
                               std::string_view patchName);

}  // namespace platform::local
