#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class RenderSystemTest : public testing::RenderTest {
 protected:
  RenderSystemTest() { tilt = 0; }

  MeshRenderer& Box(Vec3 position, Color color, int layer = 0) {
    GameObject& object = GameObject::Create("box");
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    auto& renderer = object.Add<MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(material);
    renderer.SetColor(color);
    return renderer;
  }
  // The pixel under a world point.
  Color At(Vec3 world) {
    Vec3 screen = camera->WorldToScreen(world, render->ScreenWidth(), render->ScreenHeight());
    return render->ReadPixel(int(screen.x), int(screen.y));
  }
  void Frame() { runtime->Step(1.0f / 60); }
  // A second camera drawing the silhouettes of one layer into mask, and a white outline ring around them.
  void OutlineLayerInto(RenderTarget& mask, int layer, float thickness) {
    auto& outlineCamera = GameObject::Create("OutlineCamera").Add<Camera>();
    AimCamera(outlineCamera, 0, 6);
    outlineCamera.SetDepth(-1);
    outlineCamera.SetTarget(&mask);
    outlineCamera.SetDrawSilhouettes(true);
    outlineCamera.SetBackgroundColor(Color::Clear());
    outlineCamera.SetCullingMask(1u << layer);
    render->SetOutline({.mask = &mask, .color = Color::White(), .thickness = thickness});
  }
  // A new runtime whose renderer smooths edges so, under an untilted camera.
  void RestartWith(AntiAliasing antiAliasing) {
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    render = &runtime->AddSystem<RenderSystem>(*context, antiAliasing);
    camera = &GameObject::Create("Camera").Add<Camera>();
    AimCamera(*camera, 0, 6);
  }

  std::shared_ptr<Mesh> mesh = RoundedBoxMesh({2, 2, 1}, 0.3f, 0.2f);
  std::shared_ptr<Material> material = std::make_shared<Material>();
  Color background = Color::Hex(0x5AB8F5);
};

void ExpectNear(Color actual, Color expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST(RenderSamples, ChosenByDeviceMemory) {
  const std::pair<int, int> cases[] = {{0, 0}, {3000, 0}, {3001, 2}, {8000, 2}, {8001, 4}, {16384, 4}};
  for (auto [megabytes, samples] : cases) EXPECT_EQ(SamplesForMemory(megabytes), samples) << megabytes;
}

TEST(RenderSamples, SoftwareRasterisersFilterEdgesInsteadOfSampling) {
  struct Case {
    const char* renderer;
    int megabytes;
    AntiAliasing expected;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 16384, {0, true}},
      {"softpipe", 2000, {0, true}},
      {"SwiftShader Device (Subzero)", 8001, {0, true}},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 16384, {4, false}},
      {"Mali-G78", 4000, {2, false}},
      {"Adreno (TM) 640", 2000, {0, false}},
  };
  for (const Case& c : cases) {
    AntiAliasing chosen = ChooseAntiAliasing(c.megabytes, c.renderer);
    EXPECT_EQ(chosen.samples, c.expected.samples) << c.renderer;
    EXPECT_EQ(chosen.edgeFilter, c.expected.edgeFilter) << c.renderer;
  }
}

TEST_F(RenderSystemTest, DrawsALitMeshAndAnUnlitSpriteOverTheBackground) {
  for (int samples : {0, 2, 4}) {
    SCOPED_TRACE(samples);
    RestartWith({.samples = samples});
    EXPECT_EQ(render->Samples(), std::min(samples, context->MaxSamples()));
    Box({-2, 0, 0}, Color::Hex(0xF2504B));
    auto& sprite = GameObject::Create("sprite").Add<SpriteRenderer>();
    sprite.transform().SetPosition({3, 0, -0.5f});
    sprite.SetColor(Color::Hex(0x4C8DFF));
    Frame();

    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ExpectNear(At({5.5f, 5.5f, 0}), background, 0.02f, "background");
    ExpectNear(At({3, 0, -0.5f}), Color::Hex(0x4C8DFF), 0.02f, "sprite keeps its colour");
    // The top face faces the key light: clearly red, brighter than the shaded side but not blown out.
    Color top = At({-2, 0, -1});
    EXPECT_GT(top.r, 0.75f);
    EXPECT_LT(top.g, 0.5f);
    EXPECT_LT(top.b, 0.5f);
    Color shadowedFloor = At({-2 + 1.08f, 0, 0});
    EXPECT_LT(shadowedFloor.b, background.b - 0.05f) << "contact shadow darkens what is behind it";
  }
}

TEST_F(RenderSystemTest, CullingMaskHidesALayerAndSharedMeshesDrawInOneCall) {
  for (int i = 0; i < 5; ++i) Box({float(i) * 2.2f - 4.4f, 2, 0}, Color::White());
  Box({0, -2, 0}, Color::Hex(0x4CC93F), 5);
  camera->SetCullingMask(~(1u << 5));
  Frame();
  ExpectNear(At({0, -2, -1}), background, 0.02f, "hidden layer");
  EXPECT_EQ(render->Stats().instances, 5u);
  EXPECT_EQ(render->Stats().drawCalls, 2u) << "one instanced call for the boxes, one for their shadows";

  camera->SetCullingMask(~0u);
  Frame();
  EXPECT_GT(At({0, -2, -1}).g, 0.6f);
}

// Swept meshes have their far faces culled; a mirroring transform turns their winding round, so a mirrored box,
// alone in its batch or beside plain ones, must still show its top.
TEST_F(RenderSystemTest, MirroredSweptMeshesStillShowTheirNearFaces) {
  const Color red = Color::Hex(0xF2504B);
  struct Case {
    const char* what;
    std::vector<float> xScales;
  };
  const Case cases[] = {{"plain", {1, 1}}, {"all mirrored", {-1, -1}}, {"mixed", {1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GameObject*> boxes;
    for (size_t i = 0; i < c.xScales.size(); ++i) {
      MeshRenderer& box = Box({float(i) * 4 - 2, 0, 0}, red);
      box.transform().SetLocalScale({c.xScales[i], 1, 1});
      boxes.push_back(&box.gameObject());
    }
    Frame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (size_t i = 0; i < boxes.size(); ++i) {
      Color top = At({float(i) * 4 - 2, 0, -1});
      EXPECT_GT(top.r, 0.75f) << "box " << i;
      EXPECT_LT(top.g, 0.5f) << "box " << i;
    }
    for (GameObject* box : boxes) Destroy(*box);
    Frame();  // gone at the end of this one
  }
}

TEST_F(RenderSystemTest, PerRendererDataReachesACustomShaderWithoutSplittingTheBatch) {
  const char* vertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
layout(location = 10) in vec4 aCustom;
uniform mat4 uViewProjection;
out vec4 vCustom;
void main() { vCustom = aCustom; gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); })";
  const char* fragment = R"(#version 300 es
precision mediump float;
in vec4 vCustom;
out vec4 fragColor;
void main() { fragColor = vec4(vCustom.rgb, 1.0); })";
  ShaderResult custom = Shader::Compile("custom", vertex, fragment);
  ASSERT_TRUE(custom) << custom.error;
  material->shader = custom.shader;
  Box({-2, 0, 0}, Color::White()).SetCustomData({1, 0, 0, 0});
  Box({2, 0, 0}, Color::White()).SetCustomData({0, 1, 0, 0});
  Frame();
  ExpectNear(At({-2, 0, -1}), Color(1, 0, 0, 1), 0.01f, "first renderer's data");
  ExpectNear(At({2, 0, -1}), Color(0, 1, 0, 1), 0.01f, "second renderer's data");
  EXPECT_EQ(render->Stats().instances, 2u);
  EXPECT_EQ(render->Stats().drawCalls, 2u) << "both boxes in one call, plus the shadows";
}

TEST_F(RenderSystemTest, TranslucentMeshesBlendOverWhatIsBehind) {
  Box({0, 0, 0}, Color::Hex(0xF2504B));
  Frame();
  Color bare = At({0, 0, -1});
  auto ice = std::make_shared<Material>();
  ice->translucent = true;
  ice->emission = 1;
  ice->color = Color(1, 1, 1, 0.5f);
  GameObject& cover = GameObject::Create("ice");
  cover.transform().SetPosition({0, 0, -1.5f});
  auto& renderer = cover.Add<MeshRenderer>();
  renderer.SetMesh(QuadMesh());
  renderer.SetMaterial(ice);
  cover.transform().SetLocalScale(Vec3(3, 3, 1));
  Frame();
  Color through = At({0, 0, -1});
  ExpectNear(through, Color::Lerp(bare, Color::White(), 0.5f), 0.02f, "half white over the box");
  ExpectNear(At({-1.3f, 1.3f, 0}), Color::Lerp(background, Color::White(), 0.5f), 0.02f, "and over the background");
}

TEST_F(RenderSystemTest, UnchangedFramesAreNotRedrawn) {
  MeshRenderer& box = Box({0, 0, 0}, Color::White());
  Frame();
  ASSERT_EQ(render->Stats().framesDrawn, 1u);
  Frame();
  Frame();
  EXPECT_EQ(render->Stats().framesDrawn, 1u);
  EXPECT_EQ(render->Stats().framesSkipped, 2u);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"move", [&] { box.transform().SetPosition({1, 0, 0}); }}, {"recolour", [&] { box.SetColor(Color::Black()); }},
      {"camera", [&] { camera->SetOrthographicSize(7); }},       {"explicit", [&] { render->MarkDirty(); }},
      {"layer", [&] { box.gameObject().SetLayer(3); }},          {"disable", [&] { box.SetEnabled(false); }},
  };
  for (const Change& change : changes) {
    uint64_t drawn = render->Stats().framesDrawn;
    change.apply();
    Frame();
    EXPECT_EQ(render->Stats().framesDrawn, drawn + 1) << change.what;
    Frame();
    EXPECT_EQ(render->Stats().framesDrawn, drawn + 1) << change.what << " then nothing";
  }
}

TEST_F(RenderSystemTest, LiveParticlesRedrawEveryFrameUntilTheLastIsGone) {
  auto& particles = GameObject::Create("sparks").Add<ParticleSystem>();
  particles.settings.bursts = {{0, 5}};
  particles.settings.duration = 0.01f;
  particles.settings.lifetime = {0.05f, 0.05f};
  particles.Play();
  uint64_t framesWithParticles = 0;
  for (int i = 0; i < 10; ++i) {
    Frame();
    framesWithParticles += particles.AliveCount() > 0;
  }
  EXPECT_EQ(particles.AliveCount(), 0);
  EXPECT_EQ(render->Stats().framesDrawn, framesWithParticles + 1) << "one more to clear the last away";
}

// Paints its top-left quarter in one colour, the way a canvas would draw its panel.
struct Panel final : RenderOverlay {
  bool NeedsRedraw() const override { return changed; }
  void Draw(int w, int h, uint32_t& drawCalls) override {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, h / 2, w / 2, h / 2);
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ++drawCalls;
    changed = false;
  }
  Color color = Color::Hex(0xFFF6E5);
  bool changed = true;
};

TEST_F(RenderSystemTest, OverlaysDrawOverTheCamerasAndRequestRedraws) {
  Panel panel;
  Box({-3, 3, 0}, Color::Hex(0xF2504B));
  render->AddOverlay(&panel);
  Frame();
  ExpectNear(render->ReadPixel(10, 10), panel.color, 0.01f, "over the camera's picture");
  ExpectNear(At({-3, 3, -1}), panel.color, 0.01f, "over the box");
  Frame();
  EXPECT_EQ(render->Stats().framesDrawn, 1u);
  panel.color = Color::Hex(0x4CC93F);
  panel.changed = true;
  Frame();
  EXPECT_EQ(render->Stats().framesDrawn, 2u);
  ExpectNear(render->ReadPixel(10, 10), panel.color, 0.01f, "redrawn");
  render->RemoveOverlay(&panel);
}

TEST_F(RenderSystemTest, WithTheEdgeFilterAChangedOverlayAloneIsDrawnOverTheKeptScene) {
  RestartWith({.samples = 0, .edgeFilter = true});
  ASSERT_TRUE(render->EdgeFilter());
  MeshRenderer& box = Box({3, -3, 0}, Color::Hex(0xF2504B));  // in the quarter the panel leaves free
  Panel panel;
  render->AddOverlay(&panel);
  Frame();
  Color boxColor = At({3, -3, -1});
  ExpectNear(boxColor, Color::Hex(0xF2504B), 0.25f, "the box is drawn");

  panel.color = Color::Hex(0x4CC93F);
  panel.changed = true;
  Frame();
  EXPECT_EQ(render->Stats().framesDrawn, 2u);
  EXPECT_EQ(render->Stats().drawCalls, 1u) << "the panel alone";
  ExpectNear(render->ReadPixel(10, 10), panel.color, 0.01f, "the new panel");
  ExpectNear(At({3, -3, -1}), boxColor, 0.01f, "over the scene as it was");

  // A change to the scene draws the cameras again, under the overlay as it is.
  box.transform().SetPosition({-3, -3, 0});
  Frame();
  EXPECT_GT(render->Stats().drawCalls, 1u);
  ExpectNear(At({3, -3, -1}), background, 0.02f, "the box has left");
  ExpectNear(At({-3, -3, -1}), boxColor, 0.01f, "and is drawn where it went");
  ExpectNear(render->ReadPixel(10, 10), panel.color, 0.01f, "the panel stays");
  render->RemoveOverlay(&panel);
}

// Paints the whole screen in one colour while `hides`, as a loading panel does, and nothing otherwise.
struct Curtain final : RenderOverlay {
  bool NeedsRedraw() const override { return changed; }
  bool HidesScene() const override { return hides; }
  void Draw(int /*w*/, int /*h*/, uint32_t& drawCalls) override {
    if (hides) {
      glClearColor(color.r, color.g, color.b, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    ++drawCalls;
    changed = false;
  }
  Color color = Color::Hex(0x2E6FD8);
  bool changed = true;
  bool hides = true;
};

TEST_F(RenderSystemTest, UnderAnOverlayThatHidesItTheSceneIsDrawnOnlyWhenWanted) {
  MeshRenderer& box = Box({0, 0, 0}, Color::Hex(0xF2504B));
  Curtain curtain;
  render->AddOverlay(&curtain);
  Frame();
  EXPECT_EQ(render->Stats().framesDrawn, 1u);
  EXPECT_EQ(render->Stats().drawCalls, 1u) << "the curtain alone";
  ExpectNear(At({0, 0, -1}), curtain.color, 0.01f, "read back: the curtain over the box");

  // Nothing that shows changed: a moved box under the curtain draws nothing.
  box.transform().SetPosition({2, 0, 0});
  Frame();
  EXPECT_EQ(render->Stats().framesDrawn, 1u);

  // Wanted, the scene is drawn under the curtain in every frame until it shows, and the picture is the same.
  render->PrepareScene();
  Frame();
  EXPECT_EQ(render->Stats().framesDrawn, 2u);
  EXPECT_GT(render->Stats().drawCalls, 1u) << "the box is drawn";
  ExpectNear(At({2, 0, -1}), curtain.color, 0.01f, "still the curtain");
  curtain.changed = true;
  Frame();
  EXPECT_GT(render->Stats().drawCalls, 1u) << "and again while the curtain hides it";

  curtain.hides = false;
  curtain.changed = true;
  Frame();
  ExpectNear(At({2, 0, -1}), Color::Hex(0xF2504B), 0.25f, "the curtain gone, the box shows where it went");
  ExpectNear(At({-3, 3, -1}), background, 0.02f, "over the background");

  // Once the scene has shown, a new curtain hides it again and the scene is left out.
  curtain.hides = true;
  curtain.changed = true;
  Frame();
  EXPECT_EQ(render->Stats().drawCalls, 1u);
  ExpectNear(At({2, 0, -1}), curtain.color, 0.01f, "the curtain again");
  render->RemoveOverlay(&curtain);
}

TEST_F(RenderSystemTest, TheOutlineWarmedUnderACoverLeavesNoTraceAndStillRings) {
  // The same scene twice, once warmed under a curtain and once not: a box over the corner pixel the warm-up draws
  // into, and a box that is outlined. Once the curtain lifts, the pictures are the same.
  constexpr int OutlineLayer = 7;
  auto picture = [&](bool warmed) {
    RestartWith({0, true});
    camera->SetBackgroundColor(Color::Black());
    Box({-5.5f, -5.5f, 0}, Color::Hex(0x3D4A73));
    Box({2.5f, 0, 0}, Color::Hex(0x3D4A73), OutlineLayer);
    RenderTarget mask(render->ScreenWidth(), render->ScreenHeight());
    OutlineLayerInto(mask, OutlineLayer, 12);
    Frame();  // the mask drawn once, so that later frames clear only where its silhouettes lay
    Curtain curtain;
    render->AddOverlay(&curtain);
    Frame();
    if (warmed) {
      render->PrepareScene();
      Frame();
      uint8_t corner[4] = {1, 1, 1, 1};
      glBindFramebuffer(GL_READ_FRAMEBUFFER, mask.ResolvedFramebuffer());
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      EXPECT_EQ(corner[3], 0) << "the mask's corner is cleared after the warm-up";
    }
    curtain.hides = false;
    curtain.changed = true;
    Frame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(At({2.5f - 1.08f, 0, -0.5f}).r, 0.6f) << "the outlined box is ringed";
    EXPECT_LT(At({-5.5f + 1.08f, -5.5f, -0.5f}).r, 0.2f) << "the corner box is not";
    std::vector<uint8_t> pixels = render->ReadPixels();
    render->RemoveOverlay(&curtain);
    return pixels;
  };
  std::vector<uint8_t> cold = picture(false);
  EXPECT_TRUE(picture(true) == cold);
}

// Two overlapping see-through bands in one colour, blended as a canvas blends its polygons.
struct Veil final : RenderOverlay {
  Veil() {
    ShaderResult built = Shader::Compile("veil", R"(#version 300 es
layout(location = 0) in vec2 aPixel;
uniform vec2 uScreen;
void main() { gl_Position = vec4(aPixel.x / uScreen.x * 2.0 - 1.0, 1.0 - aPixel.y / uScreen.y * 2.0, 0.0, 1.0); }
)",
                                         R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb * uColor.a, uColor.a); }
)");
    shader = built.shader;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
  }
  ~Veil() override {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &buffer);
  }
  bool NeedsRedraw() const override { return changed; }
  void Draw(int w, int h, uint32_t& drawCalls) override {
    std::vector<float> corners;
    for (const Rect& band : bands) {
      float x0 = band.x, y0 = band.y, x1 = band.x + band.width, y1 = band.y + band.height;
      corners.insert(corners.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    shader->Use();
    Shader::Set(shader->Location("uScreen"), Vec2(float(w), float(h)));
    Shader::Set(shader->Location("uColor"), color.ToVec4());
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(corners.size() / 2));
    glBindVertexArray(0);
    ++drawCalls;
    ++draws;
    changed = false;
  }
  void Cover(OverlayCoverage& coverage) const override {
    for (const Rect& band : bands) coverage.Add(band.x, band.y, band.x + band.width, band.y + band.height);
  }
  std::shared_ptr<Shader> shader;
  uint32_t vertexArray = 0, buffer = 0;
  std::vector<Rect> bands{{5, 7, 36, 60}, {29, 21, 33, 30}};
  Color color{0.95f, 0.3f, 0.3f, 0.55f};
  bool changed = true;
  int draws = 0;
};

TEST_F(RenderSystemTest, KeptOverlaysLaidOverANewSceneLookAsIfDrawnOverIt) {
  RestartWith({.samples = 0, .edgeFilter = true});
  ASSERT_TRUE(render->EdgeFilter());
  MeshRenderer& box = Box({-3, -3, 0}, Color::Hex(0x4C8DFF));
  Veil veil, corner;
  ASSERT_TRUE(veil.shader);
  corner.bands = {{60, 70, 30, 20}};
  render->AddOverlay(&veil);
  render->AddOverlay(&corner);
  // Drawn over the frame's scene, the way every frame in which the overlays change draws them.
  auto drawnOver = [&] {
    veil.changed = corner.changed = true;
    Frame();
    return render->ReadPixels();
  };
  auto expectAlike = [&](const std::vector<uint8_t>& laid, const char* what) {
    std::vector<uint8_t> drawn = drawnOver();
    ASSERT_EQ(laid.size(), drawn.size());
    int worst = 0;
    for (size_t i = 0; i < laid.size(); ++i) worst = std::max(worst, std::abs(int(laid[i]) - int(drawn[i])));
    // Layers that overlap round once instead of once each.
    EXPECT_LE(worst, 2) << what;
  };
  Frame();
  int drawsBefore = veil.draws;
  for (Vec3 to : {Vec3(-1, -1, 0), Vec3(1, 1, 0)}) {
    box.transform().SetPosition(to);
    Frame();
  }
  EXPECT_EQ(veil.draws, drawsBefore + 1) << "kept once, laid over both scenes";
  expectAlike(render->ReadPixels(), "under the kept veil");

  // A change shows in the frame it happens, with the scene's, and is what is kept from then on.
  veil.color = Color(0.3f, 0.8f, 0.3f, 0.5f);
  veil.changed = true;
  box.transform().SetPosition({-2, 2, 0});
  Frame();
  Color green = render->ReadPixel(8, 40);
  EXPECT_GT(green.g, green.r + 0.2f) << "the new colour at once";
  box.transform().SetPosition({2, 2, 0});
  Frame();
  ExpectNear(render->ReadPixel(8, 40), green, 0.01f, "kept anew");

  render->RemoveOverlay(&veil);
  box.transform().SetPosition({3, -3, 0});
  Frame();
  ExpectNear(render->ReadPixel(8, 40), background, 0.02f, "gone with its overlay");
  EXPECT_GT(render->ReadPixel(70, 80).r, background.r + 0.2f) << "the other stays";
  render->RemoveOverlay(&corner);
}

// While one box moves under still cameras and kept overlays, a frame redraws only around it, where it was and where
// it is: the picture must be the one a whole redraw makes, its shadow, outline ring and smoothed edges included.
TEST_F(RenderSystemTest, AFrameThatRedrawsOnlyTheChangedPartLooksAsIfDrawnWhole) {
  constexpr int OutlineLayer = 7;
  RestartWith({.samples = 0, .edgeFilter = true});
  ASSERT_TRUE(render->EdgeFilter());
  MeshRenderer& moving = Box({-3, -3, 0}, Color::Hex(0x4C8DFF), OutlineLayer);
  MeshRenderer& still = Box({2, 1, 0}, Color::Hex(0xFF7A45));
  still.transform().SetRotation(EulerDegrees(0, 0, 30));
  Box({-1, 2.5f, 0}, Color::Hex(0x7BD65A));
  RenderTarget mask(render->ScreenWidth(), render->ScreenHeight());
  OutlineLayerInto(mask, OutlineLayer, 40);
  Veil veil;
  ASSERT_TRUE(veil.shader);
  veil.bands = {{0, 60, 96, 20}};
  veil.color = Color(0.2f, 0.2f, 0.3f, 0.5f);
  render->AddOverlay(&veil);
  Frame();
  moving.transform().SetPosition({-2.5f, -2.5f, 0});
  Frame();  // keeps the overlays
  uint64_t partialBefore = render->Stats().framesPartial;
  // Along the veil and over the other boxes, and a step with a change of colour.
  for (Vec3 to : {Vec3(-1.5f, -1, 0), Vec3(0, 0.5f, 0), Vec3(1.5f, 1, 0), Vec3(2.5f, 2.5f, 0)}) {
    moving.transform().SetPosition(to);
    if (to.x > 2) moving.SetColor(Color::Hex(0xE040C0));
    Frame();
    ASSERT_GT(render->Stats().framesPartial, partialBefore) << to.x;
    partialBefore = render->Stats().framesPartial;
    std::vector<uint8_t> partial = render->ReadPixels();
    render->MarkDirty();
    render->Render(true);
    EXPECT_EQ(render->Stats().framesPartial, partialBefore) << "a marked renderer draws whole";
    std::vector<uint8_t> whole = render->ReadPixels();
    ASSERT_EQ(partial.size(), whole.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.size(); ++i) differing += partial[i] != whole[i];
    EXPECT_EQ(differing, 0u) << "box at " << to.x << ", " << to.y;
    Frame();  // nothing moved: kept as it is
    moving.transform().SetPosition(to + Vec3(0.25f, 0, 0));
    Frame();
    partialBefore = render->Stats().framesPartial;
  }
  // A camera that moves draws everything.
  camera->transform().SetPosition(camera->transform().Position() + Vec3(0.5f, 0, 0));
  Frame();
  EXPECT_EQ(render->Stats().framesPartial, partialBefore);
  render->RemoveOverlay(&veil);
}

TEST_F(RenderSystemTest, HeldPictureStaysWhileTheWorldChanges) {
  MeshRenderer& box = Box({0, 0, 0}, Color::Hex(0xF2504B));
  Frame();
  Color before = At({0, 0, -1});
  camera->SetHoldPicture(true);
  box.transform().SetPosition({4, 0, 0});
  Frame();
  ExpectNear(At({0, 0, -1}), before, 0.01f, "held");
  camera->SetHoldPicture(false);
  Frame();
  ExpectNear(At({0, 0, -1}), background, 0.02f, "released");

  // Not clearing keeps the old picture under whatever is still drawn.
  camera->SetClearMode(ClearMode::Nothing);
  box.transform().SetPosition({0, 0, 0});
  Frame();
  box.transform().SetPosition({-4, 0, 0});
  Frame();
  ExpectNear(At({0, 0, -1}), before, 0.01f, "left behind");
  ExpectNear(At({-4, 0, -1}), before, 0.01f, "drawn anew");
}

TEST_F(RenderSystemTest, ScreenAndWorldRoundTripUnderATiltedCamera) {
  AimCamera(*camera, 18, 6);
  int w = render->ScreenWidth(), h = render->ScreenHeight();
  Vec3 origin = camera->WorldToScreen({0, 0, 0}, w, h);
  EXPECT_NEAR(origin.x, w * 0.5f, 0.01f);
  EXPECT_NEAR(origin.y, h * 0.5f, 0.01f);
  for (Vec3 world : {Vec3(2, 3, 0), Vec3(-4, -1, 0)}) {
    Vec3 screen = camera->WorldToScreen(world, w, h);
    Vec3 back = camera->ScreenToPlane({screen.x, screen.y}, 0, w, h);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(camera->ScreenToWorld({screen.x, screen.y}, screen.z, w, h).y, world.y, 1e-3f);
  }
  // Higher up the board is higher on screen.
  EXPECT_LT(camera->WorldToScreen({0, 3, 0}, w, h).y, origin.y);
}

TEST_F(RenderSystemTest, OutlineCameraRingsObjectsOfOneLayer) {
  constexpr int OutlineLayer = 7;
  MeshRenderer& outlined = Box({-2.5f, 0, 0}, Color::Hex(0x3D4A73), OutlineLayer);
  Box({2.5f, 0, 0}, Color::Hex(0x3D4A73));
  camera->SetBackgroundColor(Color::Black());
  RenderTarget mask(render->ScreenWidth(), render->ScreenHeight());
  OutlineLayerInto(mask, OutlineLayer, 12);
  Frame();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // Just outside the outlined box's edge the outline shows; the other box has none.
  EXPECT_GT(At({-2.5f - 1.08f, 0, -0.5f}).r, 0.6f);
  EXPECT_LT(At({2.5f - 1.08f, 0, -0.5f}).r, 0.2f);
  uint32_t withRing = render->Stats().drawCalls;
  // Moved half a unit, the ring follows: the mask keeps nothing of the silhouette's last place, which would hide
  // the ring where the two overlap.
  outlined.transform().SetPosition({-2.0f, 0, 0});
  Frame();
  EXPECT_GT(At({-2.0f - 1.2f, 0, -0.5f}).r, 0.6f);
  EXPECT_GT(At({-2.0f + 1.2f, 0, -0.5f}).r, 0.6f);
  // With the mask left empty the ring goes: neither the silhouette nor the outline pass is drawn.
  outlined.gameObject().SetLayer(0);
  Frame();
  EXPECT_LT(At({-2.0f - 1.08f, 0, -0.5f}).r, 0.2f);
  EXPECT_EQ(render->Stats().drawCalls, withRing - 2);
}

TEST_F(RenderSystemTest, EdgeFilterSoftensSlantedEdgesAndKeepsFlatAreas) {
  // A flat red box turned 30 degrees over the background: every pixel is one or the other unless something blends.
  material->emission = 1;
  Lighting lighting;
  lighting.shadowStrength = 0;
  auto blended = [&](AntiAliasing antiAliasing) {
    RestartWith(antiAliasing);
    render->SetLighting(lighting);
    camera->SetBackgroundColor(background);
    Box({0, 0, 0}, Color::Hex(0xF2504B)).transform().SetRotation(EulerDegrees(0, 0, 30));
    Frame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ExpectNear(At({0, 0, -1}), Color::Hex(0xF2504B), 0.01f, "inside the box");
    ExpectNear(At({5.5f, 5.5f, 0}), background, 0.01f, "far from it");
    std::vector<uint8_t> pixels = render->ReadPixels();
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
      int r = pixels[i], b = pixels[i + 2];
      count += r > 0x5A + 8 && r < 0xF2 - 8 && b > 0x4B + 8 && b < 0xF5 - 8;
    }
    return count;
  };
  EXPECT_EQ(blended({.samples = 0}), 0);
  EXPECT_FALSE(render->EdgeFilter());
  EXPECT_GT(blended({.samples = 0, .edgeFilter = true}), 15);
  EXPECT_TRUE(render->EdgeFilter());
  // Samples smooth the edges themselves; the filter is then left out.
  if (context->MaxSamples() >= 4) {
    EXPECT_GT(blended({.samples = 4, .edgeFilter = true}), 15);
    EXPECT_FALSE(render->EdgeFilter());
  }
}

TEST_F(RenderSystemTest, EdgeFilterKeepsAFlatPictureFlatToItsEdges) {
  // A flat box over the whole screen: the filter reads past the picture's edges there, which must give the edge
  // pixels and not darken the border.
  material->emission = 1;
  Lighting lighting;
  lighting.shadowStrength = 0;
  RestartWith({.samples = 0, .edgeFilter = true});
  render->SetLighting(lighting);
  camera->SetBackgroundColor(background);
  Box({0, 0, 0}, Color::Hex(0xF2504B)).transform().SetLocalScale(Vec3(40, 40, 1));
  Frame();
  ASSERT_TRUE(render->EdgeFilter());
  int right = render->ScreenWidth() - 1, bottom = render->ScreenHeight() - 1;
  for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}, {right / 2, 0}, {0, bottom / 2}})
    ExpectNear(render->ReadPixel(x, y), Color::Hex(0xF2504B), 0.01f, "a pixel on the picture's edge");
}

}  // namespace
}  // namespace engine
