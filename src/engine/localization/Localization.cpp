/*
 * Loads locales into two parallel vectors and answers text lookups from them. Initialize reads the
 * list and hands each file to AddLocale; Get then asks Find for the selected locale, next for the
 * fallback, and passes the hit to FormatText. The selection is an index, which stays valid because
 * locales are only appended or replaced in place. size_t(-1) stands for no locale, both as a
 * selection and as a search result.
 */
#include "engine/localization/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"

namespace engine {

// Works in one pass and does not scan inserted arguments again, so braces inside an argument stay
// plain text. "{0}/{1}" with "3" and "10" gives "3/10".
std::string FormatText(std::string_view text, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes no
    // argument.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = text.find('}', i + 1);
      std::string_view digits =
          close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
      // At most three digits are accepted, which keeps the index within 999 and std::stoul from
      // throwing. Text such as "{name}", or a brace that is never closed, is copied as it stands.
      bool numeric = !digits.empty() && digits.size() < 4 &&
                     std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; });
      if (numeric) {
        size_t index = std::stoul(std::string(digits));
        if (index < args.size()) {
          out += args[index];
          // The loop's own increment then steps past the closing brace.
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

Task<size_t> Localization::Initialize(ReadText read, std::string directory) {
  std::optional<std::string> index = read(directory + "/locales.json");
  std::vector<Locale> listed;
  if (!index) {
    LogError("localization: cannot read {}/locales.json", directory);
  } else {
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the array
    // test below like any other wrong type.
    auto json = nlohmann::json::parse(*index, nullptr, false);
    if (!json.is_array()) LogError("localization: {}/locales.json is not a list of locales", directory);
    if (json.is_array())
      for (auto& entry : json)
        if (entry.is_object() && entry.value("code", "") != "")
          listed.push_back({entry.value("code", ""), entry.value("name", entry.value("code", ""))});
  }
  size_t loaded = 0;
  for (Locale& locale : listed) {
    std::string path = fmt::format("{}/{}.json", directory, locale.code);
    if (std::optional<std::string> text = read(path)) {
      if (AddLocale(std::move(locale), *text)) ++loaded;
    } else {
      LogError("localization: cannot read {}", path);
    }
    // Waits after each listed locale, loaded or not, so that parsing is spread over frames.
    co_await NextFrame(FramePhase::Update);
  }
  // Reached even when no locale could be loaded, so those awaiting WhenInitialized are still
  // released.
  MarkInitialized();
  co_return loaded;
}

bool Localization::AddLocale(Locale locale, std::string_view json) {
  auto root = nlohmann::json::parse(json, nullptr, false);
  if (!root.is_object()) {
    LogError("localization: the tables of locale '{}' are not a JSON object", locale.code);
    return false;
  }
  // Filled aside and stored only when complete. Replacing a locale therefore drops old entries
  // that the new JSON lacks.
  Tables tables;
  for (auto& [tableName, entries] : root.items()) {
    if (!entries.is_object()) {
      LogWarning("localization: table '{}' of locale '{}' is not an object", tableName, locale.code);
      continue;
    }
    Table& table = tables.tables[tableName];
    for (auto& [key, text] : entries.items())
      if (text.is_string()) table[key] = text.get<std::string>();
  }
  size_t at = IndexOf(locale.code);
  if (at == size_t(-1)) {
    _locales.push_back(std::move(locale));
    _tables.push_back(std::move(tables));
    // The first locale added is selected at once and English takes over when it arrives: with fr,
    // en, de the selection goes fr, then en, and de leaves it. Both vectors are filled first,
    // because Select raises an event whose listeners look up texts.
    if (_selected == size_t(-1) || _locales.back().code == kFallbackCode) Select(_locales.back().code);
  } else {
    _locales[at] = std::move(locale);
    _tables[at] = std::move(tables);
  }
  return true;
}

void Localization::MarkInitialized() { _initialized = true; }

Task<> Localization::WhenInitialized(CancellationToken token) {
  if (!_initialized) co_await WaitUntil([this] { return _initialized; }, std::move(token));
}

const Locale& Localization::Selected() const { return _selected < _locales.size() ? _locales[_selected] : _none; }

bool Localization::Select(std::string_view code) {
  size_t at = IndexOf(code);
  if (at == size_t(-1)) return false;
  if (at == _selected) return true;
  // Set before the event is raised, so that a listener calling Get already reads the new locale.
  _selected = at;
  selectedChanged.Raise(_locales[at]);
  return true;
}

size_t Localization::IndexOf(std::string_view code) const {
  for (size_t i = 0; i < _locales.size(); ++i)
    if (_locales[i].code == code) return i;
  return size_t(-1);
}

// Any index may be passed, size_t(-1) included, since the range check turns it into null. The
// pointer refers into the stored table and must not be kept across a replacement of that locale.
const std::string* Localization::Find(size_t locale, std::string_view table, std::string_view key) const {
  if (locale >= _tables.size()) return nullptr;
  auto& tables = _tables[locale].tables;
  auto t = tables.find(std::string(table));
  if (t == tables.end()) return nullptr;
  auto e = t->second.find(std::string(key));
  return e == t->second.end() ? nullptr : &e->second;
}

bool Localization::Has(std::string_view table, std::string_view key) const {
  return Find(_selected, table, key) || Find(IndexOf(kFallbackCode), table, key);
}

std::string Localization::Get(std::string_view table, std::string_view key, std::span<const std::string> args) {
  if (key.empty()) return {};
  const std::string* text = Find(_selected, table, key);
  if (!text) text = Find(IndexOf(kFallbackCode), table, key);
  if (!text) {
    // The insert succeeds only the first time a table and key pair is missing, which limits the
    // warning to one.
    if (_reportedMissing.insert(fmt::format("{}/{}", table, key)).second)
      LogWarning("localization: no text for '{}' in table '{}'", key, table);
    return std::string(key);
  }
  return FormatText(*text, args);
}

}  // namespace engine
