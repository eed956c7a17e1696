/*
 * Implements two stores with the same calls: one forwards each call unchanged to the platform's
 * preferences, the other keeps typed values in a map in memory.
 */
#include "core/PreferenceStore.h"

#include "platform/Preferences.h"

namespace core {

bool PlatformPreferenceStore::Has(std::string_view key) const { return _preferences.Has(key); }
int PlatformPreferenceStore::GetInt(std::string_view key, int fallback) const {
  return _preferences.GetInt(key, fallback);
}
float PlatformPreferenceStore::GetFloat(std::string_view key, float fallback) const {
  return _preferences.GetFloat(key, fallback);
}
std::string PlatformPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  return _preferences.GetString(key, fallback);
}
bool PlatformPreferenceStore::GetBool(std::string_view key, bool fallback) const {
  return _preferences.GetBool(key, fallback);
}
void PlatformPreferenceStore::SetInt(std::string_view key, int value) { _preferences.SetInt(key, value); }
void PlatformPreferenceStore::SetFloat(std::string_view key, float value) { _preferences.SetFloat(key, value); }
void PlatformPreferenceStore::SetString(std::string_view key, std::string_view value) {
  _preferences.SetString(key, value);
}
void PlatformPreferenceStore::SetBool(std::string_view key, bool value) { _preferences.SetBool(key, value); }
void PlatformPreferenceStore::Delete(std::string_view key) { _preferences.Delete(key); }

// A value held as an int is converted, so a stored 3 reads back as 3.0 rather than as the
// fallback; above 16777216 the conversion can round. A missing key gives the fallback, and other
// held types are left to Read.
float MemoryPreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto found = _values.find(key);
  if (found == _values.end()) return fallback;
  if (const int* whole = std::get_if<int>(&found->second)) return float(*whole);
  return Read<float>(key, fallback);
}

void MemoryPreferenceStore::Delete(std::string_view key) {
  // Deleting an unknown key changes nothing, and erasing through the found iterator avoids a
  // second lookup.
  if (auto found = _values.find(key); found != _values.end()) _values.erase(found);
}

}  // namespace core
