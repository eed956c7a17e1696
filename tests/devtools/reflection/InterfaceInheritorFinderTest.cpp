// Finding the classes of an interface among loaded code modules: which types are listed, which can be built and what
// is warned of, and the type lists' cache.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "devtools/reflection/InterfaceInheritorFinder.h"

namespace devtools {
namespace {

struct IShape {
  virtual ~IShape() = default;
  virtual int Sides() = 0;
};
struct IColour {
  virtual ~IColour() = default;
};
struct Square final : IShape {
  int Sides() override { return 4; }
};
struct Triangle final : IShape, IColour {
  int Sides() override { return 3; }
};
// Implements nothing of its own: abstract.
struct Outline : IShape {};
template <class T>
struct ShapeOf : IShape {};
// Built only with an argument.
struct Polygon final : IShape {
  explicit Polygon(int sides) : sides(sides) {}
  int Sides() override { return sides; }
  int sides;
};
struct Unpainted final : IShape {
  Unpainted() { throw std::runtime_error("no paint left"); }
  int Sides() override { return 0; }
};
struct Plain {};

std::vector<std::string> TypeNames(const std::vector<TypeEntry>& types) {
  std::vector<std::string> names;
  names.reserve(types.size());
  for (const TypeEntry& type : types) names.push_back(type.name);
  return names;
}

CodeModule Shapes() {
  return {"Test.Shapes", [] {
            return std::vector<TypeEntry>{
                TypeEntry::Interface<IShape>(),     TypeEntry::Of<Square, IShape>(),
                TypeEntry::Of<Outline, IShape>(),   TypeEntry::Of<ShapeOf<int>, IShape>(),
                TypeEntry::Of<Polygon, IShape>(),   TypeEntry::Of<Plain>(),
                TypeEntry::Of<Unpainted, IShape>(),
            };
          }};
}
CodeModule Broken() {
  return {"Test.Broken", []() -> std::vector<TypeEntry> { throw std::runtime_error("bad image"); }};
}
CodeModule More() {
  return {"Test.More", [] { return std::vector<TypeEntry>{TypeEntry::Of<Triangle, IShape, IColour>()}; }};
}

class InterfaceInheritorFinderTest : public core::testing::CoreTest {};

TEST_F(InterfaceInheritorFinderTest, ListsConcreteClassesAndBuildsThoseWithAParameterlessConstructor) {
  for (CodeModule module : {Shapes(), Broken(), More()}) InterfaceInheritorFinder::LoadModule(std::move(module));

  // Neither the interface, an abstract class nor an abstract generic one; the broken module adds nothing.
  EXPECT_EQ(TypeNames(InterfaceInheritorFinder::FindAllInheritorsOf<IShape>()),
            (std::vector<std::string>{"Square", "Polygon", "Unpainted", "Triangle"}));
  EXPECT_EQ(LogCount("Could not load types from assembly Test.Broken: bad image"), 1u);
  EXPECT_EQ(TypeNames(InterfaceInheritorFinder::FindAllInheritorsOf<IColour>()), std::vector<std::string>{"Triangle"});

  // The class that needs an argument is skipped silently; the one whose constructor fails is warned of.
  auto shapes = InterfaceInheritorFinder::CreateInstancesOfAllInheritors<IShape>();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0]->Sides(), 4);
  EXPECT_EQ(shapes[1]->Sides(), 3);
  EXPECT_EQ(LogCount("Could not create instance of Unpainted: no paint left"), 1u);
  EXPECT_EQ(LogCount("Could not create instance of Polygon"), 0u);
  // Each call builds anew.
  EXPECT_NE(InterfaceInheritorFinder::CreateInstancesOfAllInheritors<IShape>()[0], shapes[0]);

  // A class that is not of the asked interface builds nothing.
  EXPECT_EQ(InterfaceInheritorFinder::CreateInstance<IColour>(TypeEntry::Of<Square, IShape>()), nullptr);
  EXPECT_EQ(LogCount("Could not create instance of Square: it does not implement IColour"), 1u);
}

TEST_F(InterfaceInheritorFinderTest, KeepsEachInterfacesListUntilTheCacheIsCleared) {
  InterfaceInheritorFinder::LoadModule(Shapes());
  std::vector<TypeEntry> first = InterfaceInheritorFinder::FindAllInheritorsOf<IShape>();
  first.clear();
  EXPECT_EQ(InterfaceInheritorFinder::FindAllInheritorsOf<IShape>().size(), 3u) << "a copy was handed out";

  // A module loaded later is seen once the cache is cleared; one of a name already loaded is not loaded twice.
  InterfaceInheritorFinder::LoadModule(More());
  InterfaceInheritorFinder::LoadModule(Shapes());
  EXPECT_EQ(InterfaceInheritorFinder::FindAllInheritorsOf<IShape>().size(), 3u);
  InterfaceInheritorFinder::ClearCache();
  EXPECT_EQ(TypeNames(InterfaceInheritorFinder::FindAllInheritorsOf<IShape>()),
            (std::vector<std::string>{"Square", "Polygon", "Unpainted", "Triangle"}));
}

}  // namespace
}  // namespace devtools
