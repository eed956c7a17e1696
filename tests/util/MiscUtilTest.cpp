/*
 * Checks the general helpers: random points, curves, bounds, object trees, sliced images, mesh
 * merging, and operations on arrays, lists and dictionaries. Tests that need scene objects or the
 * log build on the fixture's runtime, while the pure container tests stand alone. Several
 * container tests pass one variable through a chain of calls, so each expectation depends on the
 * steps before it and their order matters.
 */
#include "util/MiscUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UtilFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace util;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class MiscUtilTest : public util::testing::UtilTest {};

// The count wins over the spacing: when no spaced place is found, a point is still delivered. A
// count of zero or less gives an empty list.
TEST_F(MiscUtilTest, RandomPositionsAlwaysGiveTheCount) {
  EXPECT_TRUE(GenerateRandomPositions(0, 1, 0.1f, 100).empty());
  EXPECT_TRUE(GenerateRandomPositions(-3, 1, 0.1f, 100).empty());
  // Nothing can be spaced wider than the disc: one checked point, four unchecked ones.
  std::vector<Vec2> crowded = GenerateRandomPositions(5, 1, 3, 100);
  ASSERT_EQ(crowded.size(), 5u);
  // The small excess over the radius of 1 allows for float rounding.
  for (Vec2 p : crowded) EXPECT_LE(glm::length(p), 1.0001f);
  std::vector<Vec2> spaced = GenerateRandomPositions(6, 10, 2, 100);
  // Five earlier points block at most 5 * (2 / 10)^2 = 20% of the disc, so there is always room
  // for the sixth and the spacing can be demanded of each pair.
  for (size_t i = 0; i < spaced.size(); ++i)
    for (size_t j = i + 1; j < spaced.size(); ++j) EXPECT_GE(glm::length(spaced[i] - spaced[j]), 2);
}

TEST(SmoothCurveTest, SamplesAlongTheControlPoints) {
  std::vector<Vec3> line{{0, 0, 0}, {3, 0, 0}};
  // The smoothness is rounded to a whole number, with halves going to the even one, and multiplied
  // by the number of points: 2.5 becomes 2 and gives 2 * 2 = 4 samples, while 3.5 becomes 4 and
  // gives 4 for the single point below.
  std::vector<Vec3> samples = MakeSmoothCurve(line, 2.5f);
  ASSERT_EQ(samples.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(samples[i].x, float(i), 1e-5f);
  std::vector<Vec3> single{{1, 2, 3}};
  EXPECT_EQ(MakeSmoothCurve(single, 3.5f), std::vector<Vec3>(4, Vec3(1, 2, 3)));
  std::vector<Vec3> arc{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  std::vector<Vec3> curve = MakeSmoothCurve(arc, 1);
  EXPECT_EQ(curve.front(), arc.front());
  EXPECT_EQ(curve.back(), arc.back());
  // The control points pull the curve without lying on it: halfway it is a quarter of each end
  // plus half the middle point, so y is 2 * 0.5 = 1.
  EXPECT_EQ(curve[1], Vec3(1, 1, 0));
  EXPECT_TRUE(MakeSmoothCurve({}, 3).empty());
}

TEST_F(MiscUtilTest, PointsAndTrees) {
  // The second vector is the full size, so x runs from 1 - 1 to 1 + 1 with the edge included.
  // Depth is ignored: the box is flat at z = 5 and still holds the point.
  EXPECT_TRUE(InsideBounds({2, 1}, {{1, 0, 5}, {2, 2, 0}}));
  EXPECT_FALSE(InsideBounds({2.01f, 1}, {{1, 0, 5}, {2, 2, 0}}));
  std::vector<Vec3> points{{5, 0, 0}, {1, 0, 0}, {0, 3, 0}};
  SortByDistanceToPosition(points, Vec3(0));
  EXPECT_EQ(points, (std::vector<Vec3>{{1, 0, 0}, {0, 3, 0}, {5, 0, 0}}));
  GameObject& grand = runtime.world().CreateObject("Grand");
  GameObject& child = runtime.world().CreateObject("Child", &runtime.world().CreateObject("Parent", &grand));
  // Any ancestor counts, not just the direct parent, but an object is no child of itself.
  EXPECT_TRUE(IsChildOfParent(child, &grand));
  EXPECT_FALSE(IsChildOfParent(child, &child));
  EXPECT_FALSE(IsChildOfParent(grand, &child));
  EXPECT_FALSE(IsChildOfParent(child, nullptr));
  EXPECT_EQ(ToVector3(glm::ivec3(1, -2, 3)), Vec3(1, -2, 3));
}

TEST_F(MiscUtilTest, SlicedBordersFollowTheWidthOrTheHeight) {
  GameObject& root = runtime.world().CreateObject("Panel");
  auto& image = runtime.world().CreateObject("Frame", &root).Add<engine::Image>();
  image.sprite.size = {300, 300};
  image.rectTransform().SetSize({100, 400});
  image.type = engine::ImageType::Sliced;
  // The frame is taller than its sprite, yet the scale is 1 and not 400 / 300.
  PerfectRatioImageByHeight(&image);
  EXPECT_FLOAT_EQ(image.borderScale, 1.0f);
  log.lines.clear();
  std::vector<GameObject*> roots{&root};
  // The list holds the panel, not the image, so the search has to go down to the children. The
  // scale is rect width over sprite width, 100 / 300.
  PerfectRatioImagesByWidth(roots);
  EXPECT_FLOAT_EQ(image.borderScale, 1.0f / 3.0f);
  EXPECT_EQ(log.lines, std::vector<std::string>{"info: Perfect ratio Frame"});
  image.rectTransform().SetSize({100, 150});
  // Now the height is below the sprite's: 150 / 300 = 0.5.
  PerfectRatioImagesByHeight(roots);
  EXPECT_FLOAT_EQ(image.borderScale, 0.5f);
  log.lines.clear();
  // Not sliced: untouched and not logged.
  image.type = engine::ImageType::Simple;
  image.borderScale = 2;
  PerfectRatioImagesByWidth(&image);
  EXPECT_EQ(image.borderScale, 2);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(MiscUtilTest, CombineMeshesPlacesEachMeshInTheWorld) {
  auto triangle = std::make_shared<engine::Mesh>();
  triangle->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle->indices = {0, 1, 2};
  std::vector<GameObject*> parts;
  for (float x : {0.0f, 10.0f}) {
    GameObject& part = runtime.world().CreateObject("Part");
    part.transform().SetPosition({x, 0, 0});
    part.Add<engine::MeshRenderer>().SetMesh(triangle);
    parts.push_back(&part);
  }
  GameObject* combined = nullptr;
  CombineMeshes(parts, nullptr, combined, false);
  ASSERT_NE(combined, nullptr);
  auto mesh = combined->Get<engine::MeshRenderer>()->GetMesh();
  EXPECT_EQ(mesh->positions.size(), 6u);
  // Vertex 4 is vertex 1 of the second triangle, (1, 0, 0), moved by its object's x of 10. The
  // indices of that triangle are likewise raised by the 3 vertices ahead of it.
  EXPECT_EQ(mesh->positions[4], Vec3(11, 0, 0));
  EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  // The source objects are switched off, or they would be drawn along with the combined mesh.
  EXPECT_FALSE(parts[0]->ActiveSelf());
}

TEST(ArrayHelpersTest, NewArraysLeaveTheOriginal) {
  const std::vector<int> values{1, 2, 3, 2};
  std::span<const int> array(values);
  std::vector<int> out;
  // Each equal element goes, not just the first. The same output vector serves the calls below, so
  // each of them must replace what the last one left there.
  Remove(array, 2, out);
  EXPECT_EQ(out, (std::vector<int>{1, 3}));
  Remove(array, 5, out);
  EXPECT_EQ(out, values);
  Add(array, 7, out);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 2, 7}));
  AddRange(array, array, out);
  EXPECT_EQ(out.size(), 8u);
  RemoveAll(array, [](int v) { return v < 3; }, out);
  EXPECT_EQ(out, std::vector<int>{3});
  RemoveAt(array, 0, out);
  EXPECT_EQ(out, (std::vector<int>{2, 3, 2}));
  EXPECT_THROW(RemoveAt(array, 4, out), std::out_of_range);
  // A refused index leaves the output as it was.
  EXPECT_EQ(out, (std::vector<int>{2, 3, 2}));
  auto even = [](int v) { return v % 2 == 0; };
  EXPECT_EQ(Find(array, even), 2);
  EXPECT_EQ(FindLast(array, [](int v) { return v < 3; }), 2);
  // Without a match the result is a default value, which for int looks the same as a found 0.
  // IndexOf gives -1 instead.
  EXPECT_EQ(Find(array, [](int v) { return v > 9; }), 0);
  EXPECT_EQ(FindAll(array, even), (std::vector<int>{2, 2}));
  EXPECT_EQ(IndexOf(array, 3), 2);
  EXPECT_EQ(IndexOf(array, 9), -1);
  EXPECT_EQ(FindIndex(array, even), 1);
  EXPECT_TRUE(Contain(array, 3));
  EXPECT_TRUE(Exists(array, even));
  EXPECT_TRUE(ToList(std::span<const int>()).empty());
}

TEST(ListHelpersTest, DuplicatesSwapsAndPairs) {
  std::vector<int> numbers{1, 2, 1, 3, 1};
  // The last copy of each value stays, so 1 ends up behind 2 and 3.
  RemoveDuplicated(numbers);
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 1}));
  std::vector<std::string> letters{"a", "b", "a"};
  RemoveDuplicated(letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"b", "a"}));
  Swap(numbers, 0, 3);
  // An index outside the list, on either side, makes the swap do nothing.
  Swap(numbers, -1, 0);
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 1}));
  Swap(numbers, 0, 2);
  EXPECT_EQ(numbers, (std::vector<int>{1, 3, 2}));
  int a = 1, b = 2;
  std::vector<int*> pointers{&a, nullptr, &b, nullptr};
  EXPECT_EQ(RemoveNull(pointers), (std::vector<int*>{&a, &b}));
  std::vector<std::pair<int, char>> pairs{{1, 'a'}, {2, 'b'}, {1, 'c'}};
  EXPECT_TRUE(ContainsKey(pairs, 2));
  // Takes out one pair, the last with that key: (1, 'c') goes and (1, 'a') stays. An unknown key
  // changes nothing.
  Remove(pairs, 1);
  EXPECT_EQ(pairs, (std::vector<std::pair<int, char>>{{1, 'a'}, {2, 'b'}}));
  Remove(pairs, 7);
  EXPECT_EQ(pairs.size(), 2u);
}

class DictionaryHelpersTest : public util::testing::UtilTest {};

TEST_F(DictionaryHelpersTest, CountsAndRandomKeys) {
  std::map<int, int> source{{1, 3}, {2, 1}};
  // Key 1 falls to 3 - 3 = 0 and is removed. Key 3 is not in the source and is not added with a
  // negative count.
  MinusAndRemove(source, std::map<int, int>{{1, 3}, {3, 4}});
  EXPECT_EQ(source, (std::map<int, int>{{2, 1}}));
  Add(source, std::map<int, int>{{2, 2}, {5, 1}});
  EXPECT_EQ(source, (std::map<int, int>{{2, 3}, {5, 1}}));
  // Replaces the 1 held by key 5; it does not add up to 10.
  AddOrSet(source, 5, 9);
  Remove(source, std::vector<int>{2, 8});
  EXPECT_EQ(ToKeyValuePairs(source), (std::vector<std::pair<int, int>>{{5, 9}}));

  std::map<std::string, int> values{{"x", 5}, {"y", 3}, {"z", 3}};
  // The keys y and z share the lowest value and either may come, so the draw is repeated and just
  // x is ruled out.
  for (int i = 0; i < 20; ++i) EXPECT_NE(RandomKeyHasLowestValue(values), "x");
  std::map<std::string, int> positive{{"x", 5}, {"w", 7}};
  EXPECT_EQ(RandomKeyHasLowestValue(positive), "x");
  std::map<std::string, int> ranked{{"x", 5}, {"y", 3}, {"z", 1}};
  // Values must lie below the limit, not on it: limit 3 leaves z alone, and limit 1 leaves no key,
  // which gives a default one.
  EXPECT_EQ(RandomKey(ranked, 3), "z");
  EXPECT_EQ(RandomKey(ranked, 1), "");
  EXPECT_THROW(RandomKey(std::map<int, int>{}), std::out_of_range);
  EXPECT_EQ(ranked.count(RandomKey(ranked)), 1u);
}

TEST(RaiseTest, CallsOnlyGivenActions) {
  int calls = 0;
  // Calling an empty std::function directly would throw, so Raise has to check first. The filled
  // ones add 1 and 4.
  Raise(std::function<void()>());
  Raise(std::function<void()>([&] { ++calls; }));
  Raise(std::function<void(int)>(), 4);
  Raise(std::function<void(int)>([&](int v) { calls += v; }), 4);
  EXPECT_EQ(calls, 5);
  std::vector<std::vector<int>> nested{{1}};
  auto copy = Clone(nested);
  // The inner vector is changed, which shows that the copy goes down through the nested level.
  copy[0].push_back(2);
  EXPECT_EQ(nested[0].size(), 1u);
}

}  // namespace
