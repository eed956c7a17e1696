#include "content/samples/MechanicsGallery.h"

#include "board/mechanics/BlockGateKeyObject.h"
#include "board/mechanics/BlockMoveBasedBombObject.h"
#include "board/mechanics/BlockScrewSetVisual.h"
#include "board/mechanics/BlockScrewdriverVisualObject.h"
#include "content/MeshPieces.h"
#include "content/board/MechanicArt.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

namespace content {

using namespace engine;

namespace {

constexpr float Cell = 2;
constexpr int Columns = 6, Rows = 8;

MeshRenderer& PlaceGalleryPiece(GameObject& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                Vec3 at, Color color, bool shadow = true) {
  return PlaceMesh(&parent, std::move(mesh), std::move(material), at, color, shadow, "Piece");
}

// The centre of a block of cells whose lower-left cell is (column, row), `size` cells large.
Vec3 Centre(IVec2 cell, IVec2 size) {
  Vec2 low = Vec2(cell) * Cell - Vec2(Columns, Rows) * (Cell * 0.5f);
  return {low + Vec2(size) * Cell * 0.5f, 0};
}

// A tray with a well per cell; returns the tray's object, whose origin is the tray's centre on the floor.
GameObject& Tray(GameObject& root, IVec2 cell, IVec2 size, Color color) {
  static_assert(Cell == 2);
  GameObject& tray = GameObject::Create("Tray", &root);
  tray.transform().SetLocalPosition(Centre(cell, size));
  auto plastic = std::make_shared<Material>();
  Vec2 extent = Vec2(size) * Cell;
  PlaceGalleryPiece(tray, TrayMesh({extent.x - 0.16f, extent.y - 0.16f, 0.9f}, 0.55f, 0.3f, 0.5f), plastic, {0, 0, 0},
                    color);
  auto well = WellMesh(0.66f);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      Vec2 at = (Vec2(x, y) + 0.5f) * Cell - extent * 0.5f;
      PlaceGalleryPiece(tray, well, plastic, {at, -0.4f}, Color::Lerp(color, Color::White(), 0.25f), false);
    }
  return tray;
}

void Counter(GameObject& parent, Vec3 at, const char* text, float height = 1) {
  GameObject& holder = GameObject::Create("Counter", &parent);
  holder.transform().SetLocalPosition(at);
  BuildCounterText(holder, height).SetText(text);
}

std::shared_ptr<Texture> Chequer() {
  std::vector<uint8_t> pixels(size_t(Columns * Rows) * 4);
  for (int y = 0; y < Rows; ++y)
    for (int x = 0; x < Columns; ++x) {
      Color c = ((x + y) & 1) ? Color::Hex(0x44527E) : Color::Hex(0x3D4A73);
      uint8_t* p = &pixels[size_t(y * Columns + x) * 4];
      p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
    }
  return Texture::FromPixels(Columns, Rows, pixels, {.filter = TextureFilter::Nearest}).texture;
}

}  // namespace

void BuildMechanicsGallery(GameObject& root) {
  auto floorMaterial = std::make_shared<Material>();
  floorMaterial->texture = Chequer();
  floorMaterial->rim = 0;
  floorMaterial->gloss = 0.05f;
  Vec2 board = Vec2(Columns, Rows) * Cell;
  PlaceGalleryPiece(root, RoundedBoxMesh({board.x + 0.4f, board.y + 0.4f, 0.4f}, 0.6f, 0.15f), floorMaterial,
                    {0, 0, 0.4f}, Color::White(), false);
  auto frame = std::make_shared<Material>();
  frame->color = Color::Hex(0xFFF1D6);
  PlaceGalleryPiece(root, TrayMesh({board.x + 1.8f, board.y + 1.8f, 1.0f}, 1.3f, 0.7f, 0.95f), frame, {0, 0, 0.4f},
                    Color::White(), false);

  // Frosted ice with its number over a blue tray.
  GameObject& iced = Tray(root, {0, 6}, {2, 1}, Color::Hex(0x4C8DFF));
  BuildIceCover(iced, {3.84f, 1.84f});
  Counter(iced, {0, 0, -1.75f}, "2");

  GameObject& shards = GameObject::Create("IceBreak", &root);
  shards.transform().SetLocalPosition(Centre({0, 6}, {2, 1}) + Vec3(1.6f, -0.4f, -1.2f));
  BuildIceShards(shards, true);
  // Shown again as the pool shows an effect, so that it times its return by its particles.
  shards.SetActive(false);
  shards.SetActive(true);

  // A locked tray with its padlock and the keys still needed; a key tray beside it.
  GameObject& locked = Tray(root, {2, 6}, {1, 2}, Color::Hex(0x4CC93F));
  GameObject& padlock = GameObject::Create("LockVisual", &locked);
  padlock.transform().SetLocalPosition({0, 0.35f, -0.95f});
  BuildPadlock(padlock);
  Counter(locked, {0, -1.2f, -1.75f}, "1", 0.8f);
  GameObject& keyed = Tray(root, {3, 7}, {2, 1}, Color::Hex(0xFFB020));
  GameObject& keyHolder = GameObject::Create("KeyLayer", &keyed);
  keyHolder.transform().SetLocalPosition({0, 0, -0.95f});
  BuildKey(keyHolder).gameObject().Parent()->transform().SetLocalEulerAngles({0, 0, 20});

  // A screw-locked tray held by two violet screw sets, and the violet screwdriver that opens them.
  const Color screwMain = Color::Hex(0x9B5CFF), screwShadow = Color::Hex(0x6A35C8);
  GameObject& screwed = Tray(root, {0, 4}, {2, 2}, Color::Hex(0xF2504B));
  for (Vec2 at : {Vec2(-1.3f, 1.3f), Vec2(1.3f, -1.3f)}) {
    board::BlockScrewSetVisual& set = BuildScrewSet(screwed);
    set.transform().SetLocalPosition({at, -0.92f});
    set.SetUp(5, screwMain, screwShadow);
  }
  GameObject& driverTray = Tray(root, {5, 4}, {1, 3}, Color::Hex(0x2EC4C4));
  GameObject& driverHolder = GameObject::Create("ScrewdriverLayer", &driverTray);
  driverHolder.transform().SetLocalPosition({0, 0.4f, -1.3f});
  board::BlockScrewdriverVisualObject& driver = BuildScrewdriver(driverHolder);
  driver.handleRenderer->SetColor(screwMain);
  driver.trimRenderer->SetColor(screwShadow);

  // A timed bomb and a move-count bomb with their counts.
  GameObject& timed = Tray(root, {2, 4}, {1, 2}, Color::Hex(0xFF6FA8));
  GameObject& bombLayer = GameObject::Create("BombLayer", &timed);
  bombLayer.transform().SetLocalPosition({0, 0.1f, -0.5f});
  BuildTimedBomb(bombLayer);
  Counter(bombLayer, {0, 0, -1.55f}, "7", 0.75f);
  GameObject& counting = Tray(root, {3, 4}, {2, 2}, Color::Hex(0x8BD346));
  GameObject& moveBomb = GameObject::Create("MoveBasedBomb", &counting);
  moveBomb.transform().SetLocalPosition({0, 0, -1.6f});
  BuildMoveBasedBomb(moveBomb).Setup(true, 3, {});

  // A tray carrying a gate key in the padlock's colour.
  GameObject& gateKeyTray = Tray(root, {0, 2}, {1, 2}, Color::Hex(0xFFD23F));
  board::BlockGateKeyObject& carrier = BuildGateKeyCarrier(gateKeyTray);
  carrier.transform().SetLocalPosition({0, 0, -1.0f});
  carrier.SetUpKeyData(true, 3);

  // The boosters over their targets, with their hits mid-burst.
  GameObject& hammerTarget = Tray(root, {1, 0}, {2, 2}, Color::Hex(0x4C8DFF));
  GameObject& hammer = BuildHammer(hammerTarget);
  hammer.transform().SetLocalPosition({0.8f, 1.2f, -3.2f});
  hammer.transform().SetLocalEulerAngles({0, 0, 35});
  GameObject& bombTarget = Tray(root, {3, 2}, {2, 1}, Color::Hex(0xF2504B));
  GameObject& boosterBomb = BuildBoosterBomb(bombTarget);
  boosterBomb.transform().SetLocalPosition({0, 0.3f, -1.6f});
  GameObject& rocketTarget = Tray(root, {4, 0}, {2, 2}, Color::Hex(0x9B5CFF));
  GameObject& rocket = BuildRocket(rocketTarget);
  rocket.transform().SetLocalPosition({0.2f, 0.6f, -3.5f});
  rocket.transform().SetLocalEulerAngles({0, 0, 30});
  rocket.transform().SetLocalScale(0.9f);
  ParticleSystem& explosion = BuildExplosion(rocketTarget, 0.7f);
  explosion.transform().SetLocalPosition({-0.6f, -0.6f, -1.5f});
  explosion.Play();
  ParticleSystem& burst = BuildBoxBreakBurst(bombTarget);
  burst.transform().SetLocalPosition({1.2f, 0, -1.2f});
  burst.Play();

  // A tray's own effects: the flash of a hit on it, and the glints a cleared tray leaves as it flies off.
  GameObject& struck = Tray(root, {1, 3}, {2, 1}, Color::Hex(0xFFB020));
  ParticleSystem& hit = BuildBoxHitSpark(struck);
  hit.transform().SetLocalPosition({0.4f, 0, -1.2f});
  hit.Play();
  GameObject& flying = Tray(root, {3, 6}, {2, 1}, Color::Hex(0x2EC4C4));
  flying.transform().SetLocalPosition(flying.transform().LocalPosition() + Vec3(0, 0.3f, -1.4f));
  ParticleSystem& trail = BuildBoxFlyTrail(flying);
  trail.transform().SetLocalPosition({0, -1.2f, -0.4f});
  trail.Play();
  for (int frame = 0; frame < 30; ++frame) trail.Simulate(1.0f / 60);  // half a second of trail already out
}

}  // namespace content
