#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/text/Atlas.h"
#include "engine/text/Font.h"

namespace engine {

namespace {
constexpr const char* regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextLayoutTest : public ::testing::Test {
 protected:
  Atlas atlas{512};
  Font font{atlas, regularPath, boldPath};
  TextLayoutResult out;
  TextSettings settings;
};
}  // namespace

TEST_F(TextLayoutTest, RichTextTagsStyleTheirRuns) {
  settings.style = {40, Color::White(), false};
  LayoutText(font, "a<b>b</b><color=#FF0000>c</color><size=20>d</size><color=#00FF0080>e</color>", settings, 1, {0, 0},
             out);
  ASSERT_EQ(out.glyphs.size(), 5u);
  EXPECT_FALSE(out.glyphs[0].bold);
  EXPECT_TRUE(out.glyphs[1].bold);
  EXPECT_EQ(out.glyphs[2].color, Color::Hex(0xFF0000));
  EXPECT_EQ(out.glyphs[3].pixelSize, 20);
  EXPECT_EQ(out.glyphs[4].color, Color::Hex(0x00FF0080, true));
  EXPECT_EQ(out.glyphs[4].pixelSize, 40);

  // An italic run keeps the style around it (the face is upright only).
  LayoutText(font, "<color=#FF0000><i>w</i></color>v", settings, 1, {0, 0}, out);
  ASSERT_EQ(out.glyphs.size(), 2u);
  EXPECT_EQ(out.glyphs[0].color, Color::Hex(0xFF0000));
  EXPECT_EQ(out.glyphs[1].color, Color::White());

  // Tags we do not understand, and unclosed ones, are shown as written; without rich text every tag is.
  LayoutText(font, "<u>x</u> <color=red>y <size=", settings, 1, {0, 0}, out);
  EXPECT_EQ(out.glyphs.front().codepoint, U'<');
  EXPECT_EQ(out.glyphs.size(), std::string_view("<u>x</u><color=red>y<size=").size());
  settings.richText = false;
  LayoutText(font, "<b>z</b>", settings, 1, {0, 0}, out);
  EXPECT_EQ(out.glyphs.size(), 8u);
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndAligns) {
  settings.style.size = 40;
  settings.horizontal = HorizontalAlign::Right;
  settings.vertical = VerticalAlign::Top;
  const float width = 300;
  LayoutText(font, "The quick brown fox jumps over the lazy dog\nagain", settings, 1, {width, 0}, out);
  ASSERT_GE(out.lines.size(), 4u);
  for (const TextLine& line : out.lines) {
    EXPECT_LE(line.width, width + 0.01f);
    // Right aligned: the line's last glyph ends near the right edge.
    if (line.glyphCount > 0) EXPECT_GT(out.glyphs[line.firstGlyph + line.glyphCount - 1].pen.x, width - 60);
  }
  EXPECT_EQ(out.glyphs[out.lines.back().firstGlyph].codepoint, U'a');  // the hard break starts a line
  EXPECT_FLOAT_EQ(out.lines[0].top, 0);
  EXPECT_TRUE(out.fits);

  // A word longer than the box breaks between letters, never leaving an empty line.
  LayoutText(font, "Supercalifragilistic", settings, 1, {100, 0}, out);
  EXPECT_GT(out.lines.size(), 1u);
  for (const TextLine& line : out.lines) {
    EXPECT_GT(line.glyphCount, 0u);
    EXPECT_LE(line.width, 100.01f);
  }
}

TEST_F(TextLayoutTest, ShrinkToFitFindsTheLargestSizeThatFits) {
  settings.style.size = 80;
  settings.shrinkToFit = true;
  settings.minimumSize = 20;
  const Vec2 box{400, 120};
  // Short text keeps the largest size.
  LayoutText(font, "Play", settings, 1, box, out);
  EXPECT_EQ(out.resolvedSize, 80);
  EXPECT_TRUE(out.fits);
  // Long text shrinks until it fits, and one size more would not.
  const char* longText = "Congratulations on a splendid victory";
  LayoutText(font, longText, settings, 1, box, out);
  float resolved = out.resolvedSize;
  EXPECT_LT(resolved, 80);
  EXPECT_GE(resolved, 20);
  EXPECT_TRUE(out.fits);
  EXPECT_LE(out.size.x, box.x + 0.01f);
  EXPECT_LE(out.size.y, box.y + 0.01f);
  TextSettings larger = settings;
  larger.shrinkToFit = false;
  larger.style.size = resolved + 1;
  TextLayoutResult check;
  LayoutText(font, longText, larger, 1, box, check);
  EXPECT_TRUE(!check.fits || check.wordBroken);
  // At a higher density the laid-out size in units stays close, so the same text still fits.
  LayoutText(font, longText, settings, 3, box, out);
  EXPECT_TRUE(out.fits);
  EXPECT_NEAR(out.resolvedSize, resolved, 3);
  // A name a little too wide for its line at the largest size is shrunk onto it whole, not split with its last
  // letter alone on a second line the box has room for.
  TextSettings natural = settings;
  natural.shrinkToFit = false;
  LayoutText(font, "Kenji", natural, 1, {0, 0}, check);
  ASSERT_EQ(check.resolvedSize, 80);
  const Vec2 narrow{check.size.x - 4, 2.5f * check.size.y};
  LayoutText(font, "Kenji", settings, 1, narrow, out);
  EXPECT_LT(out.resolvedSize, 80);
  EXPECT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.glyphs.size(), 5u);
  EXPECT_FALSE(out.wordBroken);
  EXPECT_TRUE(out.fits);
  // Nothing fits in a tiny box: the minimum size, reported as not fitting.
  LayoutText(font, longText, settings, 1, {50, 10}, out);
  EXPECT_EQ(out.resolvedSize, 20);
  EXPECT_FALSE(out.fits);
}

TEST_F(TextLayoutTest, GlyphsGoIntoTheAtlasOnceWithOutlinesLarger) {
  const GlyphImage& a = font.Glyph(U'A', 32, false);
  uint32_t version = atlas.GetPage(a.region.page).version;
  const GlyphImage& again = font.Glyph(U'A', 32, false);
  EXPECT_EQ(&a, &again);
  EXPECT_EQ(atlas.GetPage(a.region.page).version, version);
  const GlyphImage& outlined = font.Glyph(U'A', 32, false, 3);
  EXPECT_EQ(outlined.region.width, a.region.width + 6);
  EXPECT_EQ(outlined.left, -3);
  // The bitmap holds coverage: some pixel of the letter is opaque.
  const auto& page = atlas.GetPage(a.region.page);
  int opaque = 0;
  for (int y = 0; y < a.region.height; ++y)
    for (int x = 0; x < a.region.width; ++x)
      opaque += page.pixels[(size_t(a.region.y + y) * size_t(page.width) + size_t(a.region.x + x)) * 4 + 3] > 200;
  EXPECT_GT(opaque, 20);
  // Malformed UTF-8 reads as replacement characters and never runs past the end.
  size_t i = 0;
  std::string_view bad("\xE2\x82", 2);
  EXPECT_EQ(DecodeUtf8(bad, i), U'\uFFFD');
  EXPECT_LE(i, bad.size());
  i = 0;
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC", i), U'\u20AC');
  EXPECT_EQ(i, 3u);
}

TEST(Font, RefusesWhatIsNotAFont) {
  Atlas atlas(64);
  EXPECT_THROW(Font(atlas, "/no/such/font.ttf"), std::runtime_error);
  try {
    [[maybe_unused]] const Font junk(atlas, std::vector<uint8_t>{1, 2, 3}, {}, "junk.ttf");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("junk.ttf"), std::string::npos);
  }
  // Still usable after the failures (the font library's start and stop balance).
  Font good(atlas, regularPath);
  EXPECT_GT(good.Metrics(U'x', 20, false).advance, 0);
}

TEST(Atlas, PacksIntoPagesAndGivesBigImagesTheirOwn) {
  Atlas atlas(64);
  std::vector<uint8_t> pixels(size_t{40} * 40 * 4, 7);
  AtlasRegion first = atlas.Add(40, 40, pixels.data(), 40 * 4);
  AtlasRegion second = atlas.Add(40, 40, pixels.data(), 40 * 4);
  EXPECT_NE(first.page, second.page);  // no room left beside the white block and the first
  std::vector<uint8_t> big(size_t{100} * 80 * 4, 9);
  AtlasRegion large = atlas.Add(100, 80, big.data(), 100 * 4);
  EXPECT_EQ(atlas.GetPage(large.page).width, 100);
  EXPECT_EQ(large.uv, (Rect{0, 0, 1, 1}));
  AtlasRegion third = atlas.Add(10, 10, pixels.data(), 40 * 4);
  EXPECT_EQ(atlas.GetPage(third.page).width, 64);
}

// A screen of new letters is rasterised side by side: the atlas comes out as if they had been asked for one by one,
// and while deferring nothing is drawn in their place.
TEST(FontBatch, RasterisesDeferredGlyphsIntoTheSameAtlasAsOneByOne) {
  struct Ask {
    char32_t codepoint;
    int size;
    bool bold;
    int outline;
  };
  std::vector<Ask> asks;
  for (char32_t c = U'!'; c <= U'~'; ++c) asks.push_back({c, 18 + int(c % 3) * 7, c % 2 == 0, c % 4 == 0 ? 2 : 0});
  asks.push_back(asks.front());  // asked twice, placed once
  Atlas oneByOne{256}, batched{256};
  Font serial{oneByOne, regularPath, boldPath}, parallel{batched, regularPath, boldPath};
  for (const Ask& a : asks) serial.Glyph(a.codepoint, a.size, a.bold, a.outline);

  EXPECT_FALSE(parallel.RasterisePending());  // nothing noted yet
  parallel.DeferGlyphs();
  for (const Ask& a : asks) EXPECT_EQ(parallel.Glyph(a.codepoint, a.size, a.bold, a.outline).region.width, 0);
  EXPECT_TRUE(parallel.RasterisePending());
  ASSERT_EQ(batched.PageCount(), oneByOne.PageCount());
  ASSERT_GT(batched.PageCount(), 1u);  // past a page's end, too
  for (TextureId page = 0; page < batched.PageCount(); ++page)
    EXPECT_TRUE(batched.GetPage(page).pixels == oneByOne.GetPage(page).pixels) << "page " << page;
  for (const Ask& a : asks) {
    const GlyphImage& want = serial.Glyph(a.codepoint, a.size, a.bold, a.outline);
    const GlyphImage& got = parallel.Glyph(a.codepoint, a.size, a.bold, a.outline);
    EXPECT_EQ(std::tie(got.region.page, got.region.x, got.region.y, got.region.width, got.region.height, got.top),
              std::tie(want.region.page, want.region.x, want.region.y, want.region.width, want.region.height, want.top))
        << uint32_t(a.codepoint);
  }
  // Out of deferring, a new glyph is there at once.
  EXPECT_GT(parallel.Glyph(U'\u00E9', 30, false).region.width, 0);
}

// A renderer uploads only the rows changed since the version it holds; what it is told must cover every write.
TEST(Atlas, TellsTheRowsChangedSinceAVersion) {
  Atlas atlas(64);
  std::vector<uint8_t> pixels(size_t{20} * 20 * 4, 5);
  uint32_t start = atlas.GetPage(0).version;
  atlas.Add(20, 10, pixels.data(), 20 * 4);  // beside the white block, rows 0..10
  uint32_t afterFirst = atlas.GetPage(0).version;
  atlas.Add(20, 20, pixels.data(), 20 * 4);  // the same shelf, rows 0..20
  atlas.Add(40, 8, pixels.data(), 20 * 4);   // the next shelf, rows 21..29
  const uint32_t now = atlas.GetPage(0).version;
  struct Case {
    uint32_t since;
    std::pair<int, int> rows;
  };
  for (const Case& c : {Case{start, {0, 29}}, Case{afterFirst, {0, 29}}, Case{now - 1, {21, 29}}, Case{now, {0, 0}}})
    EXPECT_EQ(atlas.RowsChangedSince(0, c.since), c.rows) << c.since;
  // More writes than the list holds: a renderer behind all of them still uploads only the rows written (the
  // oldest coarsely), and one a write behind only that write's row.
  int lowest = 64, highest = 0;
  for (size_t i = 0; i <= 2 * Atlas::RecentWrites; ++i) {
    AtlasRegion dot = atlas.Add(1, 1, pixels.data(), 4);
    lowest = std::min(lowest, dot.y);
    highest = std::max(highest, dot.y + 1);
  }
  ASSERT_LT(highest, 64);
  for (uint32_t since : {start, now}) {
    auto [from, to] = atlas.RowsChangedSince(0, since);
    EXPECT_LE(from, lowest);
    EXPECT_EQ(to, highest) << since;
  }
  auto last = atlas.RowsChangedSince(0, atlas.GetPage(0).version - 1);
  EXPECT_EQ(last.second - last.first, 1);
}

// A page with a long history (more writes than the list holds, over many shelves) and a renderer that holds all
// but the last hundred glyphs, which went to the last few shelves: it uploads those shelves, not the page from its top.
TEST(Atlas, ManyNewGlyphsOnAFullPageUploadOnlyTheirShelves) {
  Atlas atlas(256);
  std::vector<uint8_t> pixels(12 * 12 * 4, 7);
  for (int i = 0; i < 200; ++i) atlas.Add(12, 12, pixels.data(), 12 * 4);  // 19 a shelf: 11 shelves
  uint32_t held = atlas.GetPage(0).version;
  int firstNew = 256;
  for (int i = 0; i < 100; ++i) firstNew = std::min(firstNew, atlas.Add(12, 12, pixels.data(), 12 * 4).y);
  ASSERT_EQ(atlas.GetPage(0).writes.size(), Atlas::RecentWrites);
  auto [from, to] = atlas.RowsChangedSince(0, held);
  EXPECT_EQ(from, firstNew);
  EXPECT_EQ(to, atlas.GetPage(0).shelfY + 12);
}

}  // namespace engine
