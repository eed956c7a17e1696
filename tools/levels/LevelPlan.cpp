#include "LevelPlan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace levelgen {

namespace {

using data::BlockType;

struct MechanicRow {
  Mechanic mechanic;
  const char* name;
  int layout;
};

// One row per mechanic in the order players meet them. Keys have no introduction modal, so they come on an early
// board small enough to explain itself.
constexpr std::array<MechanicRow, MechanicCount> mechanicRows{{
    {Mechanic::Pointer, "pointer", 6},
    {Mechanic::Keys, "keys", 13},
    {Mechanic::Ice, "ice", 18},
    {Mechanic::AdTiles, "ad_tiles", 20},
    {Mechanic::Layer, "layer", 31},
    {Mechanic::Fixed, "fixed", 43},
    {Mechanic::MultiColour, "multi_colour", 50},
    {Mechanic::GateLock, "gate_lock", 66},
    {Mechanic::Lids, "lids", 81},
    {Mechanic::TimedBomb, "timed_bomb", 96},
    {Mechanic::Screws, "screws", 166},
    {Mechanic::ColourPath, "colour_path", 186},
    {Mechanic::IcedGate, "iced_gate", 216},
    {Mechanic::Joined, "joined", 236},
    {Mechanic::ClosingGate, "closing_gate", 286},
    {Mechanic::MoveBomb, "move_bomb", 336},
}};

constexpr std::array<Mechanic, MechanicCount> byIntroduction = [] {
  std::array<Mechanic, MechanicCount> list{};
  for (size_t i = 0; i < mechanicRows.size(); ++i) list[i] = mechanicRows[i].mechanic;
  return list;
}();

const MechanicRow& Row(Mechanic mechanic) {
  for (const MechanicRow& row : mechanicRows)
    if (row.mechanic == mechanic) return row;
  return mechanicRows[0];
}

// Shapes join the boards in tiers, from straight bars to the big square.
struct ShapeTier {
  int layout;
  std::vector<BlockType> shapes;
};
const std::vector<ShapeTier>& ShapeTiers() {
  static const std::vector<ShapeTier> tiers{
      {1, {BlockType::One, BlockType::Two, BlockType::Three}},
      {12, {BlockType::ShortL, BlockType::TwoSquare}},
      {22, {BlockType::L, BlockType::ReverseL}},
      {28, {BlockType::ShortT, BlockType::Z, BlockType::ReverseZ}},
      {40, {BlockType::Rectangle, BlockType::U, BlockType::Plus}},
      {60, {BlockType::ThreeSquare}},
  };
  return tiers;
}

// A small, fixed mixing of the layout number, so that plan choices look random but never change.
uint32_t Mix(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352dU;
  value ^= value >> 15;
  value *= 0x846ca68bU;
  value ^= value >> 16;
  return value;
}

void ParseTags(const nlohmann::json& root, const char* key, std::set<int>& into) {
  // The tags sit somewhere under the configuration's sections; the first string under that key counts.
  if (root.is_object()) {
    for (auto it = root.begin(); it != root.end(); ++it) {
      if (it.key() == key && it->is_string()) {
        std::string text = it->get<std::string>();
        size_t start = 0;
        while (start < text.size()) {
          size_t end = text.find('-', start);
          if (end == std::string::npos) end = text.size();
          std::string part = text.substr(start, end - start);
          if (!part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            into.insert(std::stoi(part));
          start = end + 1;
        }
        return;
      }
      ParseTags(*it, key, into);
      if (!into.empty()) return;
    }
  } else if (root.is_array()) {
    for (const auto& item : root) ParseTags(item, key, into);
  }
}

}  // namespace

std::string_view MechanicName(Mechanic mechanic) { return Row(mechanic).name; }
int IntroductionLayout(Mechanic mechanic) { return Row(mechanic).layout; }
std::span<const Mechanic> MechanicsByIntroduction() { return byIntroduction; }

DifficultyTags ReadDifficultyTags(std::string_view servicesJson) {
  DifficultyTags tags;
  auto root = nlohmann::json::parse(servicesJson, nullptr, false);
  if (root.is_discarded()) return tags;
  ParseTags(root, "hard_level_tags", tags.hard);
  ParseTags(root, "super_hard_level_tags", tags.superHard);
  return tags;
}

std::vector<LayoutPlan> MakeLevelPlan(const DifficultyTags& tags, int count, int handMade) {
  std::vector<LayoutPlan> plan;
  plan.reserve(size_t(count));
  for (int n = 1; n <= count; ++n) {
    LayoutPlan entry;
    entry.layout = n;
    uint32_t noise = Mix(uint32_t(n) * 2654435761U);
    bool hard = tags.hard.contains(n);
    bool superHard = tags.superHard.contains(n);
    entry.difficulty = superHard ? data::LevelDifficultyType::SuperHard
                       : hard    ? data::LevelDifficultyType::Hard
                                 : data::LevelDifficultyType::Normal;
    for (Mechanic mechanic : byIntroduction)
      if (IntroductionLayout(mechanic) == n) entry.introduces = mechanic;

    // The saw-tooth: ten layouts climb, the eleventh drops back; tagged layouts stand above it.
    float progress = float(n - 1) / float(std::max(1, count - 1));
    float tension = float((n - 1) % 10) / 9.0f;
    if (hard) tension = std::max(tension, 0.7f) + 0.3f;
    if (superHard) tension = std::max(tension, 0.8f) + 0.5f;
    entry.tension = std::min(tension, 1.3f);
    float score = 0.1f + 0.72f * std::pow(progress, 0.6f) + 0.12f * std::min(tension, 1.0f);
    if (hard) score += 0.06f;
    if (superHard) score += 0.1f;
    // A new mechanic is shown on a small board where nothing else distracts.
    if (entry.introduces) score = std::min(score, 0.05f + 0.5f * std::pow(progress, 0.6f));
    score = std::clamp(score, 0.0f, 1.0f);

    entry.width = std::clamp(4 + int(std::lround(4.0f * score)), 4, 8);
    entry.height = std::clamp(entry.width + 1 + int(std::lround(2.0f * score)), 4, 10);
    if (n <= 12) entry.height = std::min(entry.height, entry.width + 1);
    entry.boxes = std::clamp(int(std::lround(2.5f + 25.0f * std::pow(score, 1.25f))), 2, 30);
    entry.colours = std::clamp(int(std::lround(1.5f + 0.45f * float(entry.boxes))), 2, 10);
    entry.fill = std::clamp(0.45f + 0.3f * score + 0.05f * std::min(tension, 1.0f), 0.4f, 0.82f);
    if (n >= 30) entry.fill = std::max(entry.fill, 0.67f);
    entry.symmetric = (noise & 3U) != 0;

    // From layout 15 most layouts are real puzzles; the first of each run of ten lets the player breathe.
    int step = (n - 1) % 10;
    bool tagged = hard || superHard;
    entry.realPuzzle = n >= 15 && (tagged || !(step == 0 || (step == 5 && (noise & 1U))));
    if (n >= 12 && n < 15) entry.realPuzzle = (noise & 1U) != 0;
    if (entry.realPuzzle) entry.makeRoomMoves = 1 + int(std::lround(2.0f * score * std::min(tension, 1.0f)));
    if (hard) entry.makeRoomMoves = std::max(entry.makeRoomMoves, 3);
    if (superHard) entry.makeRoomMoves = std::max(entry.makeRoomMoves, 4);
    entry.playTime = int(std::ceil((60.0f + 6.0f * float(entry.boxes)) / 10.0f)) * 10;
    if (hard || superHard) entry.playTime += 20;

    for (const ShapeTier& tier : ShapeTiers())
      if (tier.layout <= n)
        for (BlockType shape : tier.shapes)
          if (shape != BlockType::ThreeSquare || entry.width >= 6) entry.shapes.push_back(shape);

    // Mechanics: the one introduced here alone; the next few layouts practise it; later layouts mix the known ones.
    std::vector<Mechanic> known;
    for (Mechanic mechanic : byIntroduction)
      if (IntroductionLayout(mechanic) < n) known.push_back(mechanic);
    if (entry.introduces) {
      entry.mechanics.push_back(*entry.introduces);
    } else {
      std::optional<Mechanic> practised;
      for (Mechanic mechanic : known)
        if (n - IntroductionLayout(mechanic) <= 4) practised = mechanic;
      if (practised) entry.mechanics.push_back(*practised);
      int extra = (n >= 12 ? 1 : 0) + (score > 0.45f ? 1 : 0) + (score > 0.75f ? 1 : 0) + (hard || superHard ? 1 : 0);
      if (practised) extra = std::max(0, extra - 1);
      uint32_t pick = noise;
      for (int k = 0; k < extra && !known.empty(); ++k) {
        pick = Mix(pick + 0x9e3779b9U);
        // Recent mechanics come up more often than old ones.
        size_t a = pick % known.size(), b = (pick >> 12) % known.size();
        Mechanic mechanic = known[std::max(a, b)];
        if (std::find(entry.mechanics.begin(), entry.mechanics.end(), mechanic) == entry.mechanics.end())
          entry.mechanics.push_back(mechanic);
      }
    }
    (void)handMade;
    plan.push_back(std::move(entry));
  }
  return plan;
}

}  // namespace levelgen
