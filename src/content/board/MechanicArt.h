#pragma once
// The art of the box mechanics and the board boosters, made from code: frosted ice with its number, the padlock,
// keys, screw sets and screwdrivers of one colour, timed and move-count bombs with their counts, the shards and
// bursts of their effects, and the hammer, bomb and rocket of the boosters. Game code never calls these; the box
// and board templates do, and RegisterMechanicTemplates makes the pooled objects the mechanics ask for by key.
//
// Board convention: a cell is 2 units, the footprint lies in the x-y plane, height grows along -z (towards the
// camera). Every builder puts its parts under parent at the origin; the caller places parent.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class TextRenderer;
class World;
}  // namespace engine

namespace board {
class BoosterVisuals;
struct BlockShape;
struct BlockTemplateParts;
class BlockMoveBasedBombObject;
class BlockScrewdriverVisualObject;
class BlockScrewSetVisual;
class BlockGateKeyObject;
}  // namespace board

namespace content {

// The mechanics' own palette.
namespace mechanic_colors {
inline constexpr engine::Color Gold = engine::Color::Hex(0xFFC23A);
inline constexpr engine::Color GoldShade = engine::Color::Hex(0xD98A1E);
inline constexpr engine::Color Steel = engine::Color::Hex(0xA9B4CC);
inline constexpr engine::Color Ink = engine::Color::Hex(0x3A2E5C);
inline constexpr engine::Color BombBody = engine::Color::Hex(0x2F3557);
inline constexpr engine::Color MoveBombBody = engine::Color::Hex(0xC8383F);
inline constexpr engine::Color Ice = engine::Color(0.86f, 0.95f, 1.0f, 0.58f);
}  // namespace mechanic_colors

// The burst of a cleared box ("vfx_clear"): chips of its colours flung out, white sparkles and a fading ring. A
// pooled one-shot: it goes back to its pool by itself once its particles are gone.
class ClearBurst final : public engine::Component {
 public:
  engine::Weak<engine::ParticleSystem> chips, sparkles, ring;
  // Plays at position (world) in the tray's two colours (equal for a one-colour tray).
  void Play(engine::Vec3 position, engine::Color first, engine::Color second);
};
void BuildClearBurst(engine::GameObject& root);

// A counter's number: white, bold, with a dark outline, standing upright. height in world units.
engine::TextRenderer& BuildCounterText(engine::GameObject& parent, float height = 0.9f);

// Frosted ice over a tray of size (x, y) units: a translucent block with frost on its top.
engine::GameObject& BuildIceCover(engine::GameObject& parent, engine::Vec2 size);
// Shards and mist of breaking ice, played when root is shown; lastLayer makes the bigger burst of ice melting.
void BuildIceShards(engine::GameObject& root, bool lastLayer);
// A padlock lying on the box, its face up (with a keyhole, or bare for a counter); about 1.3 units wide.
engine::GameObject& BuildPadlock(engine::GameObject& parent, engine::Color color = mechanic_colors::Gold,
                                 bool keyhole = true);
// A key lying flat, bow to the left; about 1.5 units long. The returned renderers take a tint.
engine::MeshRenderer& BuildKey(engine::GameObject& parent, engine::Color color = mechanic_colors::Gold);
// One screw set: a washer (the back layer, shadow colour) under a slotted head (the front layer, main colour).
board::BlockScrewSetVisual& BuildScrewSet(engine::GameObject& parent);
// A timed bomb for a box's bomb layer: body, clock ring and burning fuse, whose parts fade when it is cleared.
engine::GameObject& BuildTimedBomb(engine::GameObject& parent);
// The pooled screwdriver: its handle takes the screw colour, its trim the shadow colour. About 2.4 units long.
board::BlockScrewdriverVisualObject& BuildScrewdriver(engine::GameObject& root);
// The pooled move-count bomb: a round body with its count, fuse, smoke and explosion.
board::BlockMoveBasedBombObject& BuildMoveBasedBomb(engine::GameObject& root);
// The gate key on a box: a carrier whose key is tinted with its padlock's colour.
board::BlockGateKeyObject& BuildGateKeyCarrier(engine::GameObject& parent);

// The booster models, as the board shows them over their target.
engine::GameObject& BuildHammer(engine::GameObject& parent);
engine::GameObject& BuildBoosterBomb(engine::GameObject& parent);
engine::GameObject& BuildRocket(engine::GameObject& parent);
engine::GameObject& BuildMagnet(engine::GameObject& parent);
// The four models (hidden) and their hit effects under root, driven by a BoosterVisuals on root.
board::BoosterVisuals& BuildBoosterVisuals(engine::GameObject& root);
// Their hit effects: a one-shot burst of coloured chunks, and an explosion of fire and smoke.
engine::ParticleSystem& BuildBoxBreakBurst(engine::GameObject& parent);
engine::ParticleSystem& BuildExplosion(engine::GameObject& parent, float scale = 1, bool playOnEnable = false);
// A box's own effects, kept on the box rather than returned to a pool: a flash of glints where something strikes
// it ("vfx_box_hit"), played by hand, and a stream of glints left behind it as it flies off ("vfx_box_fly"),
// looping from Play until Stop. Both wait stopped.
engine::ParticleSystem& BuildBoxHitSpark(engine::GameObject& parent);
engine::ParticleSystem& BuildBoxFlyTrail(engine::GameObject& parent);

// Puts the mechanics' lasting parts into a box template's holders: the padlock on its lock layer, the timed bomb on
// its bomb layer, four screw sets on its screw-lock layer (listed in parts.screwSetVisuals) and the gate-key
// carrier at its gate-key pivot (set as parts.gateKeyObject).
void DressBoxMechanics(board::BlockTemplateParts& parts, const board::BlockShape& shape);

// Registers the pooled objects of the mechanics and boosters: the three counters, the key, the screwdriver, the
// move-count bomb, every mechanic effect and the box's effects ("vfx_box_break", "vfx_clear", "vfx_box_hit",
// "vfx_box_fly").
void RegisterMechanicTemplates(engine::World& world);

}  // namespace content
