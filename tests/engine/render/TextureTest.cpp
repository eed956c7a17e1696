/*
 * Checks how textures are made from raw pixels, SVG text and files, and how shaders are compiled,
 * against a live GL context. Loaders hand back a result that tests as true on success and
 * otherwise carries an error text, so the tests assert the result before they touch its texture or
 * shader. The premultiplication test also reads the texture back from GL and compares it byte by
 * byte.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/render/RenderFixture.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

using TextureTest = testing::GlTest;

TEST_F(TextureTest, LoadsPixelsAndSizedSvg) {
  // Four RGBA pixels, which makes the 16 bytes a 2 by 2 picture needs.
  std::array<uint8_t, 16> pixels{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0};
  TextureResult fromPixels = Texture::FromPixels(2, 2, pixels, {.filter = TextureFilter::Nearest});
  ASSERT_TRUE(fromPixels) << fromPixels.error;
  EXPECT_EQ(fromPixels.texture->Width(), 2);

  std::string_view svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">)"
                         R"(<rect width="10" height="20" fill="#4C8DFF"/></svg>)";
  // Only the height is given; the zero width is worked out from the picture's proportions: 64 * 10
  // / 20 = 32.
  TextureResult sized = Texture::FromSvgBytes({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}, "tall.svg", 0,
                                              64, {.filter = TextureFilter::Mipmapped});
  ASSERT_TRUE(sized) << sized.error;
  EXPECT_EQ(sized.texture->Height(), 64);
  EXPECT_EQ(sized.texture->Width(), 32);
}

// Every colour at every alpha goes up as (c * a + 127) / 255, alpha kept, whether a whole picture or a band of rows
// of one (as an atlas page's new glyphs do).
TEST_F(TextureTest, PremultipliesEveryColourAtEveryAlphaRounded) {
  constexpr int Side = 256;  // a column per colour value, a row per alpha
  std::vector<uint8_t> straight(size_t(Side) * Side * 4);
  for (int a = 0; a < Side; ++a)
    for (int c = 0; c < Side; ++c) {
      uint8_t* p = &straight[(size_t(a) * Side + size_t(c)) * 4];
      // Over a row, 255 - c and c ^ 0x5A each run through all 256 values just as c does, so red,
      // green and blue each meet every value at every alpha.
      p[0] = uint8_t(c), p[1] = uint8_t(255 - c), p[2] = uint8_t(c ^ 0x5A), p[3] = uint8_t(a);
    }
  // Attaches the texture to a temporary framebuffer, since OpenGL ES has no call that reads a
  // texture's pixels directly. The default binding is put back before the framebuffer is deleted.
  auto readBack = [](const Texture& texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Id(), 0);
    std::vector<uint8_t> pixels(size_t(Side) * Side * 4);
    glReadPixels(0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
  };
  TextureResult whole = Texture::FromPixels(Side, Side, straight, {.filter = TextureFilter::Nearest});
  ASSERT_TRUE(whole) << whole.error;
  TextureResult banded = Texture::Unfilled(Side, Side, {.filter = TextureFilter::Nearest});
  ASSERT_TRUE(banded) << banded.error;
  // Both calls pass the whole picture, and together the bands 0 to 100 and 100 to 256 cover each
  // row once. The second band must therefore take its pixels from row 100 of the source, not from
  // its start.
  banded.texture->UpdateRows(0, 100, straight);
  banded.texture->UpdateRows(100, Side, straight);
  for (const Texture* texture : {whole.texture.get(), banded.texture.get()}) {
    std::vector<uint8_t> got = readBack(*texture);
    int wrong = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      // Setting the two low bits of a byte's index gives the index of its pixel's alpha: bytes 4
      // to 7 all lead to 7.
      unsigned a = straight[i | 3];
      // Adding 127 rounds to the nearest value: 3 at alpha 128 is 511 / 255 = 2, where plain
      // division of 384 would give 1.
      unsigned want = (i & 3) == 3 ? a : (straight[i] * a + 127) / 255;
      // The counter moves only on a mismatch. The first three are described, the rest just
      // counted, so a broken conversion does not flood the log.
      if (got[i] != want && wrong++ < 3) ADD_FAILURE() << "byte " << i << ": " << int(got[i]) << ", not " << want;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(TextureTest, BadInputsAreErrorValuesNamingTheSource) {
  TextureResult missing = Texture::FromFile("no/such/picture.png");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("no/such/picture.png"), std::string::npos);
  TextureResult missingSvg = Texture::FromSvgFile("no/such/icon.svg", 32, 32);
  EXPECT_NE(missingSvg.error.find("no/such/icon.svg"), std::string::npos);
  // Serves twice: as bytes that are no image, and as a buffer far shorter than the 64 bytes a 4 by
  // 4 picture takes.
  std::array<uint8_t, 3> junk{1, 2, 3};
  TextureResult garbage = Texture::FromImageBytes(junk, "junk.png");
  EXPECT_FALSE(garbage);
  EXPECT_NE(garbage.error.find("junk.png"), std::string::npos);
  EXPECT_FALSE(Texture::FromPixels(4, 4, junk));
}

TEST_F(TextureTest, ShaderErrorsNameTheShaderAndStage) {
  const char* vertex = "#version 300 es\nlayout(location = 0) in vec3 p; void main() { gl_Position = vec4(p, 1); }";
  const char* fragment = "#version 300 es\nprecision mediump float; out vec4 c; void main() { c = vec4(1); }";
  ShaderResult good = Shader::Compile("flat", vertex, fragment);
  ASSERT_TRUE(good) << good.error;
  // GL's own answer for a uniform name the program does not have.
  EXPECT_EQ(good.shader->Location("missing"), -1);
  // The vertex stage is the one that just compiled, so the failure can only come from the
  // undeclared name in the fragment stage.
  ShaderResult bad = Shader::Compile("broken", vertex, "#version 300 es\nvoid main() { nonsense; }");
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error.find("broken (fragment)"), std::string::npos);
}

}  // namespace
}  // namespace engine
