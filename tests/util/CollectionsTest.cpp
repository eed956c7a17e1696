/*
 * Pins down how the list, enumeration, layer mask and dictionary helpers treat ordinary and edge
 * input. The list tests call the helpers on small literal lists and check both the returned value
 * and what is left in the list. The enumeration tests rest on the two EnumValues tables below,
 * which supply the names and the set of valid values. Random helpers are tested by seeding: a
 * second source or list with the same seed predicts the result.
 */
#include "util/Collections.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UtilFixture.h"

using namespace util;

namespace {

// The signed underlying type with a negative value matters: Pear is -1, which reads as 0xFF when
// unsigned, so it sorts last instead of first.
enum class Fruit : int8_t { Apple = 3, Pear = -1, Plum = 0 };
enum class Bits : uint8_t { None = 0, A = 1, B = 2, C = 4, AB = 3 };

}  // namespace

template <>
struct util::EnumValues<Fruit> {
  // Listed neither by value nor by unsigned bits, so a draw that simply followed this table would
  // differ from the order expected in EnumerationsByName.
  static constexpr std::pair<Fruit, std::string_view> list[] = {
      {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}};
};
template <>
struct util::EnumValues<Bits> {
  static constexpr std::pair<Bits, std::string_view> list[] = {
      {Bits::None, "None"}, {Bits::A, "A"}, {Bits::B, "B"}, {Bits::C, "C"}, {Bits::AB, "AB"}};
};

namespace {

using Letters = std::vector<std::string>;

class CollectionsTest : public util::testing::UtilTest {};

TEST_F(CollectionsTest, EmptyListsGiveDefaults) {
  Letters empty;
  // Accepts everything, so only the emptiness of the list can lead to the defaults.
  auto any = [](const std::string&) { return true; };
  EXPECT_EQ(First(empty, any), "");
  EXPECT_EQ(FirstIndex(empty, any), -1);
  EXPECT_EQ(Count(empty, any), 0);
  EXPECT_EQ(BinarySearch(empty, any), "");
  EXPECT_EQ(RandomIndex(empty), 0);
  EXPECT_EQ(Deque(empty), "");
  EXPECT_EQ(Pop(empty), "");
  EXPECT_EQ(Peek(empty), "");
  EXPECT_TRUE(empty.empty());
  EXPECT_THROW(RandomElement(empty), std::out_of_range);
  EXPECT_THROW(GetRandomFromList(empty), std::out_of_range);
  EXPECT_TRUE(Shift(std::vector<int>{}, 2).empty());
}

TEST_F(CollectionsTest, EndsOfAList) {
  Letters abc{"A", "B", "C"};
  EXPECT_EQ(Peek(abc), "A");
  // Deque takes from the back and Pop from the front, which leaves only B here.
  EXPECT_EQ(Deque(abc), "C");
  EXPECT_EQ(Pop(abc), "A");
  EXPECT_EQ(abc, Letters{"B"});
  std::vector<int> two{4, 5};
  // An index equal to the size appends a default value, so the list grows from 2 to 3. Index 5
  // then lies beyond the size and throws.
  EXPECT_EQ(GetSafe(two, 2), 0);
  EXPECT_EQ(two.size(), 3u);
  EXPECT_THROW(GetSafe(two, 5), std::out_of_range);
}

TEST_F(CollectionsTest, FindAndSearch) {
  std::vector<int> values{1, 3, 5, 7, 9, 11};
  EXPECT_EQ(First(values, [](int v) { return v > 4; }), 5);
  EXPECT_EQ(FirstIndex(values, [](int v) { return v > 4; }), 2);
  EXPECT_EQ(Count(values, [](int v) { return v > 4; }), 4);
  for (int threshold : {0, 4, 8, 11, 12}) {
    // BinarySearch needs a predicate that is false and then true along the list. Threshold 8 gives
    // 9, threshold 0 matches from the start and gives 1, and 12 matches nothing and gives the
    // default 0.
    int expected = threshold > 11 ? 0 : First(values, [&](int v) { return v >= threshold; });
    EXPECT_EQ(BinarySearch(values, [&](int v) { return v >= threshold; }), expected) << threshold;
  }
}

TEST_F(CollectionsTest, MoveAndShift) {
  struct Case {
    int from, to;
    Letters expected;
  };
  // The target index counts positions before the item is taken out. Moving 0 to 2 puts A in front
  // of C, giving B, A, C, D, and a target of 4, the size, means the end.
  for (const Case& c : {Case{0, 2, {"B", "A", "C", "D"}}, Case{3, 1, {"A", "D", "B", "C"}},
                        Case{1, 4, {"A", "C", "D", "B"}}, Case{2, 2, {"A", "B", "C", "D"}}}) {
    Letters list{"A", "B", "C", "D"};
    Move(list, c.from, c.to);
    EXPECT_EQ(list, c.expected) << c.from << " to " << c.to;
  }
  Letters list{"A", "B", "C", "D"};
  MoveItem(list, std::string("A"), 2);
  EXPECT_EQ(list, (Letters{"B", "A", "C", "D"}));
  // An item that is not in the list leaves the list as it was.
  MoveItem(list, std::string("Z"), 0);
  EXPECT_EQ(list, (Letters{"B", "A", "C", "D"}));
  EXPECT_THROW(Move(list, 4, 0), std::out_of_range);

  Letters abc{"A", "B", "C"};
  EXPECT_EQ(Shift(abc, 1), (Letters{"C", "A", "B"}));
  EXPECT_EQ(Shift(abc, 3), abc);
  EXPECT_THROW(Shift(abc, -1), std::out_of_range);
}

TEST_F(CollectionsTest, LayerMaskContains) {
  EXPECT_TRUE(Contains(5, 2));
  EXPECT_FALSE(Contains(5, 1));
  // Layer numbers wrap at 32, so 32 tests bit 0.
  EXPECT_TRUE(Contains(1, 32));
  EXPECT_TRUE(Contains(int(0x80000000u), 31));
}

TEST_F(CollectionsTest, SeededShuffleRepeatsAndCarriesOn) {
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
  // The seeded form replaces the shared source: the unseeded shuffle after it continues the same sequence.
  Shuffle(a, 42);
  Shuffle(a);
  Shuffle(b, 42);
  Shuffle(b);
  EXPECT_EQ(a, b);
  std::vector<int> one{9};
  Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{9});
  // Sorting a copy shows that shuffling neither lost nor doubled a value.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(CollectionsTest, EnumerationsByName) {
  Fruit fruit = Fruit::Plum;
  EXPECT_TRUE(TryParseEnum("pEAR", fruit));
  EXPECT_EQ(fruit, Fruit::Pear);
  EXPECT_FALSE(TryParseEnum("Kiwi", fruit));
  EXPECT_EQ(fruit, Fruit::Pear);
  EXPECT_EQ(ParseEnum<Fruit>("apple"), Fruit::Apple);
  EXPECT_THROW(ParseEnum<Fruit>("Kiwi"), std::invalid_argument);
  // Drawn in the order of the bits read as unsigned: Plum (0), Apple (3), Pear (0xFF).
  engine::Random zero(5), copy(5);
  // Predicts the draw: RandomEnumValue must take its index from the same Range call on an equally
  // seeded source.
  int index = copy.Range(0, 3);
  EXPECT_EQ(RandomEnumValue<Fruit>(zero), (std::array{Fruit::Plum, Fruit::Apple, Fruit::Pear})[size_t(index)]);
  // The shared enumeration source starts from the same seed in every runtime.
  engine::Random fixed(111);
  Fruit expected = RandomEnumValue<Fruit>(fixed);
  // This has to be the first draw from the shared source in the test, since an earlier one would
  // move it past the seed's first value.
  EXPECT_EQ(RandomEnumValue<Fruit>(), expected);
}

TEST_F(CollectionsTest, HasFlag) {
  EXPECT_TRUE(HasFlag(Bits::AB, Bits::A));
  EXPECT_TRUE(HasFlag(Bits::AB, Bits::AB));
  // All bits of the flag must be set: 1 & 3 gives 1, not 3.
  EXPECT_FALSE(HasFlag(Bits::A, Bits::AB));
  EXPECT_TRUE(HasFlag(Bits::C, Bits::None));
  // 6 is B and C together, a combination the table does not list, so it is refused.
  EXPECT_THROW(HasFlag(Bits::AB, Bits(6)), std::invalid_argument);
}

TEST_F(CollectionsTest, Dictionaries) {
  std::map<int, std::string> map{{1, "a"}};
  EXPECT_EQ(GetOrDefault(map, 1, "z"), "a");
  EXPECT_EQ(GetOrDefault(map, 2, "z"), "z");
  Replace(map, 1, std::string("b"));
  Replace(map, 2, std::string("c"));
  EXPECT_EQ(map, (std::map<int, std::string>{{1, "b"}, {2, "c"}}));
}

}  // namespace
