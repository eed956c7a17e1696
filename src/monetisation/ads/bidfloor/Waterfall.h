#pragma once
// Waterfall floors of the bid-floor ad mode. One remote text table, "ad_unit_floor_table", lists every bid-floor
// ad unit's floor (revenue per thousand impressions) under each prepared waterfall type; a marker row per format
// holds the revenue figure that stands for each type. WaterfallManager parses the table once per run and answers
// floors and the nearest waterfall type; AdUnitEcpmDictionary is a second, plainer table of one eCPM per unit.
//
// Table lines: TAG, AD_UNIT_ID, then floors for Default, Default1, Wf1 .. Wf6. A tag starting with "INTER" or
// "REWARD" (any case) makes an interstitial or rewarded row; one that also ends in "_M" marks the format's
// marker row. Lines that break the format are skipped silently. Main thread only; the state lives in the
// runtime (core::Of).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sdk/AdEvents.h"

namespace monetisation {

enum class EWaterfallType : int32_t {
  None = 0,
  Default = 1,
  Default1 = 2,
  Wf1 = 10,
  Wf2 = 11,
  Wf3 = 12,
  Wf4 = 13,
  Wf5 = 14,
  Wf6 = 15,
};

// The table's column order, also the order of the per-type views and of the report.
inline constexpr std::array<EWaterfallType, 8> WaterfallColumns = {
    EWaterfallType::Default, EWaterfallType::Default1, EWaterfallType::Wf1, EWaterfallType::Wf2,
    EWaterfallType::Wf3,     EWaterfallType::Wf4,      EWaterfallType::Wf5, EWaterfallType::Wf6};

// "None", "Default", "Default1", "Wf1" .. "Wf6".
std::string_view WaterfallTypeName(EWaterfallType type);

// One unit's floors: the types its line held, in column order.
using WaterfallRow = std::vector<std::pair<EWaterfallType, float>>;
// One type's units and floors, highest floor first (equal floors in table order).
using WaterfallUnitFloors = std::vector<std::pair<std::string, float>>;
// Per format: every type in column order with its units.
using WaterfallView = std::vector<std::pair<EWaterfallType, WaterfallUnitFloors>>;

class WaterfallManager {
 public:
  // Reads and parses "ad_unit_floor_table" unless a table is already set; an empty text leaves it unset.
  static void InitFloor();
  // Replaces the table with the parsed text and rebuilds the views.
  static void Parse(std::string_view csvData);
  // The unit's floor for the type (None reads Default); 0 for a unit or type the table lacks.
  static double GetFloor(std::string_view adUnitId, EWaterfallType waterfallType);
  // The type whose marker value lies nearest to `rev` (revenue per thousand). Default without a marker row.
  // Throws std::out_of_range for a format other than interstitial or rewarded.
  static EWaterfallType GetWaterFall(core::AdFormat format, float rev);
  // The nearest type of one marker row: Default and Default1 are candidates only when the row has nothing
  // else; on equal distances the later column wins. An empty row answers Default.
  static EWaterfallType GetNearestWf(const WaterfallRow& wfDict, float rev);
  // Rebuilds the per-type views from the parsed table, without reading the remote text again.
  static void ForceRefreshSorting();
  // Whether every per-type view lists its floors from highest to lowest.
  static bool IsSortingWorking();
  // The rich-text report of the views and marker rows, for the SDK debugger.
  static std::string GetDebugInfo();

  // The per-type view of a format (empty before a table was parsed).
  static const WaterfallView& View(core::AdFormat format);
  // Whether a table is set (parsed this run).
  static bool HasTable();
};

class RemoteConfigHelper {
 public:
  static constexpr std::string_view MAX_SEGMENT_PERMISSION_KEY = "max_segment_permission";
  static constexpr std::string_view AD_UNIT_FLOOR_TABLE_KEY = "ad_unit_floor_table";
  static constexpr std::string_view DEFAULT_WATERFALL_TYPE_KEY = "default_waterfall_type";

  // "0" answers Default, "1" Default1, anything else (compared exactly) None.
  static EWaterfallType GetDefaultWaterFallType();
};

// One value per ad unit, offered to other SDK parts as a service.
class IAdEcpmProvider {
 public:
  virtual ~IAdEcpmProvider() = default;
  // The unit's value, 0 when it has none.
  virtual double GetEcpm(std::string_view adUnitId) const = 0;
};

// Lines "AD_UNIT_ID,VALUE" of the remote "ad_unit_bidfloor_dictionary", read once when constructed. A line
// without exactly two cells, with an empty id or an unreadable value is skipped; a later line of an id wins.
class AdUnitEcpmDictionary final : public IAdEcpmProvider {
 public:
  AdUnitEcpmDictionary();
  // Reads the given text instead of the remote value.
  explicit AdUnitEcpmDictionary(std::string_view text);
  double GetEcpm(std::string_view adUnitId) const override;

 private:
  void Read(std::string_view text);
  std::vector<std::pair<std::string, double>> _adUnitFloorDictionary;
};

// Text helpers shared by the bid-floor tables.
namespace bidfloor_text {
std::string_view Trim(std::string_view text);
std::vector<std::string_view> Split(std::string_view text, char separator);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// A float as an invariant-culture float style reads it: surrounding white space, a leading sign, a decimal
// point and an exponent; nothing else.
std::optional<float> ParseFloat(std::string_view text);
// A double as the most permissive invariant-culture style reads it: also trailing signs, parentheses for a
// negative value, thousands separators and the currency sign.
std::optional<double> ParseAnyDouble(std::string_view text);

// Sorts by `less`, keeping equal items in their order. The lists are short.
template <class T, class Less>
void StableSort(std::vector<T>& items, Less less) {
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}
}  // namespace bidfloor_text

}  // namespace monetisation
