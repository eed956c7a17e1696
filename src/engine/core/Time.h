#pragma once
// Frame time. All values are in seconds and 32-bit, advanced once per frame by the runtime.
#include <cstdint>

namespace engine {

enum class TimeKind { Scaled, Unscaled };

// The stages of one frame, in order. Tasks can wait for any of them.
enum class FramePhase {
  Initialization,  // before input
  EarlyUpdate,     // input has been dispatched
  FixedUpdate,     // after the physics steps of this frame
  PreUpdate,       // components created last frame get their first-frame call here
  Update,          // component updates, tweens
  PreLateUpdate,
  LateUpdate,      // component late updates, layout
  PostLateUpdate,  // before drawing
  EndOfFrame,      // after drawing and deferred destruction
  Count
};

struct FrameTime {
  float deltaTime = 0;          // scaled, clamped to maximumDeltaTime
  float unscaledDeltaTime = 0;  // real seconds since the last frame, clamped
  float smoothDeltaTime = 0;    // scaled, smoothed over recent frames
  float time = 0;               // scaled seconds since start
  float unscaledTime = 0;
  float realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;

  float Delta(TimeKind kind) const { return kind == TimeKind::Scaled ? deltaTime : unscaledDeltaTime; }
  float Now(TimeKind kind) const { return kind == TimeKind::Scaled ? time : unscaledTime; }
};

// The current runtime's frame time.
const FrameTime& Time();
void SetTimeScale(float scale);

}  // namespace engine
