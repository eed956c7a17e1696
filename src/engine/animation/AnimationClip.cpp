/*
 * Builds a clip through chained calls: the track methods fill an AnimationTrack and pass it to
 * Add, and Event inserts a named time. Both stretch the length to cover what was added and never
 * shrink it, so a longer length given to the constructor holds the last pose.
 */
#include "engine/animation/AnimationClip.h"

namespace engine {

AnimationClip& AnimationClip::Add(AnimationTrack track) {
  // Must come before the move below, which takes the curves away.
  for (const Curve* c : {&track.x, &track.y, &track.z, &track.w}) Extend(c->EndTime());
  _tracks.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::Position(std::string path, Curve x, Curve y, Curve z) {
  return Add({std::move(path), TrackKind::Position, {}, std::move(x), std::move(y), std::move(z), {}});
}

AnimationClip& AnimationClip::Rotation(std::string path, Curve x, Curve y, Curve z) {
  return Add({std::move(path), TrackKind::Rotation, {}, std::move(x), std::move(y), std::move(z), {}});
}

AnimationClip& AnimationClip::Scale(std::string path, Curve x, Curve y, Curve z) {
  return Add({std::move(path), TrackKind::Scale, {}, std::move(x), std::move(y), std::move(z), {}});
}

AnimationClip& AnimationClip::Tint(std::string path, Curve r, Curve g, Curve b, Curve a) {
  return Add({std::move(path), TrackKind::Color, {}, std::move(r), std::move(g), std::move(b), std::move(a)});
}

AnimationClip& AnimationClip::Alpha(std::string path, Curve alpha) {
  return Add({std::move(path), TrackKind::Alpha, {}, std::move(alpha), {}, {}, {}});
}

AnimationClip& AnimationClip::Value(std::string path, std::string property, Curve value) {
  return Add({std::move(path), TrackKind::Float, std::move(property), std::move(value), {}, {}, {}});
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
  // Steps back only past strictly later events, so equal times keep the order they were added: a
  // new 0.5 in 0.2, 0.5, 0.9 lands just before 0.9.
  auto at = _events.end();
  while (at != _events.begin() && (at - 1)->time > time) --at;
  _events.insert(at, {time, std::move(name)});
  Extend(time);
  return *this;
}

}  // namespace engine
