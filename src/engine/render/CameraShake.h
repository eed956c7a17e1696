#pragma once
// Shakes the camera on its object from a trauma value in 0..1: stresses add to it, it falls by one per second of
// scaled frame time, and while above zero the camera is offset by smooth noise scaled by trauma squared (small
// hits stay subtle, big ones kick). Uses the camera's shake offset, so the framed pose is never touched.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class CameraShake : public Component {
 public:
  // Raises the trauma by stress, held within 0..1.
  void AddTrauma(float stress);
  float Trauma() const { return _trauma; }
  // Largest offset in world units along the camera's right and up at full trauma.
  void SetMaximumOffset(float units) { _maximumOffset = units; }
  // Noise cycles per second.
  void SetFrequency(float hertz) { _frequency = hertz; }

 protected:
  void OnCreate() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float _trauma = 0;
  float _maximumOffset = 0.6f;
  float _frequency = 18;
  float _time = 0;
  Vec2 _phase{0};
};

}  // namespace engine
