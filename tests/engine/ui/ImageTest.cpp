#include "engine/ui/Image.h"

#include <vector>

#include "engine/ui/UiFixture.h"

namespace engine::test {

namespace {

struct Captured {
  std::vector<MeshVertex> vertices;
  Color color;
};

class CaptureSink final : public MeshSink {
 public:
  std::vector<Captured> polygons;
  void AddPolygon(TextureId, std::span<const MeshVertex> v, Color color, bool) override {
    polygons.push_back({{v.begin(), v.end()}, color});
  }
  float Area() const {
    float area = 0;
    for (const auto& p : polygons)
      for (size_t i = 0; i < p.vertices.size(); ++i) {
        Vec2 a = p.vertices[i].position, b = p.vertices[(i + 1) % p.vertices.size()].position;
        area += a.x * b.y - b.x * a.y;
      }
    return std::fabs(area) * 0.5f;
  }
  Rect Bounds(size_t index) const {
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const auto& v : polygons[index].vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

}  // namespace

class ImageTest : public UiTest {
 protected:
  ImageTest() : image(MakeImage(MakeCanvas(), {540, 960}, {400, 200})) {
    // A 100x100 unit sprite in the right half of the atlas, with borders 10 left, 20 bottom, 30 right, 40 top.
    image.sprite = {0, {0.5f, 0, 0.5f, 1}, {100, 100}, {10, 20, 30, 40}};
  }
  CaptureSink Populate() {
    CaptureSink sink;
    image.Populate(sink, {1, ui.atlas().White()});
    return sink;
  }
  Image& image;
};

TEST_F(ImageTest, NineSliceKeepsBordersAndShrinksThemWhenTooSmall) {
  image.type = ImageType::Sliced;
  CaptureSink sink = Populate();
  ASSERT_EQ(sink.polygons.size(), 9u);
  // Local space: the rectangle is (-200, -100) to (200, 100). Corner pieces keep the border sizes.
  EXPECT_EQ(sink.Bounds(0), (Rect{-200, -100, 10, 20}));
  EXPECT_EQ(sink.Bounds(4), (Rect{-190, -80, 360, 140}));
  EXPECT_EQ(sink.Bounds(8), (Rect{170, 60, 30, 40}));
  // The centre samples the sprite's middle: u from 0.55 to 0.85, v (down) from 0.4 to 0.8.
  const auto& centre = sink.polygons[4].vertices;
  EXPECT_NEAR(centre[0].uv.x, 0.55f, 1e-5f);
  EXPECT_NEAR(centre[0].uv.y, 0.8f, 1e-5f);
  EXPECT_NEAR(centre[2].uv.x, 0.85f, 1e-5f);
  EXPECT_NEAR(centre[2].uv.y, 0.4f, 1e-5f);
  EXPECT_NEAR(sink.Area(), 400 * 200, 0.5f);

  // Narrower than both borders: they shrink in proportion and the middle column vanishes.
  image.rectTransform().sizeDelta = {20, 200};
  sink = Populate();
  EXPECT_EQ(sink.polygons.size(), 6u);
  EXPECT_NEAR(sink.Area(), 20 * 200, 0.01f);
  EXPECT_EQ(sink.Bounds(0), (Rect{-10, -100, 5, 20}));

  image.fillCenter = false;
  image.rectTransform().sizeDelta = {400, 200};
  EXPECT_EQ(Populate().polygons.size(), 8u);

  // A sliced progress bar at 40% keeps its right end whole at 40% of the way.
  image.fillCenter = true;
  image.fillAmount = 0.4f;
  sink = Populate();
  ASSERT_EQ(sink.polygons.size(), 9u);
  EXPECT_EQ(sink.Bounds(8), (Rect{-200 + 160 - 30, 60, 30, 40}));
}

TEST_F(ImageTest, FillsCoverTheirFractionOfTheRectangle) {
  image.type = ImageType::Filled;
  struct Case {
    FillMethod method;
    bool fromEnd;
    float amount;
    Rect expected;
  };
  const Case linear[] = {
      {FillMethod::Horizontal, false, 0.25f, {-200, -100, 100, 200}},
      {FillMethod::Horizontal, true, 0.25f, {100, -100, 100, 200}},
      {FillMethod::Vertical, false, 0.5f, {-200, -100, 400, 100}},
      {FillMethod::Vertical, true, 0.25f, {-200, 50, 400, 50}},
  };
  for (const Case& c : linear) {
    image.fillMethod = c.method;
    image.fillFromEnd = c.fromEnd;
    image.fillAmount = c.amount;
    CaptureSink sink = Populate();
    ASSERT_EQ(sink.polygons.size(), 1u);
    EXPECT_EQ(sink.Bounds(0), c.expected);
  }
  // A horizontal quarter samples the left quarter of the sprite.
  image.fillMethod = FillMethod::Horizontal;
  image.fillFromEnd = false;
  image.fillAmount = 0.25f;
  EXPECT_NEAR(Populate().polygons[0].vertices[2].uv.x, 0.625f, 1e-5f);

  // Radial fills: the area is the swept fraction of the rectangle by angle, which for a quarter, a half and all
  // of it is exactly that fraction of the area; an eighth sweeps 45 degrees, to the top edge 100 right of centre.
  image.fillMethod = FillMethod::Radial;
  for (bool clockwise : {true, false}) {
    image.fillClockwise = clockwise;
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      image.fillAmount = amount;
      CaptureSink sink = Populate();
      float expected = amount == 0.125f ? 100 * 100 * 0.5f : 400 * 200 * amount;
      EXPECT_NEAR(sink.Area(), expected, 1.0f) << amount;
      for (const auto& p : sink.polygons)
        for (const auto& v : p.vertices) {
          EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
          EXPECT_LE(std::fabs(v.position.x), 200.01f);
        }
    }
    // Clockwise from the top, the first eighth lies right of centre; counter-clockwise, left of it.
    image.fillAmount = 0.1f;
    CaptureSink sink = Populate();
    Rect b = sink.Bounds(0);
    EXPECT_EQ(clockwise ? b.x : b.x + b.width, 0.0f);
  }
  image.fillAmount = 0;
  EXPECT_TRUE(Populate().polygons.empty());
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteCentred) {
  image.sprite.size = {100, 50};
  image.preserveAspect = true;
  image.rectTransform().sizeDelta = {300, 300};
  EXPECT_EQ(Populate().Bounds(0), (Rect{-150, -75, 300, 150}));
  // Without a sprite it is a plain white rectangle from the atlas.
  image.sprite = {};
  CaptureSink sink = Populate();
  EXPECT_EQ(sink.Bounds(0), (Rect{-150, -150, 300, 300}));
  Vec2 uv = sink.polygons[0].vertices[0].uv;
  EXPECT_TRUE(ui.atlas().White().uv.Contains(uv));
}

}  // namespace engine::test
