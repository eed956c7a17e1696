/*
 * Builds the models and particle effects of the box mechanics and boosters in code and registers
 * many of them as templates by name. The Build functions hang child objects under the object they
 * are given, fetch shared meshes, materials and textures by string key, and place them with one
 * renderer per part. Some also add a board component and hand it the parts it will drive. Models
 * stand on z = 0 and grow towards negative z, the side facing the viewer, so a part meant to lie
 * on top needs a lower z than the face beneath it. Effects that must not play at once are stopped
 * after their settings are written, because a new system starts as soon as it is added.
 */
#include "content/board/MechanicArt.h"
#include "content/MeshPieces.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/box/BlockEntity.h"
#include "board/box/BlockShapes.h"
#include "board/mechanics/BlockBombVisual.h"
#include "board/mechanics/BlockGateKeyObject.h"
#include "board/mechanics/BlockKeyVisualObject.h"
#include "board/mechanics/BlockMoveBasedBombObject.h"
#include "board/mechanics/BlockScrewSetVisual.h"
#include "board/mechanics/BlockScrewdriverVisualObject.h"
#include "board/mechanics/BoosterVisuals.h"
#include "board/mechanics/MechanicFeedback.h"
#include "core/CoreState.h"
#include "core/pool/PoolManager.h"
#include "data/definitions/Constant.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace content {

using namespace engine;
namespace mc = mechanic_colors;

namespace {

// Shared meshes, materials and textures, so that equal parts draw in one instanced call. Held weakly: the renderers
// own them, and they go with the last one (never after the drawing context).
struct MechanicArtCache {
  // The key is the whole identity of an entry: two makers under one key would share whichever
  // result was built first. The transparent std::less<> lets a string_view be looked up without
  // building a std::string.
  std::map<std::string, std::weak_ptr<Mesh>, std::less<>> meshes;
  std::map<std::string, std::weak_ptr<Material>, std::less<>> materials;
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures;
};

MechanicArtCache& Cache() { return core::Of<MechanicArtCache>(); }

// Returns the live object under the key, or runs make and remembers the result. An entry whose
// object has died stays in the map as an expired pointer and is overwritten on the next request,
// so the map grows with the number of distinct keys and not with the number of requests.
template <class T, class Make>
std::shared_ptr<T> Cached(std::map<std::string, std::weak_ptr<T>, std::less<>>& map, std::string_view key,
                          const Make& make) {
  auto it = map.find(key);
  if (it != map.end())
    if (auto live = it->second.lock()) return live;
  // The strong pointer has to be held here until the return: the map keeps a weak one, so an
  // object stored straight from make() would be gone before the caller saw it.
  std::shared_ptr<T> made = make();
  map[std::string(key)] = made;
  return made;
}

// The maker is skipped while a mesh of that key lives, so it must depend on nothing but the key.
// That is why the makers passed here use fixed dimensions, and why BuildIceCover, whose box
// follows the size it is given, builds its mesh directly.
std::shared_ptr<Mesh> MeshOf(std::string_view key, const std::function<std::shared_ptr<Mesh>()>& make) {
  return Cached(Cache().meshes, key, make);
}

// Plastic with a little gloss; metal shinier; glowing parts unlit.
std::shared_ptr<Material> MaterialOf(std::string_view key) {
  // The result is shared by the parts that ask for the same key, so a change to it shows on each
  // of them. Copy it first if one part needs to differ, as BuildIceCover does. Colour is not part
  // of the material here: it is given per renderer.
  return Cached(Cache().materials, key, [key] {
    auto material = std::make_shared<Material>();
    // "plastic" matches no branch and keeps the defaults of Material, as would any key not listed
    // here.
    if (key == "metal") {
      material->gloss = 0.7f;
      material->rim = 0.5f;
    } else if (key == "glow") {
      material->emission = 1;
    } else if (key == "ice") {
      material->translucent = true;
      material->rim = 0.9f;
      material->gloss = 0.8f;
    } else if (key == "frost") {
      material->translucent = true;
      material->emission = 0.6f;
    }
    return material;
  });
}

// Paints a texture by asking pixel for a colour at each x and y, and caches it. The size is not
// part of the key, so changing the size of a texture that is in use has no effect until the old
// one has been released.
std::shared_ptr<Texture> TextureOf(std::string_view key, int width, int height, std::function<Color(int, int)> pixel) {
  return Cached(Cache().textures, key, [&] {
    // Four bytes per pixel in rows, so pixel (x, y) starts at byte (y * width + x) * 4. In a 128
    // wide texture, pixel (2, 1) starts at byte 520.
    std::vector<uint8_t> rgba(size_t(width * height) * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Color c = pixel(x, y);
        uint8_t* p = &rgba[size_t(y * width + x) * 4];
        // The clamp must come before the cast, because converting a float outside the range of
        // uint8_t is undefined. The cast cuts off the fraction: 0.5 becomes 127.
        p[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255), p[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255);
        p[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255), p[3] = uint8_t(std::clamp(c.a, 0.0f, 1.0f) * 255);
      }
    return Texture::FromPixels(width, height, rgba).texture;
  });
}

// Takes the parent by reference, so a part made here has a parent. The returned renderer is the
// way to its transform when a part must be turned or scaled afterwards.
MeshRenderer& PlacePart(GameObject& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        Vec3 position, Color color, bool shadow = false, const char* name = "Part") {
  return PlaceMesh(&parent, std::move(mesh), std::move(material), position, color, shadow, name);
}

// Moves the colour towards a dark violet and keeps its alpha; 0 leaves it as it is and 1 replaces
// it. A red of 1 shaded by 0.12 becomes 0.892.
Color Shade(Color c, float amount) { return Color::Lerp(c, Color(0.1f, 0.08f, 0.2f, c.a), amount); }
Color Tint(Color c, float amount) { return Color::Lerp(c, Color(1, 1, 1, c.a), amount); }

// A ring lying in the x-y plane: radius to the tube's centre, tube radius, its centre `lift` above z = 0.
std::shared_ptr<Mesh> RingMesh(float radius, float tube, float lift) {
  // A profile point is an inset from the outline and a height. The outline is a circle of the
  // given radius, so a negative inset lies outside it. The points walk once round the tube, which
  // leaves a hole of radius minus tube.
  std::vector<ProfilePoint> profile;
  constexpr int Steps = 14;
  // Runs to Steps inclusive, so the last point falls on the first one, at height lift - tube, and
  // the tube is closed.
  for (int s = 0; s <= Steps; ++s) {
    float a = float(s) / Steps * 2 * Pi - Pi * 0.5f;
    profile.push_back({-tube * std::cos(a), lift + tube * std::sin(a)});
  }
  return SweepMesh({.halfSize = Vec2(radius), .cornerRadius = radius, .cornerSegments = 10}, profile);
}

// A ball of radius resting on z = 0.
std::shared_ptr<Mesh> BallMesh(float radius) {
  // Half a circle from pole to pole: the inset is the full radius at height 0, zero at the
  // equator, and the full radius again at height 2 * radius. A ball of 0.62 is therefore 1.24
  // high, which the parts placed on its front have to allow for.
  std::vector<ProfilePoint> profile;
  constexpr int Steps = 12;
  for (int s = 0; s <= Steps; ++s) {
    float a = float(s) / Steps * Pi - Pi * 0.5f;
    profile.push_back({radius - radius * std::cos(a), radius + radius * std::sin(a)});
  }
  return SweepMesh({.halfSize = Vec2(radius), .cornerRadius = radius, .cornerSegments = 8}, profile);
}

// A cone from a base of radius to a rounded point, `height` high.
std::shared_ptr<Mesh> ConeMesh(float radius, float height) {
  // The first two points draw the flat base, from its centre out to the rim. The loop below starts
  // at 1 because the rim is already there.
  std::vector<ProfilePoint> profile{{radius, 0}, {0, 0}};
  for (int s = 1; s <= 8; ++s) {
    float t = float(s) / 8;
    // The inset grows slowly at first and fast near the top, which gives the bulging side: 0.13 of
    // the radius at half height, 0.8 at full height.
    profile.push_back({radius * (1 - std::sqrt(1 - t * t * 0.96f)) + radius * t * 0.0f, height * t});
  }
  // Closes the tip. The loop ends a fifth of the radius away from the axis, so without this point
  // the cone would have a hole at its top.
  profile.push_back({radius, height});
  return SweepMesh({.halfSize = Vec2(radius), .cornerRadius = radius, .cornerSegments = 8}, profile);
}

// A flat disc of radius, `height` thick.
std::shared_ptr<Mesh> DiscMesh(float radius, float height) {
  // A square box whose corner radius is half its side has a circular outline. The last value stays
  // below half the height and at most half the radius, so thin discs are limited by height: 0.14
  // thick gives 0.063.
  return RoundedBoxMesh({radius * 2, radius * 2, height}, radius, std::min(height * 0.45f, radius * 0.5f));
}

std::shared_ptr<Texture> FrostTexture() {
  return TextureOf("frost", 128, 64, [](int x, int y) {
    // A few long cracks, frost creeping in from the rim and scattered sparkles, on a clear field.
    float u = float(x) / 128, v = float(y) / 64;
    struct Crack {
      float x0, y0, x1, y1;
    };
    // End points in fractions of the texture. The first three join end to end into one zigzag, and
    // the last two branch off at its bends, so moving a bend means changing it in three rows.
    constexpr Crack cracks[] = {{0.08f, 0.2f, 0.45f, 0.75f},
                                {0.45f, 0.75f, 0.62f, 0.35f},
                                {0.62f, 0.35f, 0.93f, 0.6f},
                                {0.3f, 0.1f, 0.45f, 0.75f},
                                {0.62f, 0.35f, 0.7f, 0.05f}};
    float crack = 0;
    // Keeps the strongest crack at this pixel instead of adding them up, so the joints are no
    // brighter than the lines.
    for (const Crack& c : cracks) {
      // The texture is twice as wide as it is high, so x is doubled to make a step of one pixel
      // the same distance in both directions. Without this the lines would vary in thickness with
      // their slope.
      Vec2 a{c.x0 * 2, c.y0}, b{c.x1 * 2, c.y1}, p{u * 2, v};
      Vec2 ab = b - a;
      // The nearest point on the segment, with t held to its two ends so that a crack stops there.
      // The division needs segments of non-zero length, so a row with equal end points must not be
      // added.
      float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      float d = glm::length(p - (a + ab * t));
      // A pixel is 1/64, or about 0.0156, so the line fades out within little more than one pixel
      // of its centre: one pixel away leaves about 0.13.
      crack = std::max(crack, std::clamp(1 - d / 0.018f, 0.0f, 1.0f));
    }
    float edge = std::max(std::abs(u - 0.5f) * 2, std::abs(v - 0.5f) * 2);
    // The high power keeps the frost at the border: an edge value of 0.9 gives about 0.12, while
    // 0.5 gives less than 0.001.
    float rim = std::pow(std::clamp(edge, 0.0f, 1.0f), 9.0f) * 0.3f;
    // A fixed hash of the pixel instead of a random number, so the sparkles fall in the same
    // places each time the texture is built. The products may wrap, which is well defined for
    // unsigned values. Roughly one pixel in 97 is hit.
    uint32_t hash = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
    float sparkle = (hash % 97 == 0) ? 0.9f : 0.0f;
    return Color(1, 1, 1, std::clamp(crack * 0.9f + rim + sparkle, 0.0f, 1.0f));
  });
}

// A pointed sliver of ice, bright at one end, for shards.
std::shared_ptr<Texture> ShardTexture() {
  return TextureOf("shard", 32, 32, [](int x, int y) {
    float u = (float(x) + 0.5f) / 32, v = (float(y) + 0.5f) / 32;
    float half = 0.5f * (1 - v);  // narrowing to a point at the bottom
    float d = std::abs(u - 0.5f);
    // Cuts the outline. Halfway down, at v = 0.5, half is 0.25 and the sliver covers 0.225 on
    // either side of the middle.
    if (d > half * 0.9f) return Color(1, 1, 1, 0);
    // Brightest along the middle line and down to about 0.78 at the cut edge. Blue stays at 1, so
    // the edges turn bluish instead of grey.
    float light = 0.75f + 0.25f * (1 - d / std::max(half, 0.01f));
    return Color(light, light, 1, 0.95f);
  });
}

// Gives the system a child object of its own, so that one root can carry several systems and each
// can be placed by its transform. The system is already running when it is returned; a caller that
// wants it silent has to stop it.
ParticleSystem& Particles(GameObject& parent, const char* name) {
  GameObject& object = GameObject::Create(name, &parent);
  return object.Add<ParticleSystem>();
}

// A one-shot burst that returns its object to the pool once its particles are gone: a set time, since the children
// are not yet counted as active when the root is shown.
constexpr float EffectLifetime = 1.4f;  // seconds; longer than any particle of these effects lives
// Returns the root so that the call can be nested in another. Use it once per root, since each
// call adds a component.
GameObject& EffectRoot(GameObject& root) {
  // The delay has to outlast the slowest effect that uses it. That is the smoke of BuildExplosion,
  // which starts at 0.08 and lives up to 1.1, so it is gone by about 1.18. Raise the delay along
  // with any longer lifetime.
  root.Add<core::AutoReturnToPool>().returnDelay = EffectLifetime;
  return root;
}

// Throws count shards and a third as many soft puffs. The speed applies to the shards, which leave
// at between 0.6 of it and the full value.
void IceShardsInto(GameObject& root, int count, float speed) {
  ParticleSystem& shards = Particles(EffectRoot(root), "Shards");
  ParticleSettings& s = shards.settings;
  s.bursts = {{0, count}};
  s.duration = 0.1f;
  s.lifetime = {0.5f, 0.9f};
  s.speed = {speed * 0.6f, speed};
  s.size = {0.25f, 0.55f};
  s.rotation = {0, 360};
  s.spin = {-360, 360};
  s.colorA = Color::Hex(0xE8F7FF);
  s.colorB = Color::Hex(0x6FC0FF);
  // The shards start towards the viewer, along negative z, and are then pulled down the board and
  // back towards its surface.
  s.gravity = {0, -9, 3};
  s.direction = {0, 0.3f, -1};
  s.spread = 75;
  s.radius = 0.4f;
  s.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  shards.SetTexture(ShardTexture());
  // Goes straight under the root, because the shards above have already given it its timed return.
  ParticleSystem& mist = Particles(root, "Mist");
  // Integer division: 26 shards come with 8 puffs and 10 shards with 3. A count below 3 would give
  // none.
  mist.settings.bursts = {{0, count / 3}};
  mist.settings.duration = 0.1f;
  mist.settings.lifetime = {0.4f, 0.7f};
  mist.settings.speed = {0.5f, 1.5f};
  mist.settings.size = {0.6f, 1.1f};
  mist.settings.colorA = mist.settings.colorB = Color(0.9f, 0.97f, 1, 0.6f);
  mist.settings.alphaOverLifetime = LifetimeCurve::Line(0.7f, 0);
  mist.settings.sizeOverLifetime = LifetimeCurve::Line(0.6f, 1.4f);
}

// A burst of glints towards the viewer, with start colours taken from a and b. Speeds run from
// half the given value to the whole, so 6 gives 3 to 6, and drag then slows them.
void Sparkles(GameObject& root, Color a, Color b, int count, float speed) {
  ParticleSystem& sparks = Particles(EffectRoot(root), "Sparkles");
  ParticleSettings& s = sparks.settings;
  s.bursts = {{0, count}};
  s.duration = 0.1f;
  s.lifetime = {0.35f, 0.7f};
  s.speed = {speed * 0.5f, speed};
  s.size = {0.15f, 0.35f};
  s.colorA = a;
  s.colorB = b;
  s.drag = 2.5f;
  s.direction = {0, 0, -1};
  s.spread = 90;
  s.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  s.sizeOverLifetime = LifetimeCurve::Line(1.2f, 0.3f);
}

}  // namespace

// The last layer bursts with 26 shards at up to 7, an earlier one with 10 at up to 4, so that the
// final break reads as the bigger one.
void BuildIceShards(GameObject& root, bool lastLayer) {
  if (lastLayer)
    IceShardsInto(root, 26, 7);
  else
    IceShardsInto(root, 10, 4);
}

TextRenderer& BuildCounterText(GameObject& parent, float height) {
  auto& text = GameObject::Create("Count", &parent).Add<TextRenderer>();
  text.SetHeight(height);
  text.SetBold(true);
  text.SetColor(Color::White());
  // The outline scales with the text, so small and large counters look alike: a height of 0.75
  // gets an outline of 0.09.
  text.SetOutline(mc::Ink, height * 0.12f);
  return text;
}

// Wraps a box of the given size in a translucent shell that stands out 0.06 on each side, with a
// frosted sheet on its front. The shell's mesh depends on the size and is made anew for each
// cover.
GameObject& BuildIceCover(GameObject& parent, Vec2 size) {
  GameObject& ice = GameObject::Create("Ice", &parent);
  PlacePart(ice, RoundedBoxMesh({size.x + 0.12f, size.y + 0.12f, 1.35f}, 0.6f, 0.4f), MaterialOf("ice"), {0, 0, 0},
            mc::Ice);
  // A copy, because the texture is set on it next. Setting it on the cached material would change
  // that material for everything else that asks for "frost".
  auto frost = std::make_shared<Material>(*MaterialOf("frost"));
  frost->texture = FrostTexture();
  // The shell is 1.35 deep, so the sheet lies 0.02 in front of its face. At the same depth the two
  // surfaces would flicker against each other.
  MeshRenderer& top = PlacePart(ice, QuadMesh(), frost, {0, 0, -1.37f}, Color(1, 1, 1, 0.85f));
  top.transform().SetLocalScale({size.x - 0.2f, size.y - 0.2f, 1});
  return ice;
}

// Stacks the parts towards the viewer: the body ends at -0.5, where the plate begins, and the
// plate ends at -0.56, where the keyhole begins. A change in one thickness has to be carried on to
// the parts in front.
GameObject& BuildPadlock(GameObject& parent, Color color, bool keyhole) {
  GameObject& lock = GameObject::Create("Padlock", &parent);
  // A whole ring, of which only the upper part shows: the body reaches up to y = 0.295 and hides
  // the rest.
  PlacePart(lock, MeshOf("lock_shackle", [] { return RingMesh(0.38f, 0.1f, 0.24f); }), MaterialOf("metal"),
            {0, 0.26f, 0}, mc::Steel);
  PlacePart(lock, MeshOf("lock_body", [] { return RoundedBoxMesh({1.25f, 0.95f, 0.5f}, 0.28f, 0.16f); }),
            MaterialOf("plastic"), {0, -0.18f, 0}, color, true);
  PlacePart(lock, MeshOf("lock_plate", [] { return RoundedBoxMesh({0.95f, 0.66f, 0.06f}, 0.2f, 0.03f); }),
            MaterialOf("plastic"), {0, -0.18f, -0.5f}, Tint(color, 0.35f));
  if (keyhole) {
    PlacePart(lock, MeshOf("keyhole_round", [] { return DiscMesh(0.12f, 0.04f); }), MaterialOf("plastic"),
              {0, -0.1f, -0.56f}, mc::Ink);
    PlacePart(lock, MeshOf("keyhole_slot", [] { return RoundedBoxMesh({0.09f, 0.26f, 0.04f}, 0.04f, 0.02f); }),
              MaterialOf("plastic"), {0, -0.26f, -0.56f}, mc::Ink);
  }
  return lock;
}

// Lays the key along x, with the bow on the left and the teeth at the right end. It returns the
// bow's renderer and not the key object; a caller reaches that object as the parent of the bow, as
// the "BlockKeyObject" template does.
MeshRenderer& BuildKey(GameObject& parent, Color color) {
  GameObject& key = GameObject::Create("Key", &parent);
  MeshRenderer& bow = PlacePart(key, MeshOf("key_bow", [] { return RingMesh(0.27f, 0.1f, 0.1f); }), MaterialOf("metal"),
                                {-0.48f, 0, 0}, color, true);
  PlacePart(key, MeshOf("key_shaft", [] { return RoundedBoxMesh({0.95f, 0.2f, 0.2f}, 0.09f, 0.06f); }),
            MaterialOf("metal"), {0.22f, 0, 0}, color);
  // Both teeth share one mesh. They reach up into the shaft, from -0.30 to -0.04 against its lower
  // side at -0.1, so no gap shows.
  for (float x : {0.46f, 0.64f})
    PlacePart(key, MeshOf("key_tooth", [] { return RoundedBoxMesh({0.13f, 0.26f, 0.2f}, 0.05f, 0.04f); }),
              MaterialOf("metal"), {x, -0.17f, 0}, Shade(color, 0.12f));
  return bow;
}

// Makes a washer with a cross-slotted screw head on it. The component is given the washer as its
// back layer and the head as its front layer.
board::BlockScrewSetVisual& BuildScrewSet(GameObject& parent) {
  GameObject& object = GameObject::Create("ScrewSet", &parent);
  auto& set = object.Add<board::BlockScrewSetVisual>();
  set.backLayer = PlacePart(object, MeshOf("screw_washer", [] { return DiscMesh(0.5f, 0.14f); }), MaterialOf("metal"),
                            {0, 0, 0}, mc::Steel, true);
  set.frontLayer = PlacePart(object, MeshOf("screw_head", [] { return BallMesh(0.38f); }), MaterialOf("metal"),
                             {0, 0, -0.08f}, mc::Steel);
  // Flattens the ball into a screw head: 0.76 high becomes about 0.42, which puts its top near z =
  // -0.5. The slots start at -0.48 and are 0.05 thick, so they stand out just above it.
  set.frontLayer->transform().SetLocalScale({1, 1, 0.55f});
  for (float angle : {45.0f, -45.0f}) {
    MeshRenderer& slot =
        PlacePart(object, MeshOf("screw_slot", [] { return RoundedBoxMesh({0.5f, 0.1f, 0.05f}, 0.04f, 0.02f); }),
                  MaterialOf("plastic"), {0, 0, -0.48f}, Color(0.12f, 0.1f, 0.2f, 1));
    slot.transform().SetLocalEulerAngles({0, 0, angle});
  }
  return set;
}

// Body and fuse are separate children, each with a BlockBombVisual of its own. A part therefore
// belongs under the one it should be handled with.
GameObject& BuildTimedBomb(GameObject& parent) {
  GameObject& bomb = GameObject::Create("TimedBomb", &parent);
  GameObject& body = GameObject::Create("Body", &bomb);
  body.Add<board::BlockBombVisual>();
  PlacePart(body, MeshOf("bomb_body", [] { return BallMesh(0.62f); }), MaterialOf("plastic"), {0, 0, 0}, mc::BombBody,
            true);
  // The dial fits round the ball near its front: at height 1.08 the ball's radius is about 0.42,
  // and the ring's hole is 0.43. Changing the size of the ball means changing the lift as well.
  PlacePart(body, MeshOf("bomb_dial", [] { return RingMesh(0.5f, 0.07f, 1.08f); }), MaterialOf("metal"), {0, 0, 0},
            mc::Gold);
  PlacePart(body, MeshOf("bomb_shine", [] { return BallMesh(0.12f); }), MaterialOf("glow"), {-0.26f, 0.26f, -1.05f},
            Color(1, 1, 1, 1));
  GameObject& fuse = GameObject::Create("Fuse", &bomb);
  fuse.Add<board::BlockBombVisual>();
  MeshRenderer& cord = PlacePart(fuse, MeshOf("bomb_fuse", [] { return TumblerMesh(0.07f, 0.06f, 0.5f, 10); }),
                                 MaterialOf("plastic"), {0.38f, 0.38f, -0.9f}, Color::Hex(0xC9A27A));
  cord.transform().SetLocalEulerAngles({-50, 40, 0});
  ParticleSystem& spark = Particles(fuse, "Spark");
  // Set by hand to lie near the free end of the cord. It is not derived from the cord, so it has
  // to be moved whenever the cord's place, length or angles change.
  spark.transform().SetLocalPosition({0.62f, 0.62f, -1.15f});
  spark.settings.loop = true;
  spark.settings.rate = 18;
  spark.settings.lifetime = {0.2f, 0.35f};
  spark.settings.speed = {0.8f, 1.6f};
  spark.settings.size = {0.1f, 0.22f};
  spark.settings.colorA = Color::Hex(0xFFF3A0);
  spark.settings.colorB = Color::Hex(0xFF8A1E);
  spark.settings.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  return bomb;
}

// Nests parent, pivot and visual, so that the carrier can move the pivot relative to a parent that
// stays put. The three links must point at these nested objects and not at the key model inside
// them.
board::BlockGateKeyObject& BuildGateKeyCarrier(GameObject& parent) {
  GameObject& carrierObject = GameObject::Create("GateKeyCarrier", &parent);
  auto& carrier = carrierObject.Add<board::BlockGateKeyObject>();
  GameObject& home = GameObject::Create("KeyParent", &carrierObject);
  GameObject& pivot = GameObject::Create("KeyPivot", &home);
  GameObject& keyObject = GameObject::Create("KeyVisual", &pivot);
  carrier.keyParent = home;
  carrier.keyPivot = pivot;
  carrier.keyObject = keyObject;
  BuildKey(keyObject, mc::Gold);
  // The slant is put on the visual, which leaves the pivot without a rotation of its own.
  keyObject.transform().SetLocalEulerAngles({0, 0, 35});
  return carrier;
}

// The origin lies near the head, with the handle running down y from there, so a turn of the
// returned object swings the grip and not the head. Parts overlap on purpose: the handle ends at
// 0.2, inside a head that begins at 0.
GameObject& BuildHammer(GameObject& parent) {
  GameObject& hammer = GameObject::Create("Hammer", &parent);
  PlacePart(hammer, MeshOf("hammer_handle", [] { return RoundedBoxMesh({0.42f, 2.6f, 0.42f}, 0.2f, 0.12f); }),
            MaterialOf("plastic"), {0, -1.1f, -0.2f}, Color::Hex(0xC98B4B), true);
  PlacePart(hammer, MeshOf("hammer_grip", [] { return RoundedBoxMesh({0.5f, 0.8f, 0.5f}, 0.24f, 0.14f); }),
            MaterialOf("plastic"), {0, -2.05f, -0.16f}, Color::Hex(0xF2504B));
  PlacePart(hammer, MeshOf("hammer_head", [] { return RoundedBoxMesh({1.9f, 0.9f, 0.9f}, 0.3f, 0.2f); }),
            MaterialOf("metal"), {0, 0.45f, 0}, mc::Steel, true);
  for (float x : {-0.98f, 0.98f})
    PlacePart(hammer, MeshOf("hammer_cap", [] { return RoundedBoxMesh({0.2f, 1.0f, 1.0f}, 0.1f, 0.08f); }),
              MaterialOf("metal"), {x, 0.45f, -0.05f}, Color::Hex(0x7D88A6));
  // Lies 0.02 in front of the head's face at -0.9, and is short enough to end before the thicker
  // caps on either side.
  PlacePart(hammer, MeshOf("hammer_shine", [] { return RoundedBoxMesh({1.3f, 0.14f, 0.04f}, 0.06f, 0.02f); }),
            MaterialOf("glow"), {-0.1f, 0.72f, -0.92f}, Color(1, 1, 1, 1));
  return hammer;
}

// A larger bomb than the one on a box, in one object without board components. The ball is 2 high,
// so the cap, cord and shine are placed by their depth on its front.
GameObject& BuildBoosterBomb(GameObject& parent) {
  GameObject& bomb = GameObject::Create("BoosterBomb", &parent);
  PlacePart(bomb, MeshOf("booster_bomb_body", [] { return BallMesh(1.0f); }), MaterialOf("plastic"), {0, 0, 0},
            mc::BombBody, true);
  PlacePart(bomb, MeshOf("booster_bomb_cap", [] { return DiscMesh(0.34f, 0.3f); }), MaterialOf("metal"),
            {0.5f, 0.5f, -1.55f}, mc::Steel);
  MeshRenderer& cord = PlacePart(bomb, MeshOf("booster_bomb_fuse", [] { return TumblerMesh(0.09f, 0.08f, 0.7f, 10); }),
                                 MaterialOf("plastic"), {0.55f, 0.55f, -1.75f}, Color::Hex(0xC9A27A));
  cord.transform().SetLocalEulerAngles({-45, 35, 0});
  // Reuses the small bomb's mesh under the same key and enlarges it by scale, from a radius of
  // 0.12 to about 0.19. A new size in the maker would need a new key.
  PlacePart(bomb, MeshOf("bomb_shine", [] { return BallMesh(0.12f); }), MaterialOf("glow"), {-0.42f, 0.45f, -1.72f},
            Color(1, 1, 1, 1))
      .transform()
      .SetLocalScale(1.6f);
  ParticleSystem& spark = Particles(bomb, "Spark");
  spark.transform().SetLocalPosition({0.85f, 0.85f, -2.2f});
  spark.settings.loop = true;
  spark.settings.rate = 30;
  spark.settings.lifetime = {0.2f, 0.4f};
  spark.settings.speed = {1, 2.2f};
  spark.settings.size = {0.14f, 0.3f};
  spark.settings.colorA = Color::Hex(0xFFF3A0);
  spark.settings.colorB = Color::Hex(0xFF8A1E);
  spark.settings.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  return bomb;
}

GameObject& BuildRocket(GameObject& parent) {
  // Built along +y (its up axis, which the flight points along the motion).
  GameObject& rocket = GameObject::Create("Rocket", &parent);
  // Tumblers and cones are built standing on the board, along negative z. A quarter turn about x
  // lays them along +y, starting from the position given to PlacePart.
  auto along = [](MeshRenderer& r) { r.transform().SetLocalEulerAngles({90, 0, 0}); };
  // Runs from y = -0.8 to 0.8. The nose starts at 0.78, so that it sits slightly inside the body
  // and leaves no seam.
  along(PlacePart(rocket, MeshOf("rocket_body", [] { return TumblerMesh(0.42f, 0.42f, 1.6f, 24); }),
                  MaterialOf("plastic"), {0, -0.8f, 0}, Color::Hex(0xF4F6FB), true));
  along(PlacePart(rocket, MeshOf("rocket_nose", [] { return ConeMesh(0.44f, 0.8f); }), MaterialOf("plastic"),
                  {0, 0.78f, 0}, Color::Hex(0xF2504B)));
  along(PlacePart(rocket, MeshOf("rocket_band", [] { return TumblerMesh(0.45f, 0.45f, 0.18f, 24); }),
                  MaterialOf("plastic"), {0, -0.2f, 0}, Color::Hex(0x4C8DFF)));
  // Not turned like the round parts: its flat face has to look at the viewer. At -0.43 it lies
  // just in front of the body, whose radius is 0.42.
  PlacePart(rocket, MeshOf("rocket_window", [] { return DiscMesh(0.17f, 0.06f); }), MaterialOf("metal"),
            {0, 0.3f, -0.43f}, Color::Hex(0x7FD3FF));
  for (float side : {-1.0f, 1.0f}) {
    MeshRenderer& fin =
        PlacePart(rocket, MeshOf("rocket_fin", [] { return RoundedBoxMesh({0.4f, 0.7f, 0.14f}, 0.12f, 0.05f); }),
                  MaterialOf("plastic"), {side * 0.5f, -0.75f, 0}, Color::Hex(0xF2504B));
    // Multiplying by side mirrors the angle along with the position, so the two fins stay
    // symmetrical.
    fin.transform().SetLocalEulerAngles({0, 0, side * -18});
  }
  ParticleSystem& flame = Particles(rocket, "Flame");
  // Starts just behind the tail at -0.8 and streams along -y, away from the nose, so it trails
  // whichever way the rocket is turned.
  flame.transform().SetLocalPosition({0, -0.95f, 0});
  flame.settings.loop = true;
  flame.settings.rate = 60;
  flame.settings.lifetime = {0.15f, 0.3f};
  flame.settings.speed = {3, 5};
  flame.settings.size = {0.3f, 0.55f};
  flame.settings.direction = {0, -1, 0};
  flame.settings.spread = 14;
  flame.settings.colorA = Color::Hex(0xFFE27A);
  flame.settings.colorB = Color::Hex(0xFF7A1E);
  flame.settings.sizeOverLifetime = LifetimeCurve::Line(1, 0.2f);
  flame.settings.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  return rocket;
}

GameObject& BuildMagnet(GameObject& parent) {
  // A horseshoe standing in the board's plane, its steel poles down towards the boxes it pulls.
  GameObject& root = GameObject::Create("Magnet", &parent);
  // Drawn at a box's scale, shown larger: it pulls at the whole board.
  GameObject& magnet = GameObject::Create("Model", &root);
  // The scale sits on the inner model, so the returned root keeps a scale of 1 and a caller can
  // set its own without losing the enlargement.
  magnet.transform().SetLocalScale(1.7f);
  constexpr Color Red = Color::Hex(0xF2504B);
  PlacePart(magnet, MeshOf("magnet_bridge", [] { return RoundedBoxMesh({2.6f, 1.0f, 0.9f}, 0.5f, 0.22f); }),
            MaterialOf("plastic"), {0, 0.9f, 0}, Red, true);
  // Legs and poles overlap at each joint: a leg ends at y = -0.8 and its pole begins at -0.725.
  // The poles are also 0.02 wider, so the steel covers the red where they meet.
  for (float x : {-0.85f, 0.85f}) {
    PlacePart(magnet, MeshOf("magnet_leg", [] { return RoundedBoxMesh({0.9f, 1.5f, 0.9f}, 0.2f, 0.22f); }),
              MaterialOf("plastic"), {x, -0.05f, 0}, Red, true);
    PlacePart(magnet, MeshOf("magnet_pole", [] { return RoundedBoxMesh({0.92f, 0.55f, 0.92f}, 0.14f, 0.16f); }),
              MaterialOf("metal"), {x, -1.0f, 0}, mc::Steel);
  }
  PlacePart(magnet, MeshOf("magnet_shine", [] { return RoundedBoxMesh({1.6f, 0.16f, 0.04f}, 0.07f, 0.02f); }),
            MaterialOf("glow"), {-0.2f, 1.22f, -0.92f}, Color(1, 1, 1, 1));
  // The pull: sparks drawn up between the poles.
  ParticleSystem& pull = Particles(magnet, "Pull");
  // Starts below the poles, which end at y = -1.275, and the upward direction carries the sparks
  // in between them.
  pull.transform().SetLocalPosition({0, -1.9f, -0.4f});
  ParticleSettings& s = pull.settings;
  s.loop = true;
  s.rate = 30;
  s.lifetime = {0.35f, 0.6f};
  s.speed = {2, 4};
  s.size = {0.3f, 0.55f};
  s.radius = 1.2f;
  s.direction = {0, 1, 0};
  s.spread = 30;
  s.colorA = Color::Hex(0xFFF3A0);
  s.colorB = Color::Hex(0x7FD3FF);
  s.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  s.sizeOverLifetime = LifetimeCurve::Line(1, 0.3f);
  return root;
}

namespace {

// A soft-cornered chip of a tray, lit from the top left.
std::shared_ptr<Texture> ChipTexture() {
  return TextureOf("chip", 32, 32, [](int x, int y) {
    Vec2 p((float(x) + 0.5f) / 16 - 1, (float(y) + 0.5f) / 16 - 1);
    // Distance to a rounded square: a core of half-width 0.55 plus a corner radius of 0.35 puts
    // the edge at 0.9, inside the texture's border. Points in the core come out as zero here and
    // so lie 0.35 inside.
    Vec2 q = glm::max(glm::abs(p) - Vec2(0.55f), Vec2(0));
    float d = glm::length(q) - 0.35f;
    // Smooths the edge over a band of 1/12, a little more than one pixel of 1/16. Exactly on the
    // edge alpha is 0.5.
    float alpha = std::clamp(0.5f - d * 12, 0.0f, 1.0f);
    // Grey levels from 0.82 to 1, leaving the hue to the colours that ClearBurst::Play sets.
    float light = 0.82f + 0.18f * std::clamp(-(p.x + p.y) * 0.5f, 0.0f, 1.0f);
    return Color(light, light, light, alpha);
  });
}

// A four-pointed glint.
std::shared_ptr<Texture> GlintTexture() {
  return TextureOf("glint", 32, 32, [](int x, int y) {
    Vec2 p((float(x) + 0.5f) / 16 - 1, (float(y) + 0.5f) / 16 - 1);
    // The product of x and y is small only near the two axes, which makes the four rays. At (0.5,
    // 0) the star is 0.55, while at (0.3, 0.3) it is already 0.
    float star = std::max(0.0f, 1 - std::abs(p.x * p.y) * 22 - glm::length(p) * 0.9f);
    // A round spot that fills the middle and ends at a radius of about 0.38.
    float core = std::max(0.0f, 1 - glm::length(p) * 2.6f);
    return Color(1, 1, 1, std::clamp(star + core, 0.0f, 1.0f));
  });
}

// A thin bright ring with a soft inner edge.
std::shared_ptr<Texture> RingTexture() {
  return TextureOf("ring", 64, 64, [](int x, int y) {
    Vec2 p((float(x) + 0.5f) / 32 - 1, (float(y) + 0.5f) / 32 - 1);
    float r = glm::length(p);
    // Ends the ring sharply at 0.96, before the border of the texture, over a width of 1/24.
    float outer = std::clamp((0.96f - r) * 24, 0.0f, 1.0f);
    // Rises from 0 at radius 0.55 to 1 at 0.9 and is squared below, so the inner side stays faint
    // for longer: at 0.725 it is 0.5 and gives an alpha of 0.25.
    float inner = std::clamp((r - 0.55f) / 0.35f, 0.0f, 1.0f);
    return Color(1, 1, 1, outer * inner * inner);
  });
}

}  // namespace

// Moves the burst to a world position and plays it in the two given colours. The colours are
// written anew on each call, so a pooled object carries none over from its last use. A system that
// is no longer there is skipped.
void ClearBurst::Play(Vec3 position, Color first, Color second) {
  transform().SetPosition(position);
  // Must come before Play below, so that the ring's single particle is born in the new colour.
  if (auto* system = ring.Get()) system->settings.colorA = system->settings.colorB = Tint(first, 0.6f).WithAlpha(0.9f);
  for (const auto& system : {chips, sparkles, ring})
    if (auto* live = system.Get()) live->Play();
  // Half the chips in each colour of the tray, each half from its colour to a lighter shade of it, so that two
  // colours never blend into a third.
  if (auto* system = chips.Get()) {
    // Half of the system's cap, so the two rounds together stay within it: 24 gives 12 of each
    // colour. An odd cap would leave one unused.
    int half = system->settings.maxParticles / 2;
    for (Color color : {first, second}) {
      system->settings.colorA = color;
      system->settings.colorB = Tint(color, 0.3f);
      // Has to stay inside the loop, while the settings hold this colour. Emitting after the loop
      // would give every chip the second one.
      system->Emit(half);
    }
  }
}

// Prepares three systems that stay silent until ClearBurst::Play is called, and links them to the
// component. The root also gets its timed return, so the burst should be played soon after it is
// shown.
void BuildClearBurst(GameObject& root) {
  auto& burst = EffectRoot(root).Add<ClearBurst>();
  // Creates a system that holds exactly the particles of one burst and does not start by itself.
  // Stop is needed besides playOnEnable, because the system was already started when it was added.
  auto make = [&root](const char* name, int count, std::shared_ptr<Texture> texture) -> ParticleSystem& {
    ParticleSystem& system = Particles(root, name);
    system.settings.playOnEnable = false;
    system.settings.bursts = {{0, count}};
    system.settings.maxParticles = count;
    system.settings.duration = 0.1f;
    system.SetTexture(std::move(texture));
    system.Stop(true);
    return system;
  };
  ParticleSystem& chips = make("Chips", 24, ChipTexture());
  ParticleSettings& c = chips.settings;
  c.bursts.clear();  // Play emits them, half in each colour
  c.lifetime = {0.6f, 1.0f};
  c.speed = {7, 13};
  c.size = {0.55f, 1.0f};
  c.rotation = {0, 360};
  c.spin = {-420, 420};
  c.radius = 1.0f;
  c.direction = {0, 0.2f, -1};
  c.spread = 95;
  c.drag = 1.8f;
  c.gravity = {0, -18, 6};
  // The number after the points is how many of them are in use, so it must be changed together
  // with the list. Here the chips stay opaque for 70% of their life and then fade.
  c.alphaOverLifetime = {{Vec2(0, 1), Vec2(0.7f, 1), Vec2(1, 0)}, 3};
  c.sizeOverLifetime = LifetimeCurve::Line(1, 0.55f);
  ParticleSystem& glints = make("Sparkles", 10, GlintTexture());
  ParticleSettings& g = glints.settings;
  g.lifetime = {0.35f, 0.6f};
  g.speed = {3, 7};
  g.size = {1.1f, 1.9f};
  g.rotation = {0, 90};
  g.radius = 1.0f;
  g.drag = 3;
  g.colorA = Color::White();
  g.colorB = Color::Hex(0xFFF3A0);
  g.sizeOverLifetime = {{Vec2(0, 0.3f), Vec2(0.25f, 1.1f), Vec2(1, 0)}, 3};
  ParticleSystem& ring = make("Ring", 1, RingTexture());
  ParticleSettings& r = ring.settings;
  // Equal ends make the range a fixed value. The ring stays in place and grows from a quarter of
  // its size to the whole, from 2 to 8.
  r.lifetime = {0.45f, 0.45f};
  r.speed = {0, 0};
  r.size = {8, 8};
  r.sizeOverLifetime = {{Vec2(0, 0.25f), Vec2(1, 1)}, 2};
  r.alphaOverLifetime = {{Vec2(0, 1), Vec2(1, 0)}, 2};
  burst.chips = chips;
  burst.sparkles = glints;
  burst.ring = ring;
}

// Goes on any parent and stays silent until it is played. It does not pass through EffectRoot, so
// it adds no timed return to the pool; that also lets it be a lasting part of the booster visuals.
ParticleSystem& BuildBoxBreakBurst(GameObject& parent) {
  ParticleSystem& burst = Particles(parent, "BoxBreak");
  ParticleSettings& s = burst.settings;
  s.playOnEnable = false;
  s.bursts = {{0, 36}};
  s.duration = 0.1f;
  s.lifetime = {0.6f, 1.0f};
  s.speed = {4, 8};
  s.size = {0.3f, 0.6f};
  s.rotation = {0, 360};
  s.spin = {-300, 300};
  s.colorA = Color::Hex(0xFFFFFF);
  s.colorB = Color::Hex(0xFFD36B);
  s.gravity = {0, -12, 4};
  s.direction = {0, 0.3f, -1};
  s.spread = 80;
  s.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  burst.SetTexture(ShardTexture());
  burst.Stop(true);  // it plays when the hit lands
  return burst;
}

// A short flash of glints that fly out quickly and are braked hard by the drag. Like the box break
// burst it waits to be played and adds no timed return.
ParticleSystem& BuildBoxHitSpark(GameObject& parent) {
  ParticleSystem& spark = Particles(parent, "BoxHit");
  ParticleSettings& s = spark.settings;
  s.playOnEnable = false;
  s.bursts = {{0, 16}};
  s.maxParticles = 16;
  s.duration = 0.1f;
  s.lifetime = {0.35f, 0.6f};
  s.speed = {5, 10};
  s.size = {0.9f, 1.6f};
  s.rotation = {0, 90};
  s.radius = 0.3f;
  s.drag = 5;
  s.colorA = Color::White();
  s.colorB = Color::Hex(0xFFE27A);
  s.direction = {0, 0, -1};
  s.spread = 100;
  s.sizeOverLifetime = {{Vec2(0, 0.4f), Vec2(0.2f, 1.2f), Vec2(1, 0)}, 3};
  s.alphaOverLifetime = {{Vec2(0, 1), Vec2(0.6f, 1), Vec2(1, 0)}, 3};
  spark.SetTexture(GlintTexture());
  spark.Stop(true);  // it plays where the hit lands
  return spark;
}

// A looping stream, so unlike the bursts it keeps emitting until it is stopped.
ParticleSystem& BuildBoxFlyTrail(GameObject& parent) {
  ParticleSystem& trail = Particles(parent, "BoxFly");
  ParticleSettings& s = trail.settings;
  s.playOnEnable = false;
  s.loop = true;
  s.duration = 1;
  s.rate = 60;
  // Leaves room to spare: 60 a second living at most 0.8 seconds makes about 48 at a time. Raising
  // the rate or the lifetime means checking this cap again.
  s.maxParticles = 72;
  s.lifetime = {0.5f, 0.8f};
  s.speed = {1.5f, 3};
  s.size = {0.6f, 1.2f};
  s.rotation = {0, 90};
  s.radius = 0.9f;
  s.drag = 1.5f;
  s.colorA = Color::White();
  s.colorB = Color::Hex(0xDDF3FF);
  s.direction = {0, -1, -0.2f};  // left behind a box on its way up and out
  s.spread = 30;
  s.sizeOverLifetime = LifetimeCurve::Line(1, 0.2f);
  // Starts from an alpha of 0, so that the glints fade in and do not pop up over the box.
  s.alphaOverLifetime = {{Vec2(0, 0), Vec2(0.15f, 0.9f), Vec2(1, 0)}, 3};
  trail.SetTexture(GlintTexture());
  trail.Stop(true);  // it streams while the box flies
  return trail;
}

// Makes a fire burst with a smoke burst beneath it and returns the fire. The scale changes speeds
// and sizes but not counts or times: at 1.3 the fire flies at 3.9 to 9.1. With playOnEnable false
// both are left stopped for the caller to play.
ParticleSystem& BuildExplosion(GameObject& parent, float scale, bool playOnEnable) {
  ParticleSystem& fire = Particles(parent, "Explosion");
  ParticleSettings& s = fire.settings;
  s.playOnEnable = playOnEnable;
  s.bursts = {{0, 40}};
  s.duration = 0.1f;
  s.lifetime = {0.35f, 0.7f};
  s.speed = {3 * scale, 7 * scale};
  s.size = {0.6f * scale, 1.2f * scale};
  s.colorA = Color::Hex(0xFFF0A0);
  s.colorB = Color::Hex(0xFF6A1E);
  s.drag = 3;
  s.endTint = Color::Hex(0x8A3A2A);
  s.sizeOverLifetime = LifetimeCurve::Line(0.6f, 1.5f);
  s.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  // A child of the fire's object, so it moves and is switched on and off together with it.
  ParticleSystem& smoke = Particles(fire.gameObject(), "Smoke");
  // Takes over what the fire has been given so far, such as size, drag, duration and playOnEnable.
  // It must therefore stay below the last fire setting and above the changes for the smoke.
  smoke.settings = s;
  // Starts slightly after the fire, but within the duration of 0.1 copied from it. Keep the delay
  // below that duration.
  smoke.settings.bursts = {{0.08f, 16}};
  smoke.settings.lifetime = {0.7f, 1.1f};
  smoke.settings.speed = {1 * scale, 2.5f * scale};
  smoke.settings.colorA = Color(0.45f, 0.45f, 0.55f, 0.7f);
  smoke.settings.colorB = Color(0.7f, 0.7f, 0.78f, 0.6f);
  smoke.settings.endTint = Color::White();
  smoke.settings.gravity = {0, 0, -2};
  // Adding a system to an active object already started it with its default settings.
  if (!playOnEnable) {
    fire.Stop(true);
    smoke.Stop(true);
  }
  return fire;
}

// Adds the component to the root and builds the tool on a slanted child, so the root's own
// rotation stays free. The axis of the tool lies 0.35 in front of the board, about the radius of
// the handle, so that it rests on the surface instead of sinking in.
board::BlockScrewdriverVisualObject& BuildScrewdriver(GameObject& root) {
  auto& screwdriver = root.Add<board::BlockScrewdriverVisualObject>();
  GameObject& tool = GameObject::Create("Screwdriver", &root);
  tool.transform().SetLocalEulerAngles({0, 0, -30});
  // Returns the renderer so that the call can be assigned or chained, which the handle, trim and
  // cap below use.
  auto along = [](MeshRenderer& r) -> MeshRenderer& {
    r.transform().SetLocalEulerAngles({90, 0, 0});
    return r;
  };
  screwdriver.handleRenderer =
      along(PlacePart(tool, MeshOf("driver_handle", [] { return TumblerMesh(0.3f, 0.34f, 1.2f, 12); }),
                      MaterialOf("plastic"), {0, 0.1f, -0.35f}, mc::Steel, true));
  screwdriver.trimRenderer =
      along(PlacePart(tool, MeshOf("driver_trim", [] { return TumblerMesh(0.37f, 0.37f, 0.18f, 12); }),
                      MaterialOf("plastic"), {0, 0.1f, -0.35f}, mc::Steel));
  along(PlacePart(tool, MeshOf("driver_cap", [] { return TumblerMesh(0.36f, 0.36f, 0.14f, 12); }),
                  MaterialOf("plastic"), {0, 1.22f, -0.35f}, mc::Steel))
      .SetColor(Color::Hex(0xFFF1D6));
  // Runs from y = -0.9 to 0.1, where the handle begins. The tip is centred on the same depth: it
  // starts at -0.29 and is 0.12 thick.
  along(PlacePart(tool, MeshOf("driver_shaft", [] { return TumblerMesh(0.08f, 0.08f, 1.0f, 10); }), MaterialOf("metal"),
                  {0, -0.9f, -0.35f}, mc::Steel));
  PlacePart(tool, MeshOf("driver_tip", [] { return RoundedBoxMesh({0.26f, 0.2f, 0.12f}, 0.05f, 0.04f); }),
            MaterialOf("metal"), {0, -0.95f, -0.29f}, Color::Hex(0x7D88A6));
  return screwdriver;
}

// Only the ball and its band sit on the body given to the component as rootVisual. The cord,
// shine, counter and particles hang on the root, so they do not follow when the body is tilted.
board::BlockMoveBasedBombObject& BuildMoveBasedBomb(GameObject& root) {
  auto& bomb = root.Add<board::BlockMoveBasedBombObject>();
  // The body is centred on its root, so that tilting and shaking it never moves it off its place.
  GameObject& body = GameObject::Create("Root", &root);
  bomb.rootVisual = body;
  // A ball mesh rests on z = 0 and reaches -1 here, so a shift of 0.5 puts its centre on the
  // body's origin.
  PlacePart(body, MeshOf("move_bomb_body", [] { return BallMesh(0.5f); }), MaterialOf("plastic"), {0, 0, 0.5f},
            mc::MoveBombBody, true);
  PlacePart(body, MeshOf("move_bomb_band", [] { return RingMesh(0.5f, 0.06f, 0.0f); }), MaterialOf("metal"), {0, 0, 0},
            Color::Hex(0xFFF1D6));
  MeshRenderer& cord = PlacePart(root, MeshOf("bomb_fuse", [] { return TumblerMesh(0.07f, 0.06f, 0.5f, 10); }),
                                 MaterialOf("plastic"), {0.22f, 0.3f, -0.3f}, Color::Hex(0xC9A27A));
  cord.transform().SetLocalEulerAngles({-60, 35, 0});
  PlacePart(root, MeshOf("bomb_shine", [] { return BallMesh(0.12f); }), MaterialOf("glow"), {-0.2f, 0.22f, -0.42f},
            Color(1, 1, 1, 0.9f))
      .transform()
      .SetLocalScale(0.8f);
  TextRenderer& count = BuildCounterText(root, 0.62f);
  // The ball's front is at -0.5, so the number floats 0.1 before it.
  count.transform().SetLocalPosition({0, -0.04f, -0.6f});
  bomb.countText = count;
  ParticleSystem& smoke = Particles(root, "Smoke");
  smoke.transform().SetLocalPosition({0.45f, 0.62f, -0.6f});
  smoke.settings.loop = true;
  // One puff in ten seconds, hardly any smoke. The component receives the system as smokeVfx below
  // and so has hold of its settings.
  smoke.settings.rate = 0.1f;
  smoke.settings.lifetime = {0.8f, 1.3f};
  smoke.settings.speed = {0.4f, 0.9f};
  smoke.settings.size = {0.25f, 0.45f};
  smoke.settings.direction = {0.2f, 0.6f, -1};
  smoke.settings.spread = 25;
  smoke.settings.colorA = Color(0.55f, 0.55f, 0.62f, 0.7f);
  smoke.settings.colorB = Color(0.8f, 0.8f, 0.86f, 0.6f);
  smoke.settings.sizeOverLifetime = LifetimeCurve::Line(0.6f, 1.6f);
  smoke.settings.alphaOverLifetime = LifetimeCurve::Line(0.8f, 0);
  bomb.smokeVfx = smoke;
  ParticleSystem& spark = Particles(root, "Spark");
  spark.transform().SetLocalPosition({0.4f, 0.55f, -0.62f});
  spark.settings.loop = true;
  spark.settings.rate = 16;
  spark.settings.lifetime = {0.2f, 0.35f};
  spark.settings.speed = {0.6f, 1.3f};
  spark.settings.size = {0.08f, 0.18f};
  spark.settings.colorA = Color::Hex(0xFFF3A0);
  spark.settings.colorB = Color::Hex(0xFF8A1E);
  spark.settings.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  bomb.explosedVfx = BuildExplosion(root, 0.8f);
  return bomb;
}

// Fills the layers a box template has with their models; a layer that is null is skipped. It
// writes the screw sets and the gate key carrier back into parts. Call it once per template,
// because a second call would build the models again and append four more sets.
void DressBoxMechanics(board::BlockTemplateParts& parts, const board::BlockShape& shape) {
  if (parts.lockLayer) {
    // The keys still needed show on its face, in place of the keyhole.
    GameObject& padlock = BuildPadlock(*parts.lockLayer, mc::Gold, false);
    // Under the counter as the tilted camera sees it: the number stands higher, so it reads a little up the board.
    Vec2 at = parts.lockVisual ? Vec2(parts.lockVisual->transform().LocalPosition()) : Vec2(0);
    // Placed relative to the counter, 0.22 up the board from it, or from the layer's origin if
    // there is no counter.
    padlock.transform().SetLocalPosition({at + Vec2(0, 0.22f), 0});
  }
  if (parts.bombLayer) BuildTimedBomb(*parts.bombLayer);
  if (parts.screwLockLayer) {
    // Four sets over the cells, spread to the corners of a cell where the box has fewer cells than sets.
    const int cells = shape.CellCount();
    constexpr Vec2 Corners[] = {{-0.45f, 0.45f}, {0.45f, -0.45f}, {0.45f, 0.45f}, {-0.45f, -0.45f}};
    for (int k = 0; k < 4; ++k) {
      // With four cells or more the sets are spread from the first cell to the last: 9 cells give
      // 0, 2, 5 and 8, and 4 cells give 0, 1, 2 and 3. With fewer they go round in turn: 2 cells
      // give 0, 1, 0, 1. The max avoids a modulo by zero for an empty shape.
      int cell = cells >= 4 ? (k * (cells - 1)) / 3 : k % std::max(cells, 1);
      // Sets that share a cell must not cover each other, so each takes its own corner. On a
      // single cell they sit 0.45 off the centre, on two or three cells 0.27.
      Vec2 offset = cells >= 4 ? Vec2(0) : Corners[k] * (cells == 1 ? 1.0f : 0.6f);
      board::BlockScrewSetVisual& set = BuildScrewSet(*parts.screwLockLayer);
      set.transform().SetLocalPosition({shape.LocalCellPosition(cell) + offset, 0});
      // Built hidden, so a box without screws shows none until its sets are made visible.
      set.SetVisibility(false);
      // A plain pointer to a component that its object owns, valid only as long as that object
      // lives. The order of the list follows k.
      parts.screwSetVisuals.push_back(&set);
    }
  }
  if (GameObject* pivot = parts.gateKeyPivot) {
    // The carrier's home takes the pivot's place; the pivot flies from it and comes back to it.
    GameObject& home = GameObject::Create("GateKeyHome", pivot->Parent());
    // Takes over the pivot's place and rotation, but with a scale of 1. It has to be read before
    // the pivot is reset below, and the home has to be created under the pivot's old parent before
    // the pivot is moved.
    home.transform().SetLocal(pivot->transform().LocalPosition(), pivot->transform().LocalRotation(), Vec3(1));
    pivot->SetParent(&home, false);
    // The home now holds the offset, so a pivot at zero is exactly at rest. Keeping its old values
    // would apply the offset twice.
    pivot->transform().SetLocal(Vec3(0), Quat(1, 0, 0, 0), Vec3(1));
    // Here the carrier sits on the home itself, which is also its keyParent, while
    // BuildGateKeyCarrier puts the parent one level below the carrier.
    auto& carrier = home.Add<board::BlockGateKeyObject>();
    GameObject& key = GameObject::Create("GateKeyVisual", pivot);
    key.transform().SetLocalEulerAngles({0, 0, 35});
    BuildKey(key, mc::Gold);
    carrier.keyParent = home;
    carrier.keyPivot = *pivot;
    carrier.keyObject = key;
    parts.gateKeyObject = &carrier;
  }
}

// Builds the booster models and their effects once under one root and links them to the component.
// The effects are children of the root and not of the models, so hiding a model does not hide its
// effect.
board::BoosterVisuals& BuildBoosterVisuals(GameObject& root) {
  auto& visuals = root.Add<board::BoosterVisuals>();
  GameObject& hammer = BuildHammer(root);
  GameObject& bomb = BuildBoosterBomb(root);
  GameObject& rocket = BuildRocket(root);
  GameObject& magnet = BuildMagnet(root);
  // The models start hidden and have to be activated when a booster is used.
  for (GameObject* model : {&hammer, &bomb, &rocket, &magnet}) model->SetActive(false);
  visuals.hammerObject = hammer;
  visuals.bomberObject = bomb;
  visuals.rocketObject = rocket;
  visuals.magnetObject = magnet;
  ParticleSystem& hammerHit = BuildBoxBreakBurst(root);
  // Softens the shared box break burst for the hammer by changing this one system: 18 pieces
  // instead of 36, and slower. The burst for boxBreakVfx is built separately and keeps its full
  // strength.
  hammerHit.settings.bursts = {{0, 18}};
  hammerHit.settings.speed = {2, 5};
  visuals.hammerVfx = hammerHit;
  visuals.bomberVfx = BuildExplosion(root, 1.2f);
  visuals.rocketVfx = BuildExplosion(root, 1.0f);
  visuals.boxBreakVfx = BuildBoxBreakBurst(root);
  return visuals;
}

// Ties each template name to the function that fills a root object. The functions capture nothing,
// so they may be kept and run after this call has ended. The names have to match those used when
// an object is requested.
void RegisterMechanicTemplates(World& world) {
  world.RegisterTemplate("BlockIceCounterText", [](GameObject& root) { BuildCounterText(root, 1.0f); });
  world.RegisterTemplate("BlockLockedCounterText", [](GameObject& root) { BuildCounterText(root, 0.7f); });
  world.RegisterTemplate("BlockBombCounterText", [](GameObject& root) { BuildCounterText(root, 0.75f); });
  world.RegisterTemplate("BlockKeyObject", [](GameObject& root) {
    root.Add<board::BlockKeyVisualObject>();
    // Turns the key object, found as the parent of the returned bow, and not the root, so that the
    // root's rotation is left to whoever places it.
    BuildKey(root).gameObject().Parent()->transform().SetLocalEulerAngles({0, 0, 35});
  });
  world.RegisterTemplate("BlockScrewdriverObject", [](GameObject& root) { BuildScrewdriver(root); });
  world.RegisterTemplate("MoveBasedBomb", [](GameObject& root) { BuildMoveBasedBomb(root); });

  world.RegisterTemplate(std::string(board::effects::IceLightBreak),
                         [](GameObject& root) { BuildIceShards(root, false); });
  world.RegisterTemplate(std::string(board::effects::IceBreak), [](GameObject& root) { BuildIceShards(root, true); });
  world.RegisterTemplate(std::string(board::effects::LockBreak),
                         [](GameObject& root) { Sparkles(root, mc::Gold, Color::Hex(0xFFF6C8), 22, 6); });
  world.RegisterTemplate(std::string(board::effects::KeyCleared),
                         [](GameObject& root) { Sparkles(root, mc::Gold, Color::White(), 16, 4.5f); });
  world.RegisterTemplate(std::string(board::effects::ScrewdriverCleared),
                         [](GameObject& root) { Sparkles(root, mc::Steel, Color::White(), 16, 4.5f); });
  world.RegisterTemplate(std::string(board::effects::BombHammerBreak), [](GameObject& root) {
    // BuildExplosion adds no timed return itself, so it is added here. Passing true lets the
    // explosion start without a call to Play, which these fire-and-forget effects rely on.
    EffectRoot(root);
    BuildExplosion(root, 0.6f, true);
  });
  world.RegisterTemplate(std::string(board::effects::BombTimeEndExploded), [](GameObject& root) {
    EffectRoot(root);
    BuildExplosion(root, 1.3f, true);
  });
  using C = data::Constant;
  // Of the four effects from here on, only the clear burst brings its own timed return. The break,
  // hit and fly effects are built stopped and without one.
  world.RegisterTemplate(std::string(C::ADDRESSABLE_BLOCK_BREAK_EFFECT_KEY),
                         [](GameObject& root) { BuildBoxBreakBurst(root); });
  world.RegisterTemplate(std::string(C::ADDRESSABLE_BLOCK_CLEAR_EFFECT_KEY),
                         [](GameObject& root) { BuildClearBurst(root); });
  world.RegisterTemplate(std::string(C::ADDRESSABLE_BLOCK_HIT_EFFECT_KEY),
                         [](GameObject& root) { BuildBoxHitSpark(root); });
  world.RegisterTemplate(std::string(C::ADDRESSABLE_BLOCK_MOVE_OUT_EFFECT_KEY),
                         [](GameObject& root) { BuildBoxFlyTrail(root); });
}

}  // namespace content
