// The text dump of an object: each kind of field, nesting, objects met twice, and fields that cannot be read.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devtools/reflection/ClassUtility.h"

namespace devtools {
namespace {

// Feeds sample objects through the text dump and compares the result character by character. A
// FieldList specialisation for each sample type names its fields to a FieldSink, and the order of
// those calls is the order of the lines in the dump. The specialisations stand between the two
// unnamed namespaces, after the types they describe and before the tests that need them.
struct Leaf {
  int value = 7;
};
struct Sample {
  // The inner quotes reach the dump as they are, without a backslash.
  std::string name = "cup \"one\"";
  const Leaf* none = nullptr;
  std::vector<int> numbers{1, 2, 3};
  std::map<std::string, int> counts{{"lemon", 2}};
  Leaf leaf;
  std::optional<float> missing;
  std::vector<Leaf> leaves{Leaf{}};
  std::map<int, Leaf> byIndex{{4, Leaf{}}};
};
struct Loop {
  // A copy would go on pointing at the object it was made from, so the test captures its Loop by
  // reference.
  Loop* self = this;
  const Leaf* first = nullptr;
  const Leaf* second = nullptr;
};
struct Fragile {
  int Broken() const { throw std::runtime_error("gone"); }
  const std::string& Kept() const { return kept; }
  std::string kept = "here";
};

}  // namespace

// An explicit specialisation must be declared in a namespace that encloses the primary template,
// so it cannot sit inside the unnamed one.
template <>
struct FieldList<Leaf> {
  static void Visit(const Leaf& leaf, FieldSink& fields) { fields.Add("value", leaf.value); }
};
template <>
struct FieldList<Sample> {
  static void Visit(const Sample& sample, FieldSink& fields) {
    fields.Add("name", sample.name);
    fields.Add("none", sample.none);
    fields.Add("numbers", sample.numbers);
    fields.Add("counts", sample.counts);
    fields.Add("leaf", sample.leaf);
    fields.Add("missing", sample.missing);
    fields.Add("leaves", sample.leaves);
    fields.Add("byIndex", sample.byIndex);
  }
};
template <>
struct FieldList<Loop> {
  static void Visit(const Loop& loop, FieldSink& fields) {
    fields.Add("self", loop.self);
    fields.Add("first", loop.first);
    fields.Add("second", loop.second);
  }
};
template <>
struct FieldList<Fragile> {
  static void Visit(const Fragile& fragile, FieldSink& fields) {
    // The getter is passed as a callable so that its exception arises inside Read, which can then
    // write <unreadable> and go on to the next field. Calling Broken() as an argument would throw
    // before the sink was entered.
    fields.Read("broken", [&] { return fragile.Broken(); });
    // Without the written return type the lambda would return a copy of the string instead of the
    // reference.
    fields.Read("kept", [&]() -> const std::string& { return fragile.Kept(); });
  }
};

namespace {

TEST(ClassUtility, DumpsEachKindOfValue) {
  const Leaf shared;
  Loop loop;
  // There is no cycle through this leaf, yet its second appearance is still marked as circular,
  // because the mark goes to an object already met.
  loop.first = loop.second = &shared;
  struct Case {
    const char* what;
    std::function<std::string()> dump;
    std::string expected;
  };
  const Case cases[] = {
      {"none", [] { return ClassUtility::GetStringDebugData(static_cast<const Leaf*>(nullptr)); }, "null"},
      {"a simple value", [] { return ClassUtility::GetStringDebugData(42); }, "int: 42"},
      {"a text", [] { return ClassUtility::GetStringDebugData(std::string("tray")); }, "string: \"tray\""},
      {"a pair", [] { return ClassUtility::GetStringDebugData(std::pair<Loop*, int>{}); }, "first: null\nsecond: 0"},
      {"every kind of field", [] { return ClassUtility::GetStringDebugData(Sample{}); },
       "name: \"cup \"one\"\"\n"
       "none: null\n"
       "numbers: [\n\t[0]: 1\n\t[1]: 2\n\t[2]: 3\n]\n"
       "counts: {\n\tkey: \"lemon\"\n\tvalue: 2\n}\n"
       "leaf: Leaf\n\tvalue: 7\n"
       "missing: null\n"
       "leaves: [\n\t[0]: \n\t\tvalue: 7\n]\n"
       "byIndex: {\n\tkey: 4\n\tvalue: \n\t\tvalue: 7\n}"},
      // The loop is seen again through its own pointer; the leaf both pointers share prints once.
      {"objects met twice", [&] { return ClassUtility::GetStringDebugData(loop); },
       "self: Loop\n\tLoop: <circular-reference>\n"
       "first: Leaf\n\tvalue: 7\n"
       "second: Leaf\n\tLeaf: <circular-reference>"},
      {"a field that cannot be read", [] { return ClassUtility::GetStringDebugData(Fragile{}); },
       "broken: \"<unreadable>\"\nkept: \"here\""},
      {"a list on its own", [] { return ClassUtility::GetStringDebugData(std::vector<bool>{true}); },
       "[\n\t[0]: true\n]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.dump(), c.expected) << c.what;
}

TEST(ClassUtility, WritesValuesOnOneLine) {
  std::map<std::string, std::vector<int>> map{{"a", {1, 2}}, {"b", {}}};
  EXPECT_EQ(ClassUtility::FormatValue(Describe(map)), "{\"a\": [1, 2], \"b\": []}");
  // On one line an object is reduced to its type name, while lists and maps are written out with
  // their contents.
  EXPECT_EQ(ClassUtility::FormatValue(Describe(Leaf{})), "Leaf");
  EXPECT_EQ(ClassUtility::FormatValue(DebugValue::Null()), "null");
  EXPECT_TRUE(IsSimpleType<double>);
  EXPECT_TRUE(IsSimpleType<std::string>);
  EXPECT_FALSE(IsSimpleType<Leaf>);
  EXPECT_FALSE(IsSimpleType<std::vector<int>>);
}

}  // namespace
}  // namespace devtools
