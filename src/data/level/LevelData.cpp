/*
 * Reads a level from JSON, writes it back, and turns its scrambled integers into checked, usable
 * ones. The stored fields and their decrypted counterparts sit side by side in LevelData: parsing
 * fills the first, Decrypt derives the second, and validation tests mainly the second, so they
 * must run in that order. DecodeLevel joins the last two steps. Inside, the first problem is
 * thrown as a Fault that names the level and the field, and the public functions turn it into an
 * error value.
 */
#include "data/level/LevelData.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace data {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A reading or checking failure, carried up to the public call that turns it into an error value.
struct Fault {
  // The complete text, beginning with the level's key, so the public functions pass it on
  // unchanged.
  std::string message;
};

// An empty path stands for the root, so its members get no leading dot: "playTime", but
// "blocksData[2].hasIce" further down.
std::string Join(std::string_view path, std::string_view name) {
  return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

// The members of one JSON object, read with the path that errors name.
class Fields {
 public:
  // The object and the key are borrowed, so both must outlive this reader; only the path is its
  // own copy. The members are set before the body runs, which lets Fail use them here.
  Fields(const Json& object, std::string path, std::string_view key)
      : _object(object), _path(std::move(path)), _key(key) {
    if (!_object.is_object()) throw Fail("", "is not an object");
  }

  // A missing or null member gives 0 unless it is required, in which case Find throws. A value of
  // the wrong type is an error either way.
  int32_t Int(const char* name, bool required = false) const {
    const Json* value = Find(name, required);
    if (!value) return 0;
    return IntFrom(*value, Join(_path, name));
  }

  // No conversion takes place: a stored 0 or 1 is an error, not false or true.
  bool Bool(const char* name) const {
    const Json* value = Find(name, false);
    if (!value) return false;
    if (!value->is_boolean()) throw Fail(name, "is not true or false");
    return value->get<bool>();
  }

  float Float(const char* name) const {
    const Json* value = Find(name, false);
    if (!value) return 0.0f;
    if (!value->is_number()) throw Fail(name, "is not a number");
    double number = value->get<double>();
    // The size is tested while the number is still a double, because converting one beyond the
    // float range is undefined behaviour. Whole numbers are accepted too.
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max())) {
      throw Fail(name, "is not a finite 32-bit number");
    }
    return float(number);
  }

  // A plain enumeration stored as its number, which must be one of its `count` members 0..count-1.
  template <class E>
  E Enum(const char* name, int32_t count) const {
    // A missing member reads as 0 and so becomes the enumeration's first member. With a count of
    // 3, the numbers 0 to 2 pass and 3 is reported as outside 0..2.
    int32_t value = Int(name);
    if (value < 0 || value >= count) throw Fail(name, fmt::format("is {}, outside 0..{}", value, count - 1));
    return E(value);
  }

  // A missing list gives an empty one, but the elements have no default: a null inside the list
  // fails as not being a whole number.
  std::vector<int32_t> Ints(const char* name, bool required = false) const {
    std::vector<int32_t> values;
    const Json* list = ListAt(name, required);
    if (!list) return values;
    values.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) values.push_back(IntFrom((*list)[i], Index(name, i)));
    return values;
  }

  // Each element of the list read as an object by `read(Fields)`.
  template <class T, class Read>
  std::vector<T> List(const char* name, Read read) const {
    std::vector<T> items;
    const Json* list = ListAt(name, false);
    if (!list) return items;
    items.reserve(list->size());
    // Each element carries its own path, so a problem deep inside is named in full, as in
    // "rewardObstacles[1].obstacleCoordinates[4].x".
    for (size_t i = 0; i < list->size(); ++i) items.push_back(read(Fields((*list)[i], Index(name, i), _key)));
    return items;
  }

  // A nested object; a missing one reads as an empty object, so its members take their defaults.
  template <class Read>
  auto Object(const char* name, Read read) const {
    // Static, so the reference kept by Fields stays valid. A required member would still fail when
    // read from this empty object, so this default suits only objects whose members are all
    // optional.
    static const Json empty = Json::object();
    const Json* value = Find(name, false);
    return read(Fields(value ? *value : empty, Join(_path, name), _key));
  }

 private:
  // Builds the Fault and leaves the throw to the caller, which makes the end of the control flow
  // visible there. An empty name means the object itself, and if the path is empty as well, the
  // message speaks of "the level".
  Fault Fail(std::string_view name, std::string_view problem) const {
    std::string where = name.empty() ? _path : Join(_path, name);
    return Fault{fmt::format("{}: {} {}", _key, where.empty() ? "the level" : where, problem)};
  }

  // For callers that already hold the full path, such as "gatesData[0].matchedGateIds[2]"; joining
  // it to _path again would repeat the front part.
  Fault FailAt(std::string_view where, std::string_view problem) const {
    return Fault{fmt::format("{}: {} {}", _key, where, problem)};
  }

  std::string Index(const char* name, size_t i) const { return fmt::format("{}[{}]", Join(_path, name), i); }

  // Null counts as missing, for required members too. The returned pointer leads into the parsed
  // document and is good only as long as that lives.
  const Json* Find(const char* name, bool required) const {
    auto found = _object.find(name);
    if (found == _object.end() || found->is_null()) {
      if (required) throw Fail(name, "is missing");
      return nullptr;
    }
    return &*found;
  }

  // A null result means an absent optional list. A member that is present but is an object or a
  // number throws, so callers may index whatever they get.
  const Json* ListAt(const char* name, bool required) const {
    const Json* list = Find(name, required);
    if (list && !list->is_array()) throw Fail(name, "is not a list");
    return list;
  }

  int32_t IntFrom(const Json& value, const std::string& where) const {
    // The parser stores non-negative integers as unsigned, so they are compared as uint64_t first.
    // Read as signed, a huge one could wrap to a small negative number and pass the test further
    // down.
    if (value.is_number_unsigned()) {
      if (value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) {
        throw FailAt(where, "is not a 32-bit integer");
      }
      return int32_t(value.get<uint64_t>());
    }
    // A number written with a fraction or exponent is stored as floating point and is refused
    // here, even 5.0.
    if (!value.is_number_integer()) throw FailAt(where, "is not a whole number");
    int64_t number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
      throw FailAt(where, "is not a 32-bit integer");
    }
    return int32_t(number);
  }

  const Json& _object;
  std::string _path;
  std::string_view _key;
};

// Fills only the stored codes. The decrypted pair is not set until Decrypt runs, so a freshly
// parsed cell has no usable position yet.
LevelGridCoordinateData ReadCell(const Fields& f) {
  LevelGridCoordinateData cell;
  cell.x = f.Int("x", true);
  cell.y = f.Int("y", true);
  return cell;
}

LevelGridColorPathData ReadColorPath(const Fields& f) {
  LevelGridColorPathData path;
  path.gridCoordinateX = f.Int("gridCoordinateX", true);
  path.gridCoordinateY = f.Int("gridCoordinateY", true);
  // Stored plain: Decrypt leaves it alone and Check tests it as it stands, so a missing one means
  // colour 0.
  path.colorTypeValue = f.Int("colorTypeValue");
  return path;
}

LevelRewardObstacles ReadRewardGroup(const Fields& f) {
  return {f.List<LevelGridCoordinateData>("obstacleCoordinates", ReadCell)};
}

// Flags, ids and counts are optional and default to false or 0; the two position codes are not.
LevelGateData ReadGate(const Fields& f) {
  LevelGateData gate;
  gate.matchedGateIds = f.Ints("matchedGateIds");
  gate.hasStar = f.Bool("hasStar");
  gate.hasOpenCloseMechanic = f.Bool("hasOpenCloseMechanic");
  gate.isClosedAtFirst = f.Bool("isClosedAtFirst");
  gate.isLocked = f.Bool("isLocked");
  gate.lockId = f.Int("lockId");
  gate.hasIce = f.Bool("hasIce");
  gate.iceCount = f.Int("iceCount");
  gate.hasMovingOpenCloseMechanic = f.Bool("hasMovingOpenCloseMechanic");
  // Required because 0 is a code like any other. Decode(0) is offset + (0 ^ k) - k, which is the
  // offset itself, so a defaulted position would quietly turn into a real but wrong one.
  gate.horizontalPositionValue = f.Int("horizontalPositionValue", true);
  gate.verticalPositionValue = f.Int("verticalPositionValue", true);
  // The literal counts bound the accepted numbers, so a member added to either enumeration is
  // refused until its count is raised here.
  gate.locationOrientationType = f.Enum<GridGateLocationOrientationType>("locationOrientationType", 4);
  gate.trackOrientationType = f.Enum<GridGateTrackDirectionType>("trackOrientationType", 5);
  return gate;
}

// The plain members are optional, so a level may leave out the features a box lacks. The scrambled
// ones at the end are required, for the same reason as a gate's position.
LevelBlockData ReadBlock(const Fields& f) {
  LevelBlockData block;
  block.visualDirectionType = f.Enum<DirectionType>("visualDirectionType", 3);
  block.hasStar = f.Bool("hasStar");
  block.hasLayer = f.Bool("hasLayer");
  block.layerMatchedGateId = f.Int("layerMatchedGateId");
  block.hasIce = f.Bool("hasIce");
  block.iceCount = f.Int("iceCount");
  block.hasBomb = f.Bool("hasBomb");
  block.hasMoveBasedBomb = f.Bool("hasMoveBasedBomb");
  block.hasMovementBlocked = f.Bool("hasMovementBlocked");
  block.bombDuration = f.Float("bombDuration");
  block.moveBasedBombCount = f.Int("moveBasedBombCount");
  block.isHoldingGateKey = f.Bool("isHoldingGateKey");
  block.gateKeyId = f.Int("gateKeyId");
  block.isLimitedLid = f.Bool("isLimitedLid");
  block.isLidOpenAtStart = f.Bool("isLidOpenAtStart");
  block.isKey = f.Bool("isKey");
  block.isLock = f.Bool("isLock");
  block.isScrewdriver = f.Bool("isScrewdriver");
  block.isScrewLock = f.Bool("isScrewLock");
  block.screwdriverId = f.Int("screwdriverId");
  block.isJoinedGroup = f.Bool("isJoinedGroup");
  block.joinedGroupId = f.Int("joinedGroupId");
  // Both screw numbers default to 0, so an empty object in this list is accepted as a screw.
  block.screwsMatchedData = f.List<LevelBlockScrewMatchedData>("screwsMatchedData", [](const Fields& screw) {
    return LevelBlockScrewMatchedData{screw.Int("id"), screw.Int("screwdriverId")};
  });
  // These colours are stored plain, unlike matchedGateId below, and are checked without decoding.
  block.segmentsColor = f.Ints("segmentsColor");
  block.blockType = f.Int("blockType", true);
  block.matchedGateId = f.Int("matchedGateId", true);
  block.horizontalPositionValue = f.Int("horizontalPositionValue", true);
  block.verticalPositionValue = f.Int("verticalPositionValue", true);
  block.rotationX = f.Int("rotationX", true);
  block.rotationY = f.Int("rotationY", true);
  block.rotationZ = f.Int("rotationZ", true);
  return block;
}

// The order of reading decides which problem is reported when a level has several, since the first
// one ends the read. Ranges of board size, cells and colours are not tested here, because most of
// them mean nothing before decoding.
LevelData ReadLevel(const Fields& f) {
  LevelData level;
  // Stored plain and required: it is the multiplier for decoding everything else, so a default of
  // 0 would give wrong values throughout.
  level.levelIndex = f.Int("levelIndex", true);
  level.playTime = f.Int("playTime");
  level.difficultyType = f.Enum<LevelDifficultyType>("difficultyType", 3);
  level.cameraData = f.Object("cameraData", [](const Fields& camera) {
    return LevelCameraData{camera.Float("positionX"), camera.Float("positionY"), camera.Float("positionZ"),
                           camera.Float("rotation"), camera.Float("fov")};
  });
  level.isGateMovingOpenCloseMechanicInversed = f.Bool("isGateMovingOpenCloseMechanicInversed");
  level.colorPathsData = f.List<LevelGridColorPathData>("colorPathsData", ReadColorPath);
  level.obstacleCoordinates = f.List<LevelGridCoordinateData>("obstacleCoordinates", ReadCell);
  level.rewardObstacles = f.List<LevelRewardObstacles>("rewardObstacles", ReadRewardGroup);
  level.gatesData = f.List<LevelGateData>("gatesData", ReadGate);
  level.blocksData = f.List<LevelBlockData>("blocksData", ReadBlock);
  level.gridWidth = f.Int("gridWidth", true);
  level.gridHeight = f.Int("gridHeight", true);
  // Tells whether the gates' matchedGateIds are scrambled. When it is missing they are taken as
  // plain numbers.
  level.coolValue = f.Bool("coolValue");
  return level;
}

OrderedJson CellJson(const LevelGridCoordinateData& cell) { return {{"x", cell.x}, {"y", cell.y}}; }

template <class T, class Write>
OrderedJson ListJson(const std::vector<T>& items, Write write) {
  // Starting from an explicit array makes an empty vector come out as []; a default-constructed
  // value would be written as null.
  OrderedJson list = OrderedJson::array();
  for (const auto& item : items) list.push_back(write(item));
  return list;
}

// Checks of decoded values: each names the field and the range it left.
class Checker {
 public:
  // Only a view of the key is kept, so the key's text must outlive the checker.
  explicit Checker(std::string_view key) : _key(key) {}

  // Both ends are allowed. The message gives the field, the value and the range, so a bad level
  // can be corrected from the text alone.
  void Range(int32_t value, int32_t low, int32_t high, const std::string& where, std::string_view what) const {
    if (value < low || value > high) {
      throw Fault{fmt::format("{}: {} is {}, outside {} {}..{}", _key, where, value, what, low, high)};
    }
  }
  void Colour(int32_t value, const std::string& where) const {
    Range(value, 0, EntityColorCount - 1, where, "the colours");
  }
  // A template so that the whole-number counts and the fractional bombDuration share one rule; 0
  // is accepted.
  template <class Number>
  void NotNegative(Number value, const std::string& where) const {
    if (value < 0) throw Fault{fmt::format("{}: {} is {}, below 0", _key, where, value)};
  }
  // A cell in inner coordinates, on a board of width by height playable cells.
  void InnerCell(const LevelGridCoordinateData& cell, const LevelData& level, const std::string& where) const {
    // Inner cells start at 0 and leave the frame out: a board 6 wide accepts columns 0 to 5.
    Range(cell.decryptedX, 0, level.decryptedGridWidth - 1, where + ".x", "the board's columns");
    Range(cell.decryptedY, 0, level.decryptedGridHeight - 1, where + ".y", "the board's rows");
  }

 private:
  std::string_view _key;
};

// Needs a level that Decrypt has filled; on one that was only parsed, the decrypted fields do not
// yet reflect the stored codes. It throws at the first problem, so later ones show up only once
// that is corrected.
void Check(const LevelData& level, const Checker& check) {
  check.NotNegative(level.playTime, "playTime");
  // The board size comes first because the cell ranges below are built from it. Bounding it also
  // keeps sums such as width + 1 from overflowing when a wrong key decodes to a huge number.
  check.Range(level.decryptedGridWidth, 1, MaxLevelGridSide, "gridWidth", "the board sizes");
  check.Range(level.decryptedGridHeight, 1, MaxLevelGridSide, "gridHeight", "the board sizes");

  for (size_t i = 0; i < level.colorPathsData.size(); ++i) {
    const auto& path = level.colorPathsData[i];
    std::string where = fmt::format("colorPathsData[{}]", i);
    // Path tiles are in grid coordinates, which count the frame.
    check.Range(path.decryptedGridCoordinateX, 0, level.decryptedGridWidth + 1, where + ".gridCoordinateX",
                "the grid's columns");
    // On a board 8 high, rows 0 to 9 pass, with 0 and 9 lying on the frame.
    check.Range(path.decryptedGridCoordinateY, 0, level.decryptedGridHeight + 1, where + ".gridCoordinateY",
                "the grid's rows");
    check.Colour(path.colorTypeValue, where + ".colorTypeValue");
  }
  for (size_t i = 0; i < level.obstacleCoordinates.size(); ++i) {
    check.InnerCell(level.obstacleCoordinates[i], level, fmt::format("obstacleCoordinates[{}]", i));
  }
  for (size_t g = 0; g < level.rewardObstacles.size(); ++g) {
    const auto& cells = level.rewardObstacles[g].obstacleCoordinates;
    for (size_t i = 0; i < cells.size(); ++i) {
      check.InnerCell(cells[i], level, fmt::format("rewardObstacles[{}].obstacleCoordinates[{}]", g, i));
    }
  }
  for (size_t i = 0; i < level.gatesData.size(); ++i) {
    const auto& gate = level.gatesData[i];
    std::string where = fmt::format("gatesData[{}]", i);
    check.Range(int32_t(gate.decryptMatchedGateIds.size()), 0, MaxLevelGateCups, where + ".matchedGateIds count",
                "the cup counts");
    for (size_t c = 0; c < gate.decryptMatchedGateIds.size(); ++c) {
      // Uses the ids as Decrypt left them, decoded or copied, so one test serves both settings of
      // coolValue.
      check.Colour(gate.decryptMatchedGateIds[c], fmt::format("{}.matchedGateIds[{}]", where, c));
    }
    check.NotNegative(gate.iceCount, where + ".iceCount");
  }
  for (size_t i = 0; i < level.blocksData.size(); ++i) {
    const auto& block = level.blocksData[i];
    std::string where = fmt::format("blocksData[{}]", i);
    // Decrypt casts the decoded number to BlockType without testing it, so this is where a number
    // that has no shape is refused.
    check.Range(int32_t(block.decryptedBlockType), 0, BlockTypeCount - 1, where + ".blockType", "the box shapes");
    check.Colour(block.decryptedMatchedGateId, where + ".matchedGateId");
    // Tested only for a box with a layer; without one, the stored number may be anything.
    if (block.hasLayer) check.Colour(block.layerMatchedGateId, where + ".layerMatchedGateId");
    for (size_t s = 0; s < block.segmentsColor.size(); ++s) {
      check.Colour(block.segmentsColor[s], fmt::format("{}.segmentsColor[{}]", where, s));
    }
    // Unlike the layer colour, these are tested whatever their flags say: an iceCount of -1 fails
    // even when hasIce is false.
    check.NotNegative(block.iceCount, where + ".iceCount");
    check.NotNegative(block.moveBasedBombCount, where + ".moveBasedBombCount");
    check.NotNegative(block.bombDuration, where + ".bombDuration");
  }
}

}  // namespace

// Returns the level in its stored form, with the codes not yet decoded. Unreadable text is
// reported directly; a readable root that is not an object, such as [], is caught by the Fields
// constructor and reported as "the level is not an object".
platform::Result<LevelData> ParseLevelData(std::string_view json, std::string_view key) {
  auto root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) return platform::Error{fmt::format("{}: the level is not readable JSON", key)};
  try {
    return ReadLevel(Fields(root, "", key));
  } catch (const Fault& fault) {
    return platform::Error{fault.message};
  }
}

// Writes the stored codes and never the decrypted fields, so it needs no keys, and a change made
// only to a decrypted field is lost.
std::string LevelDataToJson(const LevelData& level) {
  OrderedJson root;
  root["levelIndex"] = level.levelIndex;
  root["playTime"] = level.playTime;
  // Enumerations go out as numbers, the form that Fields::Enum reads back.
  root["difficultyType"] = int32_t(level.difficultyType);
  const auto& camera = level.cameraData;
  root["cameraData"] = {{"positionX", camera.positionX},
                        {"positionY", camera.positionY},
                        {"positionZ", camera.positionZ},
                        {"rotation", camera.rotation},
                        {"fov", camera.fov}};
  root["isGateMovingOpenCloseMechanicInversed"] = level.isGateMovingOpenCloseMechanicInversed;
  root["colorPathsData"] = ListJson(level.colorPathsData, [](const LevelGridColorPathData& path) {
    return OrderedJson{{"gridCoordinateX", path.gridCoordinateX},
                       {"gridCoordinateY", path.gridCoordinateY},
                       {"colorTypeValue", path.colorTypeValue}};
  });
  root["obstacleCoordinates"] = ListJson(level.obstacleCoordinates, CellJson);
  root["rewardObstacles"] = ListJson(level.rewardObstacles, [](const LevelRewardObstacles& group) {
    // The double braces matter: the inner pair is a key with its value and the outer one the
    // object. With a single pair the result would be a two-element array.
    return OrderedJson{{"obstacleCoordinates", ListJson(group.obstacleCoordinates, CellJson)}};
  });
  root["gatesData"] = ListJson(level.gatesData, [](const LevelGateData& gate) {
    // The ids are copied as stored, so they still match the coolValue written with the level.
    return OrderedJson{{"matchedGateIds", gate.matchedGateIds},
                       {"hasStar", gate.hasStar},
                       {"hasOpenCloseMechanic", gate.hasOpenCloseMechanic},
                       {"isClosedAtFirst", gate.isClosedAtFirst},
                       {"isLocked", gate.isLocked},
                       {"lockId", gate.lockId},
                       {"hasIce", gate.hasIce},
                       {"iceCount", gate.iceCount},
                       {"hasMovingOpenCloseMechanic", gate.hasMovingOpenCloseMechanic},
                       {"horizontalPositionValue", gate.horizontalPositionValue},
                       {"verticalPositionValue", gate.verticalPositionValue},
                       {"locationOrientationType", int32_t(gate.locationOrientationType)},
                       {"trackOrientationType", int32_t(gate.trackOrientationType)}};
  });
  // The names must match those in ReadBlock. A mismatch in an optional one would not fail on
  // reading but silently return the default; a mismatch in a required one is reported as missing.
  root["blocksData"] = ListJson(level.blocksData, [](const LevelBlockData& block) {
    return OrderedJson{{"visualDirectionType", int32_t(block.visualDirectionType)},
                       {"hasStar", block.hasStar},
                       {"hasLayer", block.hasLayer},
                       {"layerMatchedGateId", block.layerMatchedGateId},
                       {"hasIce", block.hasIce},
                       {"iceCount", block.iceCount},
                       {"hasBomb", block.hasBomb},
                       {"hasMoveBasedBomb", block.hasMoveBasedBomb},
                       {"hasMovementBlocked", block.hasMovementBlocked},
                       {"bombDuration", block.bombDuration},
                       {"moveBasedBombCount", block.moveBasedBombCount},
                       {"isHoldingGateKey", block.isHoldingGateKey},
                       {"gateKeyId", block.gateKeyId},
                       {"isLimitedLid", block.isLimitedLid},
                       {"isLidOpenAtStart", block.isLidOpenAtStart},
                       {"isKey", block.isKey},
                       {"isLock", block.isLock},
                       {"isScrewdriver", block.isScrewdriver},
                       {"isScrewLock", block.isScrewLock},
                       {"screwdriverId", block.screwdriverId},
                       {"isJoinedGroup", block.isJoinedGroup},
                       {"joinedGroupId", block.joinedGroupId},
                       {"screwsMatchedData", ListJson(block.screwsMatchedData,
                                                      [](const LevelBlockScrewMatchedData& screw) {
                                                        return OrderedJson{{"id", screw.id},
                                                                           {"screwdriverId", screw.screwdriverId}};
                                                      })},
                       {"segmentsColor", block.segmentsColor},
                       {"blockType", block.blockType},
                       {"matchedGateId", block.matchedGateId},
                       {"horizontalPositionValue", block.horizontalPositionValue},
                       {"verticalPositionValue", block.verticalPositionValue},
                       {"rotationX", block.rotationX},
                       {"rotationY", block.rotationY},
                       {"rotationZ", block.rotationZ}};
  });
  root["gridWidth"] = level.gridWidth;
  root["gridHeight"] = level.gridHeight;
  root["coolValue"] = level.coolValue;
  // Breaks the text into lines, indented by one space per nesting level.
  return root.dump(1);
}

// Derives the decrypted fields from the stored ones and leaves those unchanged, so running it
// twice gives the same result. It tests nothing: a wrong key yields wrong numbers, not an error.
void Decrypt(LevelData& level, const IntegerEncryptor& codec) {
  // The level's own index is the multiplier, so changing levelIndex without encoding the values
  // again makes them decode wrongly.
  auto decode = [&](int32_t value) { return codec.Decode(value, level.levelIndex); };
  auto position = [&](int32_t horizontal, int32_t vertical) {
    // Whole numbers up to 16777216 in size convert to float exactly.
    return engine::Vec3(float(decode(horizontal)), float(decode(vertical)), 0.0f);
  };
  level.decryptedGridWidth = decode(level.gridWidth);
  level.decryptedGridHeight = decode(level.gridHeight);
  for (auto& path : level.colorPathsData) {
    path.decryptedGridCoordinateX = decode(path.gridCoordinateX);
    path.decryptedGridCoordinateY = decode(path.gridCoordinateY);
  }
  auto decodeCell = [&](LevelGridCoordinateData& cell) {
    cell.decryptedX = decode(cell.x);
    cell.decryptedY = decode(cell.y);
  };
  for (auto& cell : level.obstacleCoordinates) decodeCell(cell);
  for (auto& group : level.rewardObstacles) {
    for (auto& cell : group.obstacleCoordinates) decodeCell(cell);
  }
  for (auto& gate : level.gatesData) {
    gate.decryptedPosition = position(gate.horizontalPositionValue, gate.verticalPositionValue);
    // Without this, a second run would append the ids again and could break the limit on cups.
    gate.decryptMatchedGateIds.clear();
    // Decoding an id that was stored plain would garble it, hence the choice by coolValue. The
    // box's matchedGateId below is decoded regardless.
    for (int32_t id : gate.matchedGateIds) gate.decryptMatchedGateIds.push_back(level.coolValue ? decode(id) : id);
  }
  for (auto& block : level.blocksData) {
    block.decryptedBlockType = BlockType(decode(block.blockType));
    block.decryptedMatchedGateId = decode(block.matchedGateId);
    block.decryptedPosition = position(block.horizontalPositionValue, block.verticalPositionValue);
    // Each angle is scrambled separately as a whole number and becomes a float only after
    // decoding.
    block.decryptedRotation = {float(decode(block.rotationX)), float(decode(block.rotationY)),
                               float(decode(block.rotationZ))};
  }
}

// Expects a level that has been through Decrypt. The key serves only to name the level in the
// message.
platform::Status ValidateDecoded(const LevelData& level, std::string_view key) {
  try {
    Check(level, Checker(key));
  } catch (const Fault& fault) {
    return platform::Error{fault.message};
  }
  return {};
}

// Works on a copy, so the caller's stored level stays as it was, whether or not decoding succeeds.
platform::Result<LevelData> DecodeLevel(const LevelData& stored, const IntegerEncryptor& codec, std::string_view key) {
  LevelData level = stored;
  Decrypt(level, codec);
  // The half-usable copy is dropped on failure: the caller gets either a fully checked level or
  // the message, never both.
  if (auto status = ValidateDecoded(level, key); !status) return platform::Error{status.Message()};
  return level;
}

}  // namespace data
