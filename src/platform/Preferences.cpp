/*
 * Loads a JSON object into memory, answers typed reads from it and writes it back on request.
 * Reads go through Find and give the fallback for a missing key or a wrong type; the setters go
 * through Set, which marks the store unsaved. Save writes only while that mark is set and clears
 * it only after the write succeeded. The destructor does not save, so changes last only if Save is
 * called first.
 */
#include "platform/Preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

// The constructor fills this by position, so the order of the first three fields matters.
struct Preferences::Store {
  FileSystem& files;
  std::filesystem::path file;
  LogOutput& log;
  Json values = Json::object();
  bool unsaved = false;

  // The pointer aims into values, so use it before the next change to the store.
  const Json* Find(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
  }
  // A new key is appended, while a known one keeps its place. The store counts as changed even
  // when the new value equals the old.
  void Set(std::string_view key, Json value) {
    values[std::string(key)] = std::move(value);
    unsaved = true;
  }
};

namespace {

// A null, an array or a nested object under any key rejects the whole file; an empty object
// passes.
bool IsFlatObject(const Json& json) {
  if (!json.is_object()) return false;
  for (const auto& [key, value] : json.items())
    if (!value.is_string() && !value.is_number() && !value.is_boolean()) return false;
  return true;
}

}  // namespace

Preferences::Preferences(FileSystem& files, std::filesystem::path file, LogOutput& log)
    : _store(new Store{files, std::move(file), log}) {
  Store& store = *_store;
  if (!files.Exists(store.file)) return;
  const Result<std::string> text = files.ReadFile(store.file);
  if (!text) {
    log.Write("error", fmt::format("preferences: {}; starting with none", text.Message()));
    return;
  }
  // The false turns parse exceptions off: malformed text yields a discarded value, which is no
  // object and so fails the check below.
  Json parsed = Json::parse(text.Value(), nullptr, false);
  if (IsFlatObject(parsed)) {
    store.values = std::move(parsed);
    return;
  }
  std::filesystem::path damaged = store.file;
  // The += extends the file name without adding a separator, so prefs.json becomes
  // prefs.json.damaged.
  damaged += ".damaged";
  const Status moved = files.Rename(store.file, damaged);
  log.Write("warning", fmt::format("preferences: {} is damaged; {}, starting with none", store.file.string(),
                                   moved ? "set aside as " + damaged.string() : moved.Message()));
}

// Defined here because unique_ptr needs the complete Store type to delete it.
Preferences::~Preferences() = default;

bool Preferences::Has(std::string_view key) const { return _store->Find(key) != nullptr; }

int Preferences::GetInt(std::string_view key, int fallback) const {
  const Json* value = _store->Find(key);
  if (!value || !value->is_number_integer()) return fallback;
  // Parsed non-negative integers are held as unsigned and those from SetInt as signed, so each
  // kind has its own range check. With a 32-bit int, 3000000000 exceeds 2147483647 and gives the
  // fallback. A number written as 3.0 is no integer and never gets this far.
  if (value->is_number_unsigned()) {
    const auto number = value->get<uint64_t>();
    return number <= uint64_t(std::numeric_limits<int>::max()) ? int(number) : fallback;
  }
  const auto number = value->get<int64_t>();
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max() ? int(number)
                                                                                                : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  const Json* value = _store->Find(key);
  return value && value->is_number() ? float(value->get<double>()) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const Json* value = _store->Find(key);
  return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

bool Preferences::GetBool(std::string_view key, bool fallback) const {
  const Json* value = _store->Find(key);
  return value && value->is_boolean() ? value->get<bool>() : fallback;
}

void Preferences::SetInt(std::string_view key, int value) { _store->Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
  // Store the shortest decimal that reads back as this float, so the file says 0.1 rather than the double
  // nearest to the float 0.1.
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  double wide = value;
  std::from_chars(digits, end, wide);
  _store->Set(key, wide);
}

void Preferences::SetString(std::string_view key, std::string_view value) { _store->Set(key, std::string(value)); }

void Preferences::SetBool(std::string_view key, bool value) { _store->Set(key, value); }

void Preferences::Delete(std::string_view key) {
  const auto found = _store->values.find(key);
  if (found == _store->values.end()) return;
  _store->values.erase(found);
  _store->unsaved = true;
}

// Clearing an empty store leaves the unsaved mark as it was, so this alone causes no write.
void Preferences::DeleteAll() {
  if (_store->values.empty()) return;
  _store->values = Json::object();
  _store->unsaved = true;
}

std::vector<std::string> Preferences::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : _store->values.items()) keys.push_back(key);
  return keys;
}

bool Preferences::HasUnsavedChanges() const { return _store->unsaved; }

Status Preferences::Save() {
  if (!_store->unsaved) return {};
  // Text that is not valid UTF-8 is written with replacement characters rather than failing the save.
  const std::string text = _store->values.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (Status written = _store->files.WriteFileAtomic(_store->file, text); !written) return written;
  _store->unsaved = false;
  return {};
}

}  // namespace platform
