/*
 * Generates point sets, merges meshes, scales sliced image borders and answers small ordering and
 * ancestry questions. Random points come from InUnitDisc, scaled to the wanted radius. The four
 * image functions differ only in axis, 0 for width and 1 for height, and all end in FixBorders.
 */
#include "util/MiscUtil.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "util/ComponentHelpers.h"

namespace util {

using engine::Vec2;
using engine::Vec3;

namespace {
Vec2 InUnitDisc(engine::Random& random) {
  // Area grows with the square of the radius, so the root spreads points evenly: a draw of 0.25
  // gives r = 0.5, and half the radius holds a quarter of the disc. Without it they would crowd
  // the centre.
  float r = std::sqrt(random.Value());
  float angle = random.Value() * 2 * engine::Pi;
  return {r * std::cos(angle), r * std::sin(angle)};
}
}  // namespace

std::vector<Vec2> GenerateRandomPositions(int count, float radius, float minDistance, int safeLoops) {
  std::vector<Vec2> points;
  if (count <= 0) return points;
  points.reserve(size_t(count));
  engine::Random& random = EngineRandom();
  for (int i = 0; i < count; ++i) {
    // With safeLoops 0 there is still one try; a negative value allows none and leaves every point
    // to the unchecked fill below.
    for (int attempt = 0; attempt <= safeLoops; ++attempt) {
      Vec2 candidate = InUnitDisc(random) * radius;
      bool conflicts =
          std::any_of(points.begin(), points.end(), [&](Vec2 p) { return glm::length(candidate - p) < minDistance; });
      if (!conflicts) {
        points.push_back(candidate);
        break;
      }
    }
  }
  while (int(points.size()) < count) points.push_back(InUnitDisc(random) * radius);
  return points;
}

std::vector<Vec3> MakeSmoothCurve(std::span<const Vec3> arrayToCurve, float smoothness) {
  std::vector<Vec3> curve;
  if (arrayToCurve.empty()) return curve;
  int k = int(std::nearbyint(std::max(smoothness, 1.0f)));  // the default rounding mode goes half to even
  // Four control points with smoothness 2.5 give k = 2 and so 8 points.
  size_t count = arrayToCurve.size() * size_t(k);
  curve.reserve(count);
  std::vector<Vec3> work(arrayToCurve.size());
  for (size_t i = 0; i < count; ++i) {
    // The guard avoids 0 / 0 when a single control point yields a single sample.
    float t = count > 1 ? engine::Clamp01(float(i) / float(count - 1)) : 0.0f;
    work.assign(arrayToCurve.begin(), arrayToCurve.end());
    // Each pass blends neighbours in place until work[0] is the curve point. m must ascend so that
    // work[m + 1] still holds the previous pass's value; the passes overwrite work, hence the
    // fresh copy per sample.
    for (size_t j = work.size() - 1; j > 0; --j)
      for (size_t m = 0; m < j; ++m) work[m] = (1 - t) * work[m] + t * work[m + 1];
    curve.push_back(work[0]);
  }
  return curve;
}

void CombineMeshes(std::span<engine::GameObject* const> meshObjects, std::shared_ptr<engine::Material> material,
                   engine::GameObject*& combined, bool destroyOriginal) {
  if (!combined) combined = &engine::GameObject::Create("Combined Mesh");
  auto merged = std::make_shared<engine::Mesh>();
  for (engine::GameObject* object : meshObjects) {
    auto* renderer = object->Get<engine::MeshRenderer>();
    std::shared_ptr<engine::Mesh> mesh = renderer ? renderer->GetMesh() : nullptr;
    if (mesh) {
      const engine::Mat4& toWorld = object->transform().LocalToWorld();
      // The inverse transpose keeps normals perpendicular to their surface under uneven scaling;
      // the world matrix must be invertible.
      glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(toWorld)));
      // Taken before this mesh's vertices are added: after a first mesh of 24 vertices, index 3 of
      // the second becomes 27.
      uint32_t base = uint32_t(merged->positions.size());
      for (size_t i = 0; i < mesh->positions.size(); ++i) {
        merged->positions.push_back(Vec3(toWorld * engine::Vec4(mesh->positions[i], 1)));
        // Missing normals, uvs and colours get defaults so that all vertex arrays stay the same
        // length.
        merged->normals.push_back(
            glm::normalize(turn * (i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 0, -1))));
        merged->uvs.push_back(i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0));
        merged->colors.push_back(i < mesh->colors.size() ? mesh->colors[i] : engine::Color::White());
      }
      for (uint32_t index : mesh->indices) merged->indices.push_back(base + index);
    }
    // Objects without a mesh are switched off as well.
    object->SetActive(false);
    if (destroyOriginal) engine::Destroy(*object);
  }
  merged->MarkChanged();
  auto& renderer = combined->GetOrAdd<engine::MeshRenderer>();
  renderer.SetMesh(std::move(merged));
  renderer.SetMaterial(std::move(material));
}

namespace {
void FixBorders(engine::Image* image, int axis) {
  if (!image || !image->sprite.IsValid() || image->type != engine::ImageType::Sliced) return;
  float native = image->sprite.size[axis];
  float size = image->rectTransform().Size()[axis];
  // A sprite 100 wide shown at 50 gives factor 2 and border scale 0.5; a size of 0 keeps scale 1.
  float factor = size > 0 && size < native ? native / size : 1;
  image->borderScale = 1 / factor;
  engine::LogInfo("Perfect ratio {}", image->gameObject().Name());
}
void FixAll(std::span<engine::GameObject* const> objects, int axis) {
  for (engine::GameObject* object : objects)
    for (engine::Image* image : FindComponentsInChildren<engine::Image>(*object)) FixBorders(image, axis);
}
}  // namespace

void PerfectRatioImagesByWidth(engine::Image* image) { FixBorders(image, 0); }
void PerfectRatioImageByHeight(engine::Image* image) { FixBorders(image, 1); }
void PerfectRatioImagesByWidth(std::span<engine::GameObject* const> objects) { FixAll(objects, 0); }
void PerfectRatioImagesByHeight(std::span<engine::GameObject* const> objects) { FixAll(objects, 1); }

void SortByDistanceToPosition(std::vector<Vec3>& positions, Vec3 position) {
  // After pass i, slot i holds the nearest of the remaining points. The work grows with the square
  // of the count.
  for (size_t i = 0; i + 1 < positions.size(); ++i)
    for (size_t j = i + 1; j < positions.size(); ++j)
      if (glm::length(positions[j] - position) < glm::length(positions[i] - position))
        std::swap(positions[i], positions[j]);
}

bool IsChildOfParent(const engine::GameObject& item, const engine::GameObject* parent) {
  if (!parent) return false;
  // Starting at item's parent keeps an object from counting as its own child.
  for (const engine::GameObject* o = item.Parent(); o; o = o->Parent())
    if (o == parent) return true;
  return false;
}

}  // namespace util
