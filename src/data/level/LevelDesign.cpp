/*
 * Turns a level design into JSON text and back, keeps it in a file named by its level number, and
 * converts it into the encoded LevelData form. Reading walks the parsed tree through Fields
 * objects that carry the path of the current member. The first bad value throws a Fault, which
 * ParseLevelDesign catches and returns as an error, so no Fault leaves this code. The same member
 * tables drive reading and writing, which keeps the two in step for the plain members.
 * ConvertDesign goes one way: it rounds positions and rotations to whole numbers and drops the
 * members that LevelData has no place for.
 */
#include "data/level/LevelDesign.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace data {

namespace {

using Json = nlohmann::ordered_json;

// Thrown by Fields and turned into a platform::Error by ParseLevelDesign. Code that builds a
// Fields anywhere else has to catch it too.
struct Fault {
  std::string message;
};

// A plain member of a record: its JSON name and where it lives.
template <class Record>
struct Members {
  // The three lists differ in how a value is checked: flags must be JSON booleans, integers must
  // be whole and fit 32 bits, numbers may have a fraction but must fit a float. The order inside a
  // list is also the order of the members in the written text.
  std::vector<std::pair<const char*, bool Record::*>> flags;
  std::vector<std::pair<const char*, int32_t Record::*>> integers;
  std::vector<std::pair<const char*, float Record::*>> numbers;
};

// A member entered here is both read and written. ConvertDesign copies gate members by hand, so
// one that the level needs must be added there as well. The uid, the cup colours and the two
// orientations are missing here because ReadDesign and LevelDesignToJson treat them separately.
const Members<LevelDesignGateData>& GateMembers() {
  using G = LevelDesignGateData;
  // Built at the first call and shared by later ones, so the reference that is returned stays
  // valid.
  static const Members<G> members{
      {{"hasStar", &G::hasStar},
       {"hasOpenCloseMechanic", &G::hasOpenCloseMechanic},
       {"isClosedAtFirst", &G::isClosedAtFirst},
       {"isLocked", &G::isLocked},
       {"hasIce", &G::hasIce},
       {"hasMovingOpenCloseMechanic", &G::hasMovingOpenCloseMechanic}},
      {{"lockId", &G::lockId}, {"iceCount", &G::iceCount}},
      {{"horizontalPositionValue", &G::horizontalPositionValue}, {"verticalPositionValue", &G::verticalPositionValue}}};
  return members;
}

// The block's shape, direction, screws and segment colours are handled outside this table, since
// they are enums or lists. Positions and rotations are floats here and become whole numbers only
// in ConvertDesign.
const Members<LevelDesignBlockData>& BlockMembers() {
  using B = LevelDesignBlockData;
  static const Members<B> members{{{"hasStar", &B::hasStar},
                                   {"hasLayer", &B::hasLayer},
                                   {"hasMovementBlocked", &B::hasMovementBlocked},
                                   {"isLimitedLid", &B::isLimitedLid},
                                   {"isLidOpenAtStart", &B::isLidOpenAtStart},
                                   {"hasIce", &B::hasIce},
                                   {"hasBomb", &B::hasBomb},
                                   {"hasMoveBasedBomb", &B::hasMoveBasedBomb},
                                   {"isHoldingGateKey", &B::isHoldingGateKey},
                                   {"isKey", &B::isKey},
                                   {"isLock", &B::isLock},
                                   {"isScrewdriver", &B::isScrewdriver},
                                   {"isScrewLock", &B::isScrewLock},
                                   {"isJoinedGroup", &B::isJoinedGroup}},
                                  {{"blockUid", &B::blockUid},
                                   {"matchedGateId", &B::matchedGateId},
                                   {"layerMatchedGateId", &B::layerMatchedGateId},
                                   {"iceCount", &B::iceCount},
                                   {"moveBasedBombCount", &B::moveBasedBombCount},
                                   {"gateKeyId", &B::gateKeyId},
                                   {"screwdriverId", &B::screwdriverId},
                                   {"joinedGroupId", &B::joinedGroupId},
                                   {"shuffledCode", &B::shuffledCode}},
                                  {{"bombDuration", &B::bombDuration},
                                   {"horizontalPositionValue", &B::horizontalPositionValue},
                                   {"verticalPositionValue", &B::verticalPositionValue},
                                   {"rotationX", &B::rotationX},
                                   {"rotationY", &B::rotationY},
                                   {"rotationZ", &B::rotationZ}}};
  return members;
}

// The two empty lists stand for flags and integers, which the camera does not have; they must
// stay, because the lists are matched by position.
const Members<LevelDesignCameraData>& CameraMembers() {
  using C = LevelDesignCameraData;
  static const Members<C> members{{},
                                  {},
                                  {{"positionX", &C::positionX},
                                   {"positionY", &C::positionY},
                                   {"positionZ", &C::positionZ},
                                   {"rotation", &C::rotation},
                                   {"fov", &C::fov}}};
  return members;
}

// The members of one JSON object, read with the path that errors name.
class Fields {
 public:
  // Keeps a reference to `object`, not a copy, so the JSON value must outlive this Fields. The
  // path is empty only for the root, which errors call "the design". A null or a number standing
  // as a list item is refused here.
  Fields(const Json& object, std::string path) : _object(object), _path(std::move(path)) {
    if (!_object.is_object()) throw Fault{fmt::format("{} is not an object", _path.empty() ? "the design" : _path)};
  }

  // Builds the path for errors: "levelIndex" at the root, without a leading dot, and
  // "gatesData[2].lockId" for a member of the third gate.
  std::string Where(std::string_view name) const {
    return _path.empty() ? std::string(name) : fmt::format("{}.{}", _path, name);
  }

  // An absent optional member gives 0 without a range check, so a range passed for an optional
  // member should contain 0. The result is 64 bits wide so that a full uint32_t range also fits.
  int64_t Whole(const char* name, int64_t low, int64_t high, bool required = false) const {
    const Json* value = Find(name, required);
    return value ? WholeFrom(*value, Where(name), low, high) : 0;
  }
  // The cast cannot lose anything, as the range passed to Whole is exactly that of int32_t.
  int32_t Int(const char* name, bool required = false) const {
    return int32_t(Whole(name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), required));
  }
  // Accepts 0 to count - 1, so a count of 3 allows 0, 1 and 2. This relies on the enum's values
  // running from 0 without gaps. An absent member becomes the value 0.
  template <class E>
  E Enum(const char* name, int32_t count) const {
    return E(Whole(name, 0, count - 1));
  }
  // Numbers are not taken as flags: 1 is an error, not true.
  bool Bool(const char* name) const {
    const Json* value = Find(name, false);
    if (!value) return false;
    if (!value->is_boolean()) throw Fault{Where(name) + " is not true or false"};
    return value->get<bool>();
  }
  float Float(const char* name) const {
    const Json* value = Find(name, false);
    if (!value) return 0.0f;
    if (!value->is_number()) throw Fault{Where(name) + " is not a number"};
    double number = value->get<double>();
    // The check comes before the narrowing because a value such as 1e39 is a finite double but
    // lies beyond the largest float.
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
      throw Fault{Where(name) + " is not a finite 32-bit number"};
    return float(number);
  }
  // Each item is checked by itself and named by its index, as in "gatesData[0].matchedGateIds[3]".
  // An absent list gives an empty one.
  std::vector<int32_t> Ints(const char* name) const {
    std::vector<int32_t> values;
    if (const Json* list = ListAt(name))
      for (size_t i = 0; i < list->size(); ++i)
        values.push_back(int32_t(WholeFrom((*list)[i], fmt::format("{}[{}]", Where(name), i),
                                           std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    return values;
  }
  // Calls `read` with a Fields for each item, in list order. That Fields is a temporary, so `read`
  // must return a finished value and not keep a reference to it.
  template <class T, class Read>
  std::vector<T> List(const char* name, Read read) const {
    std::vector<T> items;
    if (const Json* list = ListAt(name))
      for (size_t i = 0; i < list->size(); ++i)
        items.push_back(read(Fields((*list)[i], fmt::format("{}[{}]", Where(name), i))));
    return items;
  }
  Fields Object(const char* name) const {
    // Static because the returned Fields keeps a reference: a local empty object would be gone by
    // the time it is read. An absent object thus reads like one with no members, and its optional
    // members become 0 or false.
    static const Json empty = Json::object();
    const Json* value = Find(name, false);
    return Fields(value ? *value : empty, Where(name));
  }
  // Assigns each member in the table, even when the JSON lacks it. An absent member therefore
  // becomes false or 0, whatever default the record declares.
  template <class Record>
  void Plain(Record& record, const Members<Record>& members) const {
    for (auto [name, member] : members.flags) record.*member = Bool(name);
    for (auto [name, member] : members.integers) record.*member = Int(name);
    for (auto [name, member] : members.numbers) record.*member = Float(name);
  }

 private:
  // A member set to null counts as absent: it is refused when required and otherwise takes the
  // default. The pointer leads into the parsed tree and is valid as long as that tree is.
  const Json* Find(const char* name, bool required) const {
    auto found = _object.find(name);
    if (found == _object.end() || found->is_null()) {
      if (required) throw Fault{Where(name) + " is missing"};
      return nullptr;
    }
    return &*found;
  }
  // Returns null for an absent list, which callers treat as empty; a value of another type is an
  // error.
  const Json* ListAt(const char* name) const {
    const Json* list = Find(name, false);
    if (list && !list->is_array()) throw Fault{Where(name) + " is not a list"};
    return list;
  }
  // Needs `high` to be 0 or more, since it is compared as an unsigned number. A value written as
  // 3.0 is refused, because the parser stores it as floating point.
  static int64_t WholeFrom(const Json& value, const std::string& where, int64_t low, int64_t high) {
    if (!value.is_number_integer()) throw Fault{where + " is not a whole number"};
    // Must come before the signed read. 18446744073709551615 read as int64_t would turn into -1
    // and pass the range of an ordinary integer.
    bool tooLarge = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(high);
    if (tooLarge) throw Fault{fmt::format("{} is {}, outside {}..{}", where, value.get<uint64_t>(), low, high)};
    int64_t number = value.get<int64_t>();
    if (number < low || number > high) throw Fault{fmt::format("{} is {}, outside {}..{}", where, number, low, high)};
    return number;
  }

  const Json& _object;
  std::string _path;
};

// Writes members that are false or 0 too, so a saved design shows each plain member. A float is
// stored as a double, so the text may show more digits than were entered, yet it reads back as the
// same float.
template <class Record>
void WritePlain(Json& object, const Record& record, const Members<Record>& members) {
  for (auto [name, member] : members.flags) object[name] = record.*member;
  for (auto [name, member] : members.integers) object[name] = record.*member;
  for (auto [name, member] : members.numbers) object[name] = record.*member;
}

// Both coordinates are optional, so a cell written as {} is (0, 0). Whether the cell lies on the
// board is not checked here.
LevelDesignGridCoordinateData ReadCell(const Fields& f) { return {f.Int("x"), f.Int("y")}; }
// A braced list of pairs that each start with a string becomes a JSON object, not an array of
// arrays.
Json CellJson(int32_t x, int32_t y) { return Json{{"x", x}, {"y", y}}; }

template <class T, class Write>
Json ListJson(const std::vector<T>& items, Write write) {
  // Starts as an array because a default Json is null, and an empty list would then be written as
  // null instead of [].
  Json list = Json::array();
  for (const auto& item : items) list.push_back(write(item));
  return list;
}

// Only the level index and the two grid sizes are required. Types, 32-bit ranges and enum ranges
// are checked; board sizes, colours and cells are taken as they stand. Reading stops at the first
// fault, so an error names one member even if several are bad.
LevelDesignData ReadDesign(const Fields& f) {
  LevelDesignData design;
  design.levelIndex = f.Int("levelIndex", true);
  design.gridWidth = f.Int("gridWidth", true);
  design.gridHeight = f.Int("gridHeight", true);
  design.playTime = f.Int("playTime");
  design.difficultyType = f.Enum<LevelDifficultyType>("difficultyType", 3);
  f.Object("cameraData").Plain(design.cameraData, CameraMembers());
  design.gridColorPathsData = f.List<LevelDesignGridColorPathData>("gridColorPathsData", [](const Fields& path) {
    // A tile without a gridCoordinate gets (0, 0). A tile without a colour gets 0, not the -1 that
    // ConvertDesign skips.
    auto cell = ReadCell(path.Object("gridCoordinate"));
    return LevelDesignGridColorPathData{{cell.x, cell.y}, path.Int("colorTypeValue")};
  });
  design.obstacleCoordinates = f.List<LevelDesignGridCoordinateData>("obstacleCoordinates", ReadCell);
  design.rewardObstacles = f.List<LevelDesignRewardCoordinateData>("rewardObstacles", [](const Fields& group) {
    return LevelDesignRewardCoordinateData{group.List<LevelDesignGridCoordinateData>("obstacleCoordinates", ReadCell)};
  });
  design.gatesData = f.List<LevelDesignGateData>("gatesData", [](const Fields& g) {
    LevelDesignGateData gate;
    // Read with Whole because a uid may reach 4294967295, while Int stops at 2147483647.
    gate.uid = uint32_t(g.Whole("uid", 0, std::numeric_limits<uint32_t>::max()));
    gate.matchedGateIds = g.Ints("matchedGateIds");
    g.Plain(gate, GateMembers());
    gate.locationOrientationType = g.Enum<GridGateLocationOrientationType>("locationOrientationType", 4);
    gate.trackOrientationType = g.Enum<GridGateTrackDirectionType>("trackOrientationType", 5);
    return gate;
  });
  design.blocksData = f.List<LevelDesignBlockData>("blocksData", [](const Fields& b) {
    LevelDesignBlockData block;
    // Order does not matter between this and the lines below: the table and the separately read
    // members do not overlap.
    b.Plain(block, BlockMembers());
    block.blockType = b.Enum<BlockType>("blockType", BlockTypeCount);
    block.visualDirectionType = b.Enum<DirectionType>("visualDirectionType", 3);
    block.screwsMatchedData = b.List<LevelBlockScrewMatchedData>("screwsMatchedData", [](const Fields& s) {
      return LevelBlockScrewMatchedData{s.Int("id"), s.Int("screwdriverId")};
    });
    block.segmentsColor = b.Ints("segmentsColor");
    return block;
  });
  return design;
}

}  // namespace

// Saving and loading both build the name here, so a design saved as level 12 is found again as
// "Level_12.json".
std::string LevelDesignFileName(int32_t levelIndex) { return fmt::format("Level_{}.json", levelIndex); }

platform::Result<LevelDesignData> ParseLevelDesign(std::string_view text) {
  // The last argument turns off the parser's exceptions; bad syntax gives a discarded value
  // instead, tested on the next line.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return platform::Error{"level design: not JSON text"};
  try {
    // The Fields objects refer into `root`, which lives until this function returns, and the
    // design holds its own copies of what was read.
    return ReadDesign(Fields(root, ""));
  } catch (const Fault& fault) {
    return platform::Error{"level design: " + fault.message};
  }
}

std::string LevelDesignToJson(const LevelDesignData& design) {
  // The ordered JSON type keeps members in the order they are added, so the order of the
  // assignments below is the layout of the file, and equal designs give equal text.
  Json root;
  root["levelIndex"] = design.levelIndex;
  root["gridWidth"] = design.gridWidth;
  root["gridHeight"] = design.gridHeight;
  root["playTime"] = design.playTime;
  // Enums are written as their numbers. Reordering an enum's values would change the meaning of
  // designs already saved.
  root["difficultyType"] = int32_t(design.difficultyType);
  Json camera = Json::object();
  WritePlain(camera, design.cameraData, CameraMembers());
  root["cameraData"] = camera;
  root["gridColorPathsData"] = ListJson(design.gridColorPathsData, [](const LevelDesignGridColorPathData& path) {
    return Json{{"gridCoordinate", CellJson(path.gridCoordinate.x, path.gridCoordinate.y)},
                {"colorTypeValue", path.colorTypeValue}};
  });
  auto cell = [](const LevelDesignGridCoordinateData& c) { return CellJson(c.x, c.y); };
  root["obstacleCoordinates"] = ListJson(design.obstacleCoordinates, cell);
  root["rewardObstacles"] = ListJson(design.rewardObstacles, [&](const LevelDesignRewardCoordinateData& group) {
    return Json{{"obstacleCoordinates", ListJson(group.obstacleCoordinates, cell)}};
  });
  root["gatesData"] = ListJson(design.gatesData, [](const LevelDesignGateData& gate) {
    // The uid and colours go in first, so they head each gate in the text; the plain members
    // follow in table order.
    Json object{{"uid", gate.uid}, {"matchedGateIds", gate.matchedGateIds}};
    WritePlain(object, gate, GateMembers());
    object["locationOrientationType"] = int32_t(gate.locationOrientationType);
    object["trackOrientationType"] = int32_t(gate.trackOrientationType);
    return object;
  });
  root["blocksData"] = ListJson(design.blocksData, [](const LevelDesignBlockData& block) {
    Json object{{"blockType", int32_t(block.blockType)}, {"visualDirectionType", int32_t(block.visualDirectionType)}};
    WritePlain(object, block, BlockMembers());
    object["screwsMatchedData"] = ListJson(block.screwsMatchedData, [](const LevelBlockScrewMatchedData& screw) {
      return Json{{"id", screw.id}, {"screwdriverId", screw.screwdriverId}};
    });
    object["segmentsColor"] = block.segmentsColor;
    return object;
  });
  return root.dump(2) + "\n";
}

// Takes the file name from the design's own levelIndex and returns the full path. The folder is
// created first, as the write goes into it. A failure of either step is returned with its message.
platform::Result<std::filesystem::path> SaveLevelDesign(platform::FileSystem& files,
                                                        const std::filesystem::path& folder,
                                                        const LevelDesignData& design) {
  if (auto made = files.CreateDirectories(folder); !made) return platform::Error{made.Message()};
  std::filesystem::path path = folder / LevelDesignFileName(design.levelIndex);
  if (auto written = files.WriteFileAtomic(path, LevelDesignToJson(design)); !written)
    return platform::Error{written.Message()};
  return path;
}

// Has three outcomes: a design, an empty optional when there is no such file, and an error when
// the file cannot be read or parsed. Callers must check the result first and then the optional.
platform::Result<std::optional<LevelDesignData>> LoadLevelDesign(platform::FileSystem& files,
                                                                 const std::filesystem::path& folder,
                                                                 int32_t levelIndex) {
  std::filesystem::path path = folder / LevelDesignFileName(levelIndex);
  if (!files.Exists(path)) return std::optional<LevelDesignData>();
  auto text = files.ReadFile(path);
  if (!text) return platform::Error{text.Message()};
  auto design = ParseLevelDesign(text.Value());
  // Puts the path before the parser's message, giving for example "Level_12.json: level design:
  // gridWidth is missing" after the folder.
  if (!design) return platform::Error{fmt::format("{}: {}", path.string(), design.Message())};
  return std::optional<LevelDesignData>(std::move(design.Value()));
}

// Rounds to the nearest whole number, and a half to the even neighbour: 2.5 gives 2, 3.5 gives 4,
// -2.5 gives -2.
int32_t RoundHalfToEven(float value) {
  // floor rounds down for negative values too, so `rest` stays from 0 up to, but not including, 1.
  // For -2.5, `whole` is -3 and `rest` is 0.5; -3 is odd, so 1 is added and the result is -2.
  double whole = std::floor(double(value));
  double rest = double(value) - whole;
  // fmod keeps the sign, giving -1 for -3, so oddness is tested as "not 0" and not as "equal to
  // 1".
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  // Casting a double outside the int32_t range is undefined, so it is limited first: 3e9 becomes
  // 2147483647. A double holds both limits exactly.
  whole = std::clamp(whole, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
  return int32_t(whole);
}

// Fills only the stored members; the decoded ones keep their defaults until the level is decoded.
// The gates' uid and the blocks' blockUid and shuffledCode have no counterpart in LevelData and
// are left out. The design is not validated here.
LevelData ConvertDesign(const LevelDesignData& design, const IntegerEncryptor& codec, bool coolStuff) {
  const int32_t index = design.levelIndex;
  // Every encoded value uses the design's level index as its key, so the result cannot be
  // renumbered by changing levelIndex alone; it has to be converted again.
  auto encode = [&](int32_t value) { return codec.Encode(value, index); };
  // The codec works on integers, so fractions are lost before encoding: a position of 1.5 is
  // stored as 2, and so is 2.5.
  auto encodeRounded = [&](float value) { return encode(RoundHalfToEven(value)); };
  auto cell = [&](const LevelDesignGridCoordinateData& c) {
    LevelGridCoordinateData stored;
    stored.x = encode(c.x);
    stored.y = encode(c.y);
    return stored;
  };

  LevelData level;
  // Stored plain, since decoding needs it to undo the other values.
  level.levelIndex = index;
  level.playTime = design.playTime;
  level.difficultyType = design.difficultyType;
  const auto& camera = design.cameraData;
  // Adds the 10 that the stored fov carries, so a design value of 50 is stored as 60. Code that
  // turns a level back into a design must subtract it.
  level.cameraData = {camera.positionX, camera.positionY, camera.positionZ, camera.rotation, camera.fov + 10.0f};
  for (const auto& path : design.gridColorPathsData) {
    // A tile with colour -1 is left out, so the level may hold fewer path tiles than the design
    // and their indices need not match.
    if (path.colorTypeValue == -1) continue;
    LevelGridColorPathData stored;
    stored.gridCoordinateX = encode(path.gridCoordinate.x);
    stored.gridCoordinateY = encode(path.gridCoordinate.y);
    // The colour stays plain while the tile's coordinates are encoded.
    stored.colorTypeValue = path.colorTypeValue;
    level.colorPathsData.push_back(stored);
  }
  for (const auto& c : design.obstacleCoordinates) level.obstacleCoordinates.push_back(cell(c));
  for (const auto& group : design.rewardObstacles) {
    // The reference stays valid because nothing is added to the outer list until this group is
    // filled.
    LevelRewardObstacles& stored = level.rewardObstacles.emplace_back();
    for (const auto& c : group.obstacleCoordinates) stored.obstacleCoordinates.push_back(cell(c));
  }
  for (const auto& gate : design.gatesData) {
    LevelGateData& stored = level.gatesData.emplace_back();
    // The order is kept, as the first colour is the front of the queue. Whether the colours are
    // encoded depends on `coolStuff` alone and is the same for all gates of the level.
    for (int32_t colour : gate.matchedGateIds) stored.matchedGateIds.push_back(coolStuff ? encode(colour) : colour);
    stored.hasStar = gate.hasStar;
    stored.hasOpenCloseMechanic = gate.hasOpenCloseMechanic;
    stored.isClosedAtFirst = gate.isClosedAtFirst;
    stored.isLocked = gate.isLocked;
    stored.lockId = gate.lockId;
    stored.hasIce = gate.hasIce;
    stored.iceCount = gate.iceCount;
    stored.hasMovingOpenCloseMechanic = gate.hasMovingOpenCloseMechanic;
    stored.horizontalPositionValue = encodeRounded(gate.horizontalPositionValue);
    stored.verticalPositionValue = encodeRounded(gate.verticalPositionValue);
    stored.locationOrientationType = gate.locationOrientationType;
    stored.trackOrientationType = gate.trackOrientationType;
  }
  for (const auto& block : design.blocksData) {
    LevelBlockData& stored = level.blocksData.emplace_back();
    stored.visualDirectionType = block.visualDirectionType;
    stored.hasStar = block.hasStar;
    stored.hasLayer = block.hasLayer;
    // The layer colour, like the segment colours further down, is copied plain, whereas
    // matchedGateId is encoded.
    stored.layerMatchedGateId = block.layerMatchedGateId;
    stored.hasIce = block.hasIce;
    stored.iceCount = block.iceCount;
    stored.hasBomb = block.hasBomb;
    stored.hasMoveBasedBomb = block.hasMoveBasedBomb;
    stored.hasMovementBlocked = block.hasMovementBlocked;
    stored.bombDuration = block.bombDuration;
    stored.moveBasedBombCount = block.moveBasedBombCount;
    stored.isHoldingGateKey = block.isHoldingGateKey;
    stored.gateKeyId = block.gateKeyId;
    stored.isLimitedLid = block.isLimitedLid;
    stored.isLidOpenAtStart = block.isLidOpenAtStart;
    stored.isKey = block.isKey;
    stored.isLock = block.isLock;
    stored.isScrewdriver = block.isScrewdriver;
    stored.isScrewLock = block.isScrewLock;
    stored.screwdriverId = block.screwdriverId;
    stored.isJoinedGroup = block.isJoinedGroup;
    stored.joinedGroupId = block.joinedGroupId;
    stored.screwsMatchedData = block.screwsMatchedData;
    stored.segmentsColor = block.segmentsColor;
    // The shape is encoded as its enum number, so that number is part of the stored format.
    stored.blockType = encode(int32_t(block.blockType));
    stored.matchedGateId = encode(block.matchedGateId);
    stored.horizontalPositionValue = encodeRounded(block.horizontalPositionValue);
    stored.verticalPositionValue = encodeRounded(block.verticalPositionValue);
    stored.rotationX = encodeRounded(block.rotationX);
    stored.rotationY = encodeRounded(block.rotationY);
    stored.rotationZ = encodeRounded(block.rotationZ);
  }
  level.gridWidth = encode(design.gridWidth);
  level.gridHeight = encode(design.gridHeight);
  // Must match the choice made for the cup colours above, because this flag is the level's only
  // record of whether they are encoded.
  level.coolValue = coolStuff;
  return level;
}

}  // namespace data
