/*
 * Turns a user segment into its row of settings and reads the feature unlock levels written as
 * text. SegmentRowId maps a segment to a row id, and FindSegmentRow looks that id up in the parsed
 * or built-in rows. Unlock texts become number and level pairs that FeatureUnlockLevel searches.
 */
#include "data/remote/UserSegmentation.h"

#include <charconv>
#include <limits>

#include "data/definitions/Constant.h"

namespace data {
namespace {

std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters, so "8x" is not read as 8.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// Makes "level >= value" fail for -1; other values, including 0, pass unchanged.
int32_t UserSegmentationConfigData::NeverWhenMinusOne(int32_t level) {
  return level == -1 ? std::numeric_limits<int32_t>::max() : level;
}

std::vector<UserSegmentationConfigData> BuiltInUserSegmentationConfig() {
  // The built-in text always parses.
  std::optional<std::vector<UserSegmentationConfigData>> rows =
      ParseUserSegmentationConfig(Constant::DEFAULT_USER_SEGMENTATION_CONFIG_JSON_VALUE);
  return rows ? std::move(*rows) : std::vector<UserSegmentationConfigData>{};
}

int32_t SegmentRowId(UserSegmentedType segment) {
  switch (segment) {
    case UserSegmentedType::Blended:
    case UserSegmentedType::OrganicAds:
      return 1;
    case UserSegmentedType::Ads:
      return 2;
    case UserSegmentedType::OrganicAdsPurchase:
    case UserSegmentedType::BlendedPurchase:
      return 3;
    case UserSegmentedType::IAP:
      return 4;
    case UserSegmentedType::AdsPurchase:
      return 5;
    case UserSegmentedType::BlendedAds:
      return 6;
  }
  // Reached only by a value outside the listed enumerators.
  return 1;
}

// An unknown id falls back to the first row. The pointer refers into `rows` and must not outlive
// or survive a change to that vector.
const UserSegmentationConfigData* FindSegmentRow(const std::vector<UserSegmentationConfigData>& rows,
                                                 int32_t configId) {
  for (const auto& row : rows)
    if (row.id == configId) return &row;
  return rows.empty() ? nullptr : &rows.front();
}

FeatureUnlocks ParseFeatureUnlocks(std::optional<std::string_view> text) {
  std::string_view rest = text && !text->empty() ? *text : DefaultFeatureUnlockedValues;
  FeatureUnlocks unlocks;
  while (true) {
    size_t bar = rest.find('|');
    std::string_view piece = rest.substr(0, bar);
    size_t dash = piece.find('-');
    if (dash == std::string_view::npos) break;
    std::string_view levelText = piece.substr(dash + 1);
    // Only the first two parts count, as in "1-8-x".
    levelText = levelText.substr(0, levelText.find('-'));
    auto feature = ParseInt(piece.substr(0, dash));
    auto level = ParseInt(levelText);
    // Stops at the first bad piece but keeps earlier ones: "1-8|2-x|3-9" yields only feature 1 at
    // level 8.
    if (!feature || !level) break;
    unlocks.emplace_back(*feature, *level);
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return unlocks;
}

// The first entry wins when a feature is repeated, and an unlisted feature gives 0.
int32_t FeatureUnlockLevel(const FeatureUnlocks& unlocks, FeatureType feature) {
  for (const auto& [number, level] : unlocks)
    if (number == int32_t(feature)) return level;
  return 0;
}

}  // namespace data
