/*
 * Builds one configuration text from a shipped JSON object and an optional patch laid over it,
 * then hands out single sections as JSON text. Both inputs must parse as objects, and an error
 * names the input it came from. The merged result is kept as text, which Section parses again on
 * each call.
 */
#include "platform/local/ServicesConfig.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace platform::local {
namespace {

using Json = nlohmann::json;

// Line and column (both from 1) of the byte at `offset`.
std::string Place(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

Result<Json> ParseObject(std::string_view text, std::string_view name) {
  try {
    Json value = Json::parse(text);
    if (!value.is_object()) return Error{fmt::format("{}: the top level must be a JSON object", name)};
    return value;
  } catch (const Json::parse_error& error) {
    // The parser reports the byte it stopped at, counted from 1.
    size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    std::string what = error.what();
    // Cuts the library's own prefix off the message; without the searched words the whole message
    // is kept.
    size_t detail = what.find("syntax error");
    return Error{fmt::format("{}: damaged JSON at {}: {}", name, Place(text, offset),
                             detail == std::string::npos ? what : what.substr(detail))};
  }
}

// Merges objects member by member and replaces everything else, arrays included.
// {"a":1,"b":{"c":2}} patched with {"a":null,"b":{"d":3}} becomes {"b":{"c":2,"d":3}}.
void Apply(Json& target, const Json& patch) {
  if (!patch.is_object()) {
    target = patch;
    return;
  }
  if (!target.is_object()) target = Json::object();
  for (const auto& [key, value] : patch.items()) {
    if (value.is_null()) {
      target.erase(key);
    } else {
      // A key new to the target starts as null here and is then filled, so nulls nested in a new
      // object are dropped too.
      Apply(target[key], value);
    }
  }
}

}  // namespace

Result<std::string> MergePatch(std::string_view target, std::string_view targetName, std::string_view patch,
                               std::string_view patchName) {
  auto base = ParseObject(target, targetName);
  if (!base) return Error{base.Message()};
  auto over = ParseObject(patch, patchName);
  if (!over) return Error{over.Message()};
  Apply(base.Value(), over.Value());
  return base.Value().dump();
}

Result<ServicesConfig> ServicesConfig::Load(std::string_view shipped, std::string_view shippedName,
                                            std::optional<std::string_view> patch, std::string_view patchName) {
  if (!patch) {
    auto base = ParseObject(shipped, shippedName);
    if (!base) return Error{base.Message()};
    return ServicesConfig(base.Value().dump(), std::string(shippedName));
  }
  auto merged = MergePatch(shipped, shippedName, *patch, patchName);
  if (!merged) return Error{merged.Message()};
  return ServicesConfig(std::move(merged.Value()), fmt::format("{} + {}", shippedName, patchName));
}

Result<ServicesConfig> ServicesConfig::LoadFiles(FileSystem& files, const std::filesystem::path& shipped,
                                                 const std::filesystem::path& dataFolder) {
  auto base = files.ReadFile(shipped);
  if (!base) return Error{base.Message()};
  std::filesystem::path patchPath = dataFolder / "services.json";
  // A missing patch is normal and leaves the shipped file alone; one that exists but cannot be
  // read is an error.
  if (!files.Exists(patchPath)) return Load(base.Value(), shipped.string());
  auto patch = files.ReadFile(patchPath);
  if (!patch) return Error{patch.Message()};
  return Load(base.Value(), shipped.string(), patch.Value(), patchPath.string());
}

std::string ServicesConfig::Section(std::string_view name) const {
  Json all = Json::parse(_text);
  auto found = all.find(std::string(name));
  // An absent section reads as an empty object, from which StoreOptionsOf, for one, returns its
  // defaults.
  if (found == all.end()) return "{}";
  return found->dump();
}

}  // namespace platform::local
