#pragma once
// Triangle meshes: vertex data on the CPU, uploaded to the GPU on first draw and again after a change.
//
// The builders make the board's shapes in the board's convention: the footprint lies in the x-y plane and height
// grows along negative z, towards the camera. Normals are smooth; vertex colours carry a little baked darkening
// at the foot of each shape, which grounds it together with the contact shadow.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position, or empty (then every normal faces the camera, -z)
  std::vector<Vec2> uvs;      // one per position, or empty
  std::vector<Color> colors;  // one per position, or empty (white)
  std::vector<uint32_t> indices;
  // Its triangles wind counter-clockwise seen from outside, and nothing ever shows their inner side, so the
  // renderer culls the faces turned away from the camera (about half of them, before they are set up).
  bool oneSided = false;

  // Call after changing the vectors: recomputes the bounds and uploads again on the next draw.
  void MarkChanged();
  // Local bounds of the positions, valid after MarkChanged.
  Vec3 BoundsMin() const { return _min; }
  Vec3 BoundsMax() const { return _max; }
  uint32_t Version() const { return _version; }

  // Binds the vertex array with the mesh's own attributes; uploads first when changed. Needs a current context.
  void Bind();
  uint32_t IndexCount() const { return uint32_t(indices.size()); }

 private:
  uint32_t _vertexArray = 0;
  uint32_t _vertexBuffer = 0;
  uint32_t _indexBuffer = 0;
  uint32_t _uploaded = 0;
  uint32_t _version = 1;
  Vec3 _min{0};
  Vec3 _max{0};
};

// One point of a swept profile: `inset` moves inwards from the footprint's outline (negative moves out), `height`
// rises along -z. Profiles run from the bottom centre outwards, up the outer wall and over the top.
struct ProfilePoint {
  float inset = 0;
  float height = 0;
};

struct RoundedOutline {
  Vec2 halfSize{0.5f};  // of the footprint, in x and y
  float cornerRadius = 0.1f;
  int cornerSegments = 6;
};

// Sweeps profile around outline. A circular outline (cornerRadius equal to both half sizes) gives a body of
// revolution. UVs map the footprint to 0..1 from the top-left, so one texture can paint the top face.
std::shared_ptr<Mesh> SweepMesh(const RoundedOutline& outline, std::span<const ProfilePoint> profile);

// A box of size (x, y, height) with rounded corners and a bevel of `bevel` around its top. Without a base it is open
// underneath, for a piece that stands on a floor and is never seen from below: its walls go straight down, with no
// bottom face and no round at the foot, which take a quarter of its triangles.
std::shared_ptr<Mesh> RoundedBoxMesh(Vec3 size, float cornerRadius, float bevel, bool base = true);
// A carry-tray: a rounded box of size (x, y, height) whose top is a recessed floor inside a rim of width `rim`,
// `depth` deep.
std::shared_ptr<Mesh> TrayMesh(Vec3 size, float cornerRadius, float rim, float depth);
// A cylinder of `height` whose radius goes from bottomRadius to topRadius, with a rounded rim; closed at the top.
std::shared_ptr<Mesh> TumblerMesh(float bottomRadius, float topRadius, float height, int segments = 32);
// A cup's lid: a low dome of `radius` with a rolled edge, `height` high, its underside at z = 0.
std::shared_ptr<Mesh> LidMesh(float radius, float height);
// A round well for a tray floor: a soft raised ring of `radius` around a slightly darker sunken disc, standing
// `lip` high. Place it on the floor it belongs to.
std::shared_ptr<Mesh> WellMesh(float radius, float lip = 0.08f);
// A 1x1 quad in the x-y plane centred on the origin, facing -z; v = 0 at the top (+y).
std::shared_ptr<Mesh> QuadMesh();

}  // namespace engine
