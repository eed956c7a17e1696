/*
 * Turns two comma-separated texts into floor lookups. Parse fills one shared WaterfallState with
 * rows, formats and marker rows, and BuildWfDictFromTable then derives the sorted per-type views
 * from them, so the views are only as fresh as the last rebuild. GetFloor reads the rows,
 * GetWaterFall compares a revenue with a marker row, and both fall back to 0 or Default until
 * InitFloor or Parse has set a table. AdUnitEcpmDictionary keeps its own list and shares only the
 * text helpers with the rest.
 */
#include "monetisation/ads/bidfloor/Waterfall.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "core/CoreState.h"
#include "core/sdk/ServiceLocator.h"
#include "data/remote/RemoteConfig.h"

namespace monetisation {

namespace bidfloor_text {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: digits with at most one point, at least one digit, then an optional exponent.
bool IsPlainNumber(std::string_view text) {
  size_t i = 0;
  size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Stops "." and "e5", which hold no digit before the exponent.
  if (digits == 0) return false;
  if (i == text.size()) return true;
  if (Lower(text[i]) != 'e') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // An exponent needs at least one digit, so "2e" and "2e+" are refused.
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

// Takes the digits without their sign, since std::from_chars accepts no leading plus. The
// IsPlainNumber check comes first because from_chars would also read "inf", "nan" and a second
// minus sign.
template <class T>
std::optional<T> ParseSigned(std::string_view text, bool negative) {
  if (!IsPlainNumber(text)) return std::nullopt;
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value too large for T, such as "1e39" for a float, is refused here rather than clamped.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}
}  // namespace

// The result is a view into the caller's text, so that text must outlive it. Text of white space
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Keeps empty pieces, so "a,,b" gives "a", "" and "b" and table columns stay in place. Empty text
// gives one empty piece, never an empty list. The pieces are views into the text and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Folds only the letters A to Z; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}
// The length test has to come first, because the subtraction would wrap around for a suffix longer
// than the text.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// Strips one sign and leaves the rest to ParseSigned, so "+-1" fails on its second sign and "- 5"
// on the space after the sign.
std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return ParseSigned<float>(text, negative);
}

// Peels the text from outside in: currency sign, parentheses, plus or minus, then thousands
// separators. "(1,234.5)" sets negative, loses its parentheses and comma, and reads as -1234.5.
std::optional<double> ParseAnyDouble(std::string_view text) {
  static constexpr std::string_view currency = "\xC2\xA4";  // the invariant culture's currency sign
  text = Trim(text);
  // Removes at most one currency sign from each end. It runs again after the parentheses and after
  // the plus or minus, since the sign may stand inside either.
  auto dropCurrency = [&] {
    if (text.starts_with(currency)) text = Trim(text.substr(currency.size()));
    if (text.ends_with(currency)) text = Trim(text.substr(0, text.size() - currency.size()));
  };
  dropCurrency();
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = Trim(text.substr(1, text.size() - 2));
    dropCurrency();
  }
  int signs = 0;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = negative != (text.front() == '-');
    text = Trim(text.substr(1));
    ++signs;
  }
  if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
    negative = negative != (text.back() == '-');
    text = Trim(text.substr(0, text.size() - 1));
    ++signs;
  }
  // A sign may lead or trail but not both, so "-5-" is refused.
  if (signs > 1) return std::nullopt;
  dropCurrency();
  // Thousands separators may stand between digits of the whole part only.
  std::string plain;
  // Marks where the whole part ends. "1,234.5" passes because its comma stands before the point,
  // "1.2,3" fails, and so does "1,,2", whose second comma does not follow a digit.
  size_t point = text.find_first_of(".eE");
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',') {
      if (i == 0 || (point != std::string_view::npos && i > point) || !IsDigit(text[i - 1])) return std::nullopt;
      continue;
    }
    plain += text[i];
  }
  return ParseSigned<double>(plain, negative);
}

}  // namespace bidfloor_text

namespace {

using bidfloor_text::ParseFloat;
using bidfloor_text::Trim;

// The rows, formats and order lists cover the same ids, and order names each id once. tableSet
// tells that a text was parsed, not that it held a usable line.
struct WaterfallState {
  bool tableSet = false;
  // The table in the order of each id's first line.
  std::vector<std::string> order;
  std::unordered_map<std::string, WaterfallRow> rows;
  std::unordered_map<std::string, core::AdFormat> formats;
  // Copies of the marker rows: a later plain line for the same id replaces its entry in rows but
  // leaves the marker as it was.
  std::optional<WaterfallRow> interMarker, rewardMarker;
  std::string interMarkerId, rewardMarkerId;
  WaterfallView interView, rewardView;
};

WaterfallState& State() { return core::Of<WaterfallState>(); }

// Answers nothing for a type the row lacks, which keeps a missing floor apart from a floor of 0.
std::optional<float> Find(const WaterfallRow& row, EWaterfallType type) {
  for (const auto& [rowType, floor] : row)
    if (rowType == type) return floor;
  return std::nullopt;
}

// The comparison must stay strict: with >= equal floors would be swapped and lose their table
// order.
void SortWaterfallDictionaries(WaterfallView& view) {
  for (auto& [type, units] : view)
    bidfloor_text::StableSort(units, [](const auto& a, const auto& b) { return a.second > b.second; });
}

// Both views first get an entry for every column, even when there is no table. The search below
// therefore finds its column for every floor, as Parse takes row types from the same
// WaterfallColumns.
void BuildWfDictFromTable() {
  WaterfallState& state = State();
  for (WaterfallView* view : {&state.interView, &state.rewardView}) {
    view->clear();
    for (EWaterfallType type : WaterfallColumns) view->emplace_back(type, WaterfallUnitFloors{});
  }
  if (!state.tableSet || state.order.empty()) return;
  for (const std::string& id : state.order) {
    const WaterfallRow& row = state.rows.at(id);
    auto format = state.formats.find(id);
    // An id whose line held no readable floor is still known to the table but appears in no view.
    if (row.empty() || format == state.formats.end()) continue;
    WaterfallView& view = format->second == core::AdFormat::Interstitial ? state.interView : state.rewardView;
    for (const auto& [type, floor] : row) {
      auto column = std::find_if(view.begin(), view.end(), [&](const auto& entry) { return entry.first == type; });
      column->second.emplace_back(id, floor);
    }
  }
  SortWaterfallDictionaries(state.interView);
  SortWaterfallDictionaries(state.rewardView);
}

// "0.###": at most three decimals, without trailing zeros.
std::string FormatFloor(float floor) {
  // 0.1 becomes "0.100" and then "0.1"; 100 becomes "100.000", then "100." and "100". The point
  // stops the loop before it reaches zeros of the whole part. A tiny negative floor would leave
  // "-0", which is turned into "0".
  std::string text = fmt::format("{:.3f}", double(floor));
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string PadRight(std::string_view text, size_t width) {
  std::string padded(text);
  // Text already wider than the column is kept whole, not cut.
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

}  // namespace

std::string_view WaterfallTypeName(EWaterfallType type) {
  switch (type) {
    case EWaterfallType::None:
      return "None";
    case EWaterfallType::Default:
      return "Default";
    case EWaterfallType::Default1:
      return "Default1";
    case EWaterfallType::Wf1:
      return "Wf1";
    case EWaterfallType::Wf2:
      return "Wf2";
    case EWaterfallType::Wf3:
      return "Wf3";
    case EWaterfallType::Wf4:
      return "Wf4";
    case EWaterfallType::Wf5:
      return "Wf5";
    case EWaterfallType::Wf6:
      return "Wf6";
  }
  // Reached only by a number outside the enumerators, which a cast can produce.
  return "None";
}

void WaterfallManager::InitFloor() {
  // Keeps a parsed table for the rest of the run. As an empty text leaves tableSet false, a later
  // call asks for the remote text again.
  if (State().tableSet) return;
  std::string text = data::RemoteConfigUtility::GetRemoteConfigData(RemoteConfigHelper::AD_UNIT_FLOOR_TABLE_KEY, "");
  if (text.empty()) return;
  Parse(text);
}

// The line "INTER_M, abc, 5, 4, 20, 10" stores Default 5, Default1 4, Wf1 20 and Wf2 10 for "abc"
// and makes that row the interstitial marker as well.
void WaterfallManager::Parse(std::string_view csvData) {
  WaterfallState& state = State();
  // Set before any line is read, so even a text without a usable line counts as a table and
  // InitFloor will not replace it.
  state.tableSet = true;
  state.order.clear();
  state.rows.clear();
  state.formats.clear();
  state.interMarker.reset();
  state.rewardMarker.reset();
  state.interMarkerId.clear();
  state.rewardMarkerId.clear();
  for (std::string_view line : bidfloor_text::Split(csvData, '\n')) {
    if (line.empty()) continue;
    std::vector<std::string_view> cells = bidfloor_text::Split(line, ',');
    // A line needs a tag, an id and at least one floor cell. A lone carriage return from Windows
    // line ends is dropped here too; one after the last floor is trimmed by ParseFloat.
    if (cells.size() < 3) continue;
    std::string_view tag = Trim(cells[0]);
    core::AdFormat format;
    if (bidfloor_text::StartsWithIgnoringCase(tag, "INTER")) {
      format = core::AdFormat::Interstitial;
    } else if (bidfloor_text::StartsWithIgnoringCase(tag, "REWARD")) {
      format = core::AdFormat::RewardedVideo;
    } else {
      continue;
    }
    std::string id(Trim(cells[1]));
    if (id.empty()) continue;
    WaterfallRow row;
    // An unreadable or blank cell is left out without shifting the others: "INTER,abc,,2" gives
    // only Default1 = 2. Cells beyond the last column are ignored.
    for (size_t column = 0; column < WaterfallColumns.size() && column + 2 < cells.size(); ++column)
      if (auto floor = ParseFloat(cells[column + 2])) row.emplace_back(WaterfallColumns[column], *floor);
    // Has to run before the row is stored, or each id would look known and order would stay empty.
    // A repeated id keeps its first position but takes the format and floors of its later line.
    if (!state.rows.contains(id)) state.order.push_back(id);
    state.formats[id] = format;
    // Copies the row, so it must come before the move below. With several marker lines for a
    // format, the last one wins.
    if (bidfloor_text::EndsWithIgnoringCase(tag, "_M")) {
      (format == core::AdFormat::Interstitial ? state.interMarker : state.rewardMarker) = row;
      (format == core::AdFormat::Interstitial ? state.interMarkerId : state.rewardMarkerId) = id;
    }
    state.rows[id] = std::move(row);
  }
  BuildWfDictFromTable();
}

// A known unit without a floor for the type answers 0; it does not fall back to its Default floor.
double WaterfallManager::GetFloor(std::string_view adUnitId, EWaterfallType waterfallType) {
  const WaterfallState& state = State();
  if (!state.tableSet) return 0;
  auto row = state.rows.find(std::string(adUnitId));
  if (row == state.rows.end()) return 0;
  if (waterfallType == EWaterfallType::None) waterfallType = EWaterfallType::Default;
  return double(Find(row->second, waterfallType).value_or(0.0f));
}

// The format is checked first because the marker choice below treats whatever is not interstitial
// as rewarded.
EWaterfallType WaterfallManager::GetWaterFall(core::AdFormat format, float rev) {
  if (format != core::AdFormat::Interstitial && format != core::AdFormat::RewardedVideo)
    throw std::out_of_range("format");
  const auto& marker = format == core::AdFormat::Interstitial ? State().interMarker : State().rewardMarker;
  if (!marker) return EWaterfallType::Default;
  return GetNearestWf(*marker, rev);
}

// With Wf1 20 and Wf2 10, a revenue of 16 lies 4 and 6 away and picks Wf1; 15 lies 5 from both and
// picks Wf2, the later column.
EWaterfallType WaterfallManager::GetNearestWf(const WaterfallRow& wfDict, float rev) {
  if (wfDict.empty()) return EWaterfallType::Default;
  WaterfallRow candidates;
  for (const auto& entry : wfDict)
    if (entry.first != EWaterfallType::Default && entry.first != EWaterfallType::Default1) candidates.push_back(entry);
  // The row holds nothing but Default or Default1, so these compete after all and the list is
  // never empty below.
  if (candidates.empty()) candidates = wfDict;
  EWaterfallType best = candidates.front().first;
  float bestDistance = std::fabs(candidates.front().second - rev);
  for (size_t i = 1; i < candidates.size(); ++i) {
    float distance = std::fabs(candidates[i].second - rev);
    if (distance <= bestDistance) {
      best = candidates[i].first;
      bestDistance = distance;
    }
  }
  return best;
}

void WaterfallManager::ForceRefreshSorting() {
  if (State().tableSet && !State().order.empty()) BuildWfDictFromTable();
}

// Views without units, or with one unit per type, count as sorted.
bool WaterfallManager::IsSortingWorking() {
  for (const WaterfallView* view : {&State().interView, &State().rewardView})
    for (const auto& [type, units] : *view)
      for (size_t i = 1; i < units.size(); ++i)
        if (units[i - 1].second < units[i].second) return false;
  return true;
}

// Returns the live view, which the next Parse or ForceRefreshSorting clears and refills, so
// entries must not be held across those calls. A format other than interstitial gets the rewarded
// view.
const WaterfallView& WaterfallManager::View(core::AdFormat format) {
  return format == core::AdFormat::Interstitial ? State().interView : State().rewardView;
}

bool WaterfallManager::HasTable() { return State().tableSet; }

std::string WaterfallManager::GetDebugInfo() {
  const WaterfallState& state = State();
  std::string text;
  auto line = [&](std::string_view part) {
    text += part;
    text += '\n';
  };
  // Refers to the state instead of copying it, so a section is valid only while the table is left
  // unchanged.
  struct Section {
    std::string_view title;
    const std::string& markerId;
    const WaterfallRow* marker;  // none without a marker row
    const WaterfallView& view;
  };
  for (const Section& section :
       {Section{"<size=30><b><color=#32CD32>[Interstitial]</color></b></size>", state.interMarkerId,
                state.interMarker ? &*state.interMarker : nullptr, state.interView},
        Section{"<size=30><b><color=#FF69B4>[Rewarded]</color></b></size>", state.rewardMarkerId,
                state.rewardMarker ? &*state.rewardMarker : nullptr, state.rewardView}}) {
    line("");
    line(section.title);
    line("<color=#FFD700>Identifier:</color> " +
         (section.marker ? section.markerId : std::string("<color=#FF6B6B>(none)</color>")));
    // A built view has an entry for each column even without units, so "(empty)" appears only
    // before a table was parsed.
    if (!section.view.empty()) {
      line("<b><color=#87CEEB>WaterfallType        Floor (by AdUnitId)</color></b>");
      for (const auto& [type, units] : section.view) {
        if (units.empty()) continue;
        line(fmt::format("<color=#FFA500>- {}</color>", WaterfallTypeName(type)));
        for (const auto& [id, floor] : units)
          line(fmt::format("  <color=#E6E6FA>{}</color> <color=#98FB98>{}</color>", PadRight(id, 28),
                           FormatFloor(floor)));
      }
    } else {
      line("<color=#FF6B6B><i>(empty)</i></color>");
    }
    line("");
    line("<b><color=#DDA0DD>Identifier Floors:</color></b>");
    if (const WaterfallRow* marker = section.marker; marker && !marker->empty()) {
      line("<b><color=#87CEEB>WaterfallType        Floor</color></b>");
      line("<color=#808080>-------------------- -----</color>");
      for (EWaterfallType type : WaterfallColumns)
        if (auto floor = Find(*marker, type))
          line(fmt::format("<color=#E6E6FA>{}</color> <color=#98FB98>{}</color>", PadRight(WaterfallTypeName(type), 20),
                           FormatFloor(*floor)));
    } else {
      line("<color=#FF6B6B><i>(none)</i></color>");
    }
  }
  // Drops the line break that the last section leaves at the end.
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  return text;
}

// The fallback "-1" matches neither case, so a value that is not set answers None.
EWaterfallType RemoteConfigHelper::GetDefaultWaterFallType() {
  std::string text = data::RemoteConfigUtility::GetRemoteConfigData(DEFAULT_WATERFALL_TYPE_KEY, "-1");
  if (text == "0") return EWaterfallType::Default;
  if (text == "1") return EWaterfallType::Default1;
  return EWaterfallType::None;
}

// Without a remote-configuration service the dictionary stays empty and GetEcpm answers 0 for
// every id.
AdUnitEcpmDictionary::AdUnitEcpmDictionary() {
  auto* remote = core::GlobalService<data::IRemoteConfig>::Global();
  if (remote) Read(remote->GetRemoteConfigData("ad_unit_bidfloor_dictionary", ""));
}

AdUnitEcpmDictionary::AdUnitEcpmDictionary(std::string_view text) { Read(text); }

void AdUnitEcpmDictionary::Read(std::string_view text) {
  for (std::string_view line : bidfloor_text::Split(text, '\n')) {
    line = Trim(line);
    if (line.empty()) continue;
    std::vector<std::string_view> cells = bidfloor_text::Split(line, ',');
    if (cells.size() != 2) continue;
    std::string id(Trim(cells[0]));
    if (id.empty()) continue;
    auto value = bidfloor_text::ParseAnyDouble(cells[1]);
    if (!value) continue;
    // Looks for the id first so that it keeps a single entry; GetEcpm returns the first match and
    // would otherwise miss a later line's value.
    auto existing = std::find_if(_adUnitFloorDictionary.begin(), _adUnitFloorDictionary.end(),
                                 [&](const auto& entry) { return entry.first == id; });
    if (existing != _adUnitFloorDictionary.end()) {
      existing->second = *value;
    } else {
      _adUnitFloorDictionary.emplace_back(std::move(id), *value);
    }
  }
}

double AdUnitEcpmDictionary::GetEcpm(std::string_view adUnitId) const {
  for (const auto& [id, value] : _adUnitFloorDictionary)
    if (id == adUnitId) return value;
  return 0;
}

}  // namespace monetisation
