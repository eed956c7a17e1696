/*
 * Turns the feature configuration's JSON into a GameConfigData, checks it, and answers look-ups on
 * it. A Reader wraps each object and keeps its first failure while its getters go on returning
 * defaults, so ParseGameConfigData can read member after member and test for failure at the end.
 * Objects gives every list entry its own Reader and hands that entry's failure up to the owner.
 * LoadGameConfigData adds the picture check, and GameConfig::Load keeps the result. Several
 * look-ups depend on the minimum list sizes and the stage order enforced during parsing.
 */
#include "data/config/GameConfigData.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "util/TimeText.h"

namespace data {

namespace {

using nlohmann::json;

// `field` is the full path and `problem` starts with a verb, giving for example "feature
// configuration: battlePassDatas[1].stages[4].point is missing".
platform::Error ConfigFault(std::string_view field, std::string_view problem) {
  return platform::Error{fmt::format("feature configuration: {} {}", field, problem)};
}

// Reads members of one JSON object, keeping the first failure with the path of its member.
class Reader {
 public:
  // Keeps a reference to the object, not a copy, so the parsed document must outlive the reader.
  Reader(const json& object, std::string path) : _object(object), _path(std::move(path)) {}

  std::string Path(std::string_view name) const {
    return _path.empty() ? std::string(name) : _path + "." + std::string(name);
  }
  bool Failed() const { return _error.has_value(); }
  platform::Error Error() const { return _error.value_or(platform::Error{}); }
  // Takes a name relative to this object and puts the reader's path in front. A failure after the
  // first is dropped, so the reported error is the earliest one met.
  void Fail(std::string_view name, std::string_view problem) {
    if (!_error) _error = ConfigFault(Path(name), problem);
  }
  // For an error whose message already holds the full path, such as one from a nested reader;
  // nothing is put in front of it.
  void Fail(platform::Error error) {
    if (!_error) _error = std::move(error);
  }

  // `is` is one of the JSON type tests, passed as a member pointer so that one look-up serves
  // every kind. The result points into the document and is null after a failure here.
  const json* Member(std::string_view name, bool (json::*is)() const noexcept, std::string_view kind) {
    auto found = _object.find(name);
    if (found == _object.end()) {
      Fail(name, "is missing");
      return nullptr;
    }
    if (!((*found).*is)()) {
      Fail(name, fmt::format("is not {}", kind));
      return nullptr;
    }
    return &*found;
  }
  int32_t Count(std::string_view name) {
    const json* value = Member(name, &json::is_number_integer, "a whole number");
    if (!value) return 0;
    // Read as 64 bits so that the range test sees the number before it is narrowed: 3000000000 is
    // refused instead of wrapping to a negative value.
    auto number = value->get<int64_t>();
    if (number < 0 || number > INT32_MAX) {
      Fail(name, "is out of range (0 or more)");
      return 0;
    }
    return int32_t(number);
  }
  std::string Text(std::string_view name) {
    const json* value = Member(name, &json::is_string, "a text");
    if (!value) return {};
    if (value->get<std::string>().empty()) Fail(name, "is empty");
    return value->get<std::string>();
  }
  std::vector<std::string> Texts(std::string_view name, size_t minimum) {
    std::vector<std::string> texts;
    const json* list = List(name, minimum);
    if (!list) return texts;
    for (size_t index = 0; index < list->size(); ++index) {
      const json& item = (*list)[index];
      // A bad entry is left out, so later texts would move down one index. That never shows,
      // because the failure makes the parse drop the whole configuration.
      if (!item.is_string() || item.get<std::string>().empty())
        Fail(fmt::format("{}[{}]", name, index), "is not a name");
      else
        texts.push_back(item.get<std::string>());
    }
    return texts;
  }
  const json* List(std::string_view name, size_t minimum) {
    const json* list = Member(name, &json::is_array, "a list");
    if (list && list->size() < minimum) Fail(name, fmt::format("holds fewer than {} entries", minimum));
    // Gives null after any earlier failure of this reader, even one about another member, so no
    // further list is walked once something is wrong.
    return Failed() ? nullptr : list;
  }
  std::vector<ResourceData> Rewards(std::string_view name) {
    std::vector<ResourceData> rewards;
    const json* list = List(name, 0);
    if (!list) return rewards;
    for (size_t index = 0; index < list->size(); ++index) {
      // The entry is turned back into text because the reward parser takes JSON text. An empty
      // reward list is accepted, but the member itself must be present.
      auto reward = ResourceDataFromJsonText((*list)[index].dump());
      if (!reward)
        Fail(fmt::format("{}[{}]", name, index), "is not a reward: " + reward.Message());
      else
        rewards.push_back(reward.Value());
    }
    return rewards;
  }

 private:
  const json& _object;
  std::string _path;
  std::optional<platform::Error> _error;
};

// Reads each object of a list member with `read`, which takes the object's reader; stops at the first failure.
template <class T, class Read>
std::vector<T> Objects(Reader& owner, std::string_view name, size_t minimum, Read read) {
  std::vector<T> items;
  const json* list = owner.List(name, minimum);
  if (!list) return items;
  // Entries are read strictly in file order, which the running total in ReadPass and the ascending
  // streak check both need.
  for (size_t index = 0; index < list->size() && !owner.Failed(); ++index) {
    std::string path = fmt::format("{}[{}]", owner.Path(name), index);
    if (!(*list)[index].is_object()) {
      owner.Fail(ConfigFault(path, "is not an object"));
      break;
    }
    Reader item((*list)[index], path);
    T value = read(item);
    // Copying the entry's failure to the owner is what ends the loop. The half-read value is still
    // added, so callers must test for failure before using the list.
    if (item.Failed()) owner.Fail(item.Error());
    items.push_back(std::move(value));
  }
  return items;
}

BattlePassData ReadPass(Reader& pass) {
  BattlePassData table;
  table.eventID = pass.Count("eventID");
  // Starts at 0 for each pass table and is shared by its stages through the lambda: points of 100,
  // 150 and 200 give totals of 100, 250 and 450.
  int32_t total = 0;
  table.stages = Objects<BattlePassStage>(pass, "stages", 1, [&](Reader& stage) {
    BattlePassStage read;
    read.point = stage.Count("point");
    total += read.point;
    read.totalPoint = total;
    read.normalChestIndex = stage.Count("normalChestIndex");
    read.deluxeChestIndex = stage.Count("deluxeChestIndex");
    read.rewards = stage.Rewards("rewards");
    read.deluxeRewards = stage.Rewards("deluxeRewards");
    return read;
  });
  return table;
}

}  // namespace

// The first match is the nearest milestone only because the stages ascend. With streaks 3, 5 and
// 10, a current streak of 5 gives 10, and 10 gives -1.
int32_t BalloonStreakData::GetNextStreakStageRequried(int32_t currentStreak) const {
  for (const auto& stage : _stages)
    if (stage.streak > currentStreak) return stage.streak;
  return -1;
}

const BalloonStreakStage* BalloonStreakData::TryGetStageData(int32_t streak) const {
  for (const auto& stage : _stages)
    if (stage.streak == streak) return &stage;
  return nullptr;
}

const BattlePassData* GameConfigData::GetBattlePassByID(int32_t id) const {
  for (const auto& table : battlePassDatas)
    if (table.eventID == id) return &table;
  return nullptr;
}

const BattlePassData& GameConfigData::GetRandomBattlePass(engine::Random& random) const {
  // Needs at least one table, which parsing guarantees, and a Range that leaves out its upper
  // bound.
  return battlePassDatas[size_t(random.Range(0, int(battlePassDatas.size())))];
}

const std::string& GameConfigData::GetChestRewardIcon(int32_t chestIndex) const {
  // With three icons, index 7 and index -1 both give the third. The sign is tested before the
  // cast, which would turn -1 into a huge number. `back()` needs a non-empty list, as parsing
  // ensures.
  if (chestIndex < 0 || size_t(chestIndex) >= chestIcons.size()) return chestIcons.back();
  return chestIcons[size_t(chestIndex)];
}

const std::string& GameConfigData::GetRewardIcon(const ResourceData& reward) const {
  switch (reward.resourceType) {
    case ResourceType::Coin:
      return moneyIcon;
    case ResourceType::Lives:
      return energyIcon;
    case ResourceType::FreezerBooster:
      // The fixed positions 0 to 2 tie the order of the file's booster list to these types;
      // parsing asks for at least three entries so that they exist.
      return boosterIcons[0];
    case ResourceType::HammerBooster:
      return boosterIcons[1];
    case ResourceType::BombBooster:
      return boosterIcons[2];
    case ResourceType::UnlimitedPlayTime:
      return unlimitedEnergyIcon;
    default:
      return chestIcons.front();
  }
}

std::string ItemReward::GetDescription() const {
  // Returns before the shared builder is borrowed. In the other cases the text is copied out of
  // it, so this result may be kept, unlike the reference from GetDescriptionSB.
  if (type == PlayerDataTypes::RewardType::Multiple) return {};
  return GetDescriptionSB();
}

std::string& ItemReward::GetDescriptionSB() const {
  std::string& builder = util::Empty();
  switch (type) {
    case PlayerDataTypes::RewardType::Cash:
    case PlayerDataTypes::RewardType::Energy:
    case PlayerDataTypes::RewardType::Booster:
      builder += 'x';
      builder += std::to_string(amount);
      break;
    case PlayerDataTypes::RewardType::EnergyInfTime:
      util::AppendSecsToHMSOne(builder, amount);
      break;
    default:
      break;
  }
  return builder;
}

platform::Result<GameConfigData> ParseGameConfigData(std::string_view text) {
  // The `false` turns exceptions off: malformed text gives a discarded value, which the next line
  // reports as an error.
  auto root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return ConfigFault("file", "is not a JSON object");
  Reader reader(root, "");
  GameConfigData config;
  config.chestIcons = reader.Texts("chestIcons", 1);
  config.moneyIcon = reader.Text("moneyIcon");
  config.energyIcon = reader.Text("energyIcon");
  config.unlimitedEnergyIcon = reader.Text("unlimitedEnergyIcon");
  config.battleIcon = reader.Text("battleIcon");
  config.battleIconHlw = reader.Text("battleIconHlw");
  config.clockIcon = reader.Text("clockIcon");
  config.mirrowRaceIcon = reader.Text("mirrowRaceIcon");
  config.boosterIcons = reader.Texts("boosterIcons", 3);
  config.battlePassDatas = Objects<BattlePassData>(reader, "battlePassDatas", 1, ReadPass);
  // Ids must be unique because GetBattlePassByID stops at the first match, which would leave a
  // later table out of reach. Ids 3, 7, 3 fail at battlePassDatas[2].eventID.
  std::set<int32_t> eventIds;
  for (size_t index = 0; index < config.battlePassDatas.size() && !reader.Failed(); ++index)
    if (!eventIds.insert(config.battlePassDatas[index].eventID).second)
      reader.Fail(fmt::format("battlePassDatas[{}].eventID", index), "repeats an earlier table's id");

  const json* balloon = reader.Member("balloonStreakData", &json::is_object, "an object");
  if (balloon && !reader.Failed()) {
    Reader balloonReader(*balloon, "balloonStreakData");
    // Starting from 0 makes the first streak at least 1. Streaks 3, 5, 5 fail at
    // balloonStreakData.stages[2].streak. MaxStreak and GetNextStreakStageRequried count on this
    // order.
    int32_t previous = 0;
    auto stages = Objects<BalloonStreakStage>(balloonReader, "stages", 1, [&](Reader& stage) {
      BalloonStreakStage read;
      read.streak = stage.Count("streak");
      if (read.streak <= previous) stage.Fail("streak", "is not above the previous stage's streak (or 0)");
      previous = read.streak;
      read.chestIndex = stage.Count("chestIndex");
      read.rewards = stage.Rewards("rewards");
      return read;
    });
    // The nested reader keeps its own failure, so without this step a faulty balloon table would
    // pass the final check.
    if (balloonReader.Failed()) reader.Fail(balloonReader.Error());
    config.balloonStreakData = BalloonStreakData(std::move(stages));
  }
  // The one point where a failure stops the parse; until here `config` may hold defaults left by
  // failed reads.
  if (reader.Failed()) return reader.Error();
  return config;
}

platform::Result<GameConfigData> LoadGameConfigData(const platform::Assets& assets) {
  auto text = assets.Read("config/game_config.json");
  if (!text) return platform::Error{text.Message()};
  auto config = ParseGameConfigData(text.Value());
  if (!config) return config;
  const GameConfigData& loaded = config.Value();
  // Pairs each icon's member name, used in the error, with a pointer to its text inside `config`.
  // So `config` must not be moved or changed before the loop over the icons ends.
  std::vector<std::pair<std::string, const std::string*>> icons = {{"moneyIcon", &loaded.moneyIcon},
                                                                   {"energyIcon", &loaded.energyIcon},
                                                                   {"unlimitedEnergyIcon", &loaded.unlimitedEnergyIcon},
                                                                   {"battleIcon", &loaded.battleIcon},
                                                                   {"battleIconHlw", &loaded.battleIconHlw},
                                                                   {"clockIcon", &loaded.clockIcon},
                                                                   {"mirrowRaceIcon", &loaded.mirrowRaceIcon}};
  for (size_t index = 0; index < loaded.chestIcons.size(); ++index)
    icons.emplace_back(fmt::format("chestIcons[{}]", index), &loaded.chestIcons[index]);
  for (size_t index = 0; index < loaded.boosterIcons.size(); ++index)
    icons.emplace_back(fmt::format("boosterIcons[{}]", index), &loaded.boosterIcons[index]);
  for (const auto& [field, name] : icons) {
    auto picture = assets.Locate(fmt::format("svg/{}.svg", *name));
    if (!picture) return ConfigFault(field, "has no picture: " + picture.Message());
  }
  return config;
}

platform::Status GameConfig::Load(const platform::Assets& assets) {
  auto config = LoadGameConfigData(assets);
  if (!config) return platform::Error{config.Message()};
  // Reached only after every check has passed. A second successful Load replaces the contents, so
  // tables, stages or icon names obtained earlier must not be held across it.
  _instance = std::move(config.Value());
  return {};
}

}  // namespace data
