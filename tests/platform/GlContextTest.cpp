/*
 * Creates a context without a window, draws into its framebuffer and reads a pixel back, then
 * checks that a missing window gives an error value. Where no OpenGL ES 3.0 context can be made,
 * the drawing test skips.
 */
#include "platform/GlContext.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

TEST(GlContext, HeadlessDrawsIntoItsOwnResizableFramebuffer) {
  GlContextResult result = GlContext::Headless(64, 32, {.samples = 4});
  if (!result) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << result.message;
  GlContext& context = *result.context;
  EXPECT_TRUE(context.IsHeadless());
  EXPECT_NE(context.Framebuffer(), 0u);
  EXPECT_EQ(context.Width(), 64);
  EXPECT_EQ(context.Height(), 32);
  // The driver may grant fewer samples than the four asked for, so only the upper bound is fixed.
  EXPECT_LE(context.Samples(), 4);
  EXPECT_NE(context.Version().find("OpenGL ES 3"), std::string::npos);

  context.Resize(100, 50);
  EXPECT_EQ(context.Width(), 100);
  glBindFramebuffer(GL_FRAMEBUFFER, context.Framebuffer());
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  glViewport(0, 0, 100, 50);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::array<uint8_t, 4> pixel{};
  // (99, 49) is the last pixel of the 100 x 50 area and lies outside the first 64 x 32, so it is
  // red only if the resize took effect.
  glReadPixels(99, 49, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<uint8_t, 4>{255, 0, 0, 255}));
  context.Swap();
}

TEST(GlContext, NoWindowIsAnErrorValue) {
  GlContextResult result = GlContext::ForWindow(nullptr);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, GlError::NoWindow);
  EXPECT_FALSE(result.message.empty());
}

}  // namespace
}  // namespace platform
