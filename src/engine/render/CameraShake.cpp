/*
 * Turns stored trauma into the shake offset of the Camera on the same object, once per LateUpdate,
 * and returns that offset to zero when the trauma has run out or the component is disabled.
 */
#include "engine/render/CameraShake.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {

void CameraShake::OnCreate() {
  Random& random = Runtime::Current().random();
  // Separate random starts keep the two axes from moving in step.
  _phase = {random.Range(0.0f, 100.0f), random.Range(0.0f, 100.0f)};
}

void CameraShake::AddTrauma(float stress) { _trauma = std::clamp(_trauma + stress, 0.0f, 1.0f); }

namespace {

// Smooth noise in -1..1 from three incommensurate sines.
float Wobble(float t) {
  // The weights 1, 0.6 and 0.3 add up to 1.9, hence the divisor.
  return (std::sin(t) + std::sin(t * 2.13f + 1.7f) * 0.6f + std::sin(t * 3.71f + 4.1f) * 0.3f) / 1.9f;
}

}  // namespace

void CameraShake::LateUpdate() {
  Camera* camera = gameObject().Get<Camera>();
  if (!camera) return;
  if (_trauma <= 0) {
    if (camera->ShakeOffset() != Vec3(0)) camera->SetShakeOffset(Vec3(0));
    return;
  }
  _time += Time().deltaTime;
  // Trauma 0.5 with a maximum of 0.6 gives 0.15.
  float amount = _maximumOffset * _trauma * _trauma;
  float t = _time * _frequency;
  camera->SetShakeOffset({Wobble(t + _phase.x) * amount, Wobble(t * 1.07f + _phase.y) * amount, 0});
  _trauma = std::max(0.0f, _trauma - Time().deltaTime);
}

void CameraShake::OnDisable() {
  if (Camera* camera = gameObject().Get<Camera>()) camera->SetShakeOffset(Vec3(0));
}

}  // namespace engine
