#pragma once
// String tables with a selected locale. Each locale is one JSON file, "<directory>/<code>.json", holding
// table name -> entry key -> text; "<directory>/locales.json" lists the locales as [{"code", "name"}, ...] in
// the order they are offered. Texts may hold format arguments {0}, {1}, ... A lookup that the selected locale
// lacks falls back to English; one that English lacks too returns the key and is logged once per table and key.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Runtime.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

namespace engine {

struct Locale {
  std::string code;  // "en", "fr", ...
  std::string name;  // "English", "French", ...
};

// Fills args into the placeholders {0}, {1}, ... of text. "{{" and "}}" stand for single braces; a placeholder
// without an argument is left as it is.
std::string FormatText(std::string_view text, std::span<const std::string> args);

class Localization final : public System {
 public:
  static constexpr std::string_view kFallbackCode = "en";

  // Reads a whole file by its path in the assets folder ("strings/en.json"); none when it cannot be read. The
  // app passes the platform's asset reader.
  using ReadText = std::function<std::optional<std::string>(std::string_view path)>;

  // Loads the locale list and every locale's tables, one locale per frame, then selects English (or the first
  // locale). A locale whose file is missing or malformed is logged and left out. Completes once, with the
  // number of locales loaded; awaiting WhenInitialized works from before or after.
  Task<size_t> Initialize(ReadText read, std::string directory = "strings");
  // Adds or replaces one locale from JSON text (tables of entries); false and logged when it does not parse.
  bool AddLocale(Locale locale, std::string_view json);
  // Marks initialisation as done without files (tests, or an app that adds its locales by hand).
  void MarkInitialized();

  bool IsInitialized() const { return _initialized; }
  // Completes once Initialize (or MarkInitialized) has finished.
  Task<> WhenInitialized(CancellationToken token = {});

  std::span<const Locale> AvailableLocales() const { return _locales; }
  // The selected locale; empty before any locale was added.
  const Locale& Selected() const;
  // Selects a locale by code; false (and no change) when it is not available. Raises selectedChanged.
  bool Select(std::string_view code);
  Event<const Locale&> selectedChanged;

  // The text of entry key in table, formatted with args. An empty key gives an empty string.
  std::string Get(std::string_view table, std::string_view key, std::span<const std::string> args = {});
  template <class... A>
  std::string Format(std::string_view table, std::string_view key, const A&... args) {
    const std::string list[] = {ToText(args)..., std::string()};
    return Get(table, key, std::span<const std::string>(list, sizeof...(A)));
  }
  // True when the selected locale or English has the entry.
  bool Has(std::string_view table, std::string_view key) const;

 private:
  using Table = std::unordered_map<std::string, std::string>;
  struct Tables {
    std::unordered_map<std::string, Table> tables;
  };
  static std::string ToText(const std::string& s) { return s; }
  static std::string ToText(std::string_view s) { return std::string(s); }
  static std::string ToText(const char* s) { return s; }
  template <class N>
  static std::string ToText(const N& n) {
    return fmt::format("{}", n);
  }
  const std::string* Find(size_t locale, std::string_view table, std::string_view key) const;
  size_t IndexOf(std::string_view code) const;

  std::vector<Locale> _locales;
  std::vector<Tables> _tables;  // parallel to _locales
  size_t _selected = size_t(-1);
  std::unordered_set<std::string> _reportedMissing;
  Locale _none;
  bool _initialized = false;
};

}  // namespace engine
