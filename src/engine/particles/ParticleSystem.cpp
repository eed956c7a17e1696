/*
 * Spawns, moves and draws particles in world space, so those already born stay behind when their
 * object moves. Play restarts the emission clock; Simulate advances it, turning due bursts and the
 * steady rate into Emit calls, and then ages and moves the live particles whether or not emission
 * still runs. EmitQuads reads that state and shapes size and colour by each particle's age.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Holds the first value before the first key and the last value after the last. Line(2, 0) at t =
// 0.25 gives 1.5.
float LifetimeCurve::Evaluate(float t) const {
  if (count <= 0) return 1;
  if (t <= keys[0].x || count == 1) return keys[0].y;
  for (int i = 1; i < count; ++i)
    if (t <= keys[size_t(i)].x) {
      Vec2 a = keys[size_t(i - 1)], b = keys[size_t(i)];
      return Lerp(a.y, b.y, InverseLerp(a.x, b.x, t));
    }
  return keys[size_t(count - 1)].y;
}

void ParticleSystem::OnCreate() { _random.Seed(Runtime::Current().random().NextUInt()); }

void ParticleSystem::OnEnable() {
  BatchedRenderer::OnEnable();
  if (settings.playOnEnable) Play();
}

void ParticleSystem::Update() { Simulate(Time().deltaTime); }

void ParticleSystem::Play() {
  _particles.reserve(size_t(std::max(settings.maxParticles, 0)));
  _playing = true;
  _time = 0;
  _rateCarry = 0;
  _nextBurst = 0;
  // Simulate walks the bursts with a single index and stops at the first that is not yet due, so
  // they must be in time order.
  std::sort(settings.bursts.begin(), settings.bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // A zero step fires the bursts at time 0 at once instead of on the next Update.
  Simulate(0);
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  if (clear) _particles.clear();
  Changed();
}

// Particles beyond maxParticles are dropped, not postponed.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && int(_particles.size()) < settings.maxParticles; ++i) Spawn();
}

// The order and number of random draws here decide what a given seed produces; changing either
// changes the particles that follow.
void ParticleSystem::Spawn() {
  const ParticleSettings& s = settings;
  // A direction within the spread cone around s.direction.
  Vec3 axis = glm::length(s.direction) > Epsilon ? glm::normalize(s.direction) : Vec3(0, 0, -1);
  float cosSpread = std::cos(std::clamp(s.spread, 0.0f, 180.0f) * Deg2Rad);
  // Drawing z evenly, rather than the angle, spreads directions evenly over the cone's cap of the
  // sphere.
  float z = _random.Range(cosSpread, 1.0f);
  float angle = _random.Range(0.0f, 2 * Pi);
  float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  // The helper must not be near parallel to axis, or the cross product would shrink towards zero
  // and could not be normalised.
  Vec3 helper = std::fabs(axis.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
  Vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
  Vec3 direction = axis * z + (u * std::cos(angle) + v * std::sin(angle)) * ring;
  Color color = Color::Lerp(s.colorA, s.colorB, _random.Value());
  Particle p{};
  p.position = transform().Position() + direction * (s.radius * _random.Value());
  p.velocity = direction * _random.Range(s.speed.min, s.speed.max);
  p.color = color;
  p.age = 0;
  // The floor keeps the division by lifetime in EmitQuads valid.
  p.lifetime = std::max(_random.Range(s.lifetime.min, s.lifetime.max), 0.01f);
  p.size = _random.Range(s.size.min, s.size.max);
  p.rotation = _random.Range(s.rotation.min, s.rotation.max);
  p.spin = _random.Range(s.spin.min, s.spin.max);
  _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (_playing) {
    float previous = _time;
    _time += dt;
    while (_nextBurst < settings.bursts.size() && settings.bursts[_nextBurst].time <= _time) {
      Emit(settings.bursts[_nextBurst].count);
      ++_nextBurst;
    }
    // Only the part of the step within duration emits: from 0.95 to 1.05 with duration 1, that is
    // 0.05 s.
    float emitUntil = std::min(_time, settings.duration);
    if (settings.rate > 0 && emitUntil > previous) {
      // Fractions carry over between steps: rate 10 at 0.016 s adds 0.16 a step, so the seventh
      // step emits one and keeps 0.12.
      _rateCarry += (emitUntil - previous) * settings.rate;
      int whole = int(_rateCarry);
      _rateCarry -= float(whole);
      Emit(whole);
    }
    if (_time >= settings.duration) {
      if (settings.loop) {
        // Keeps the overshoot, so the loop's period does not drift with the frame length.
        _time -= settings.duration;
        _nextBurst = 0;
      } else {
        _playing = false;
      }
    }
  }
  // Clamped at zero so that a large drag or a long step stops a particle rather than reversing it.
  float keep = std::max(0.0f, 1 - settings.drag * dt);
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity = (p.velocity + settings.gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // The frame after the last particle dies must still be drawn to clear it away.
  if (std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; }) && _particles.empty()) Changed();
}

void ParticleSystem::Positions(std::vector<Vec3>& out) const {
  for (const Particle& p : _particles) out.push_back(p.position);
}

void ParticleSystem::EmitQuads(QuadSink& sink, const Camera& camera) {
  Quat facing = camera.transform().Rotation();
  Vec3 right = facing * Vec3(1, 0, 0), up = facing * Vec3(0, 1, 0);
  for (const Particle& p : _particles) {
    float t = Clamp01(p.age / p.lifetime);
    float half = 0.5f * p.size * settings.sizeOverLifetime.Evaluate(t);
    Color tint = Color::Lerp(Color::White(), settings.endTint, t);
    Color c = p.color * tint;
    c.a *= settings.alphaOverLifetime.Evaluate(t);
    float cs = std::cos(p.rotation * Deg2Rad), sn = std::sin(p.rotation * Deg2Rad);
    // The camera's right and up axes, turned by the particle's rotation and scaled to half the
    // side.
    Vec3 x = (right * cs + up * sn) * half, y = (up * cs - right * sn) * half;
    sink.Add({p.position - x + y, {0, 0}, c}, {p.position + x + y, {1, 0}, c}, {p.position + x - y, {1, 1}, c},
             {p.position - x - y, {0, 1}, c});
  }
}

}  // namespace engine
