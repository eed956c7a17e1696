#pragma once
// An authored keyframe clip: tracks of curves, each on the object at a child path (relative to the animated
// object; empty for the object itself), and named events at times. Times are seconds from the clip's start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Curve.h"

namespace engine {

enum class TrackKind : uint8_t {
  Position,  // local position; curves x, y, z
  Rotation,  // local Euler angles in degrees; curves x, y, z
  Scale,     // local scale; curves x, y, z
  Color,     // through a setter bound on the animator; curves r, g, b, a in x, y, z, w
  Alpha,     // through a setter bound on the animator; curve x
  Float,     // a named value through a bound setter; curve x
};

// An empty curve leaves that component as it is.
struct AnimationTrack {
  std::string path;
  TrackKind kind = TrackKind::Position;
  std::string property;  // the name of a Float track
  Curve x, y, z, w;
};

struct AnimationEvent {
  float time = 0;
  std::string name;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, float length = 0) : _name(std::move(name)), _length(length) {}

  const std::string& Name() const { return _name; }
  // Seconds; at least the last key or event.
  float Length() const { return _length; }

  AnimationClip& Position(std::string path, Curve x, Curve y, Curve z);
  AnimationClip& Rotation(std::string path, Curve x, Curve y, Curve z);
  AnimationClip& Scale(std::string path, Curve x, Curve y, Curve z);
  AnimationClip& Tint(std::string path, Curve r, Curve g, Curve b, Curve a);
  AnimationClip& Alpha(std::string path, Curve alpha);
  AnimationClip& Value(std::string path, std::string property, Curve value);
  AnimationClip& Event(float time, std::string name);

  const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
  // Sorted by time.
  const std::vector<AnimationEvent>& Events() const { return _events; }

 private:
  AnimationClip& Add(AnimationTrack track);
  void Extend(float time) { _length = time > _length ? time : _length; }
  std::string _name;
  float _length;
  std::vector<AnimationTrack> _tracks;
  std::vector<AnimationEvent> _events;
};

}  // namespace engine
