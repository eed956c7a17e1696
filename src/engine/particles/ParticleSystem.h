#pragma once
// Particles: bursts and a steady rate of camera-facing quads with randomised lifetime, speed, size and colour,
// shaped over their lifetime by curves, pulled by gravity, drawn batched in the quad pass.
//
// Each system draws its random numbers from its own source, seeded from the runtime's random source when the
// component is created (or by SetSeed), so a run with the same runtime seed repeats exactly.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/QuadBatch.h"

namespace engine {

struct FloatRange {
  float min = 1;
  float max = 1;
};

// A piecewise linear curve over 0..1 of up to four keys (time, value), times ascending. No keys: 1 everywhere.
struct LifetimeCurve {
  std::array<Vec2, 4> keys{};
  int count = 0;
  static LifetimeCurve Constant(float value) { return {{Vec2(0, value)}, 1}; }
  static LifetimeCurve Line(float from, float to) { return {{Vec2(0, from), Vec2(1, to)}, 2}; }
  float Evaluate(float t) const;
};

struct ParticleBurst {
  float time = 0;  // seconds after Play
  int count = 10;
};

struct ParticleSettings {
  float duration = 1;  // seconds of emission
  bool loop = false;
  bool playOnEnable = true;
  float rate = 0;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 256;

  FloatRange lifetime{0.6f, 1.0f};  // seconds
  FloatRange speed{2, 4};           // world units per second
  FloatRange size{0.2f, 0.4f};      // world units
  FloatRange rotation{0, 0};        // degrees at birth
  FloatRange spin{0, 0};            // degrees per second
  Color colorA = Color::White();    // birth colour is a random mix of colorA and colorB
  Color colorB = Color::White();
  LifetimeCurve sizeOverLifetime;   // multiplies the size
  LifetimeCurve alphaOverLifetime;  // multiplies the alpha
  Color endTint = Color::White();   // the colour is multiplied by a blend from white to this over the lifetime
  Vec3 gravity{0};                  // world units per second squared
  float drag = 0;                   // fraction of velocity lost per second
  // Emission shape: from a sphere of this radius around the object, moving outwards within `spread` degrees of
  // `direction` (180: every direction).
  float radius = 0;
  Vec3 direction{0, 0, -1};
  float spread = 180;
};

class ParticleSystem : public BatchedRenderer {
 public:
  ParticleSettings settings;

  void Play();
  // Stops emitting; live particles finish their lives unless clear is set.
  void Stop(bool clear = false);
  // Emits count particles now.
  void Emit(int count);
  bool IsPlaying() const { return _playing; }
  int AliveCount() const { return int(_particles.size()); }
  void SetSeed(uint64_t seed) { _random.Seed(seed); }
  // Advances by dt seconds; Update calls it with the frame's scaled delta.
  void Simulate(float dt);

  // World position of every live particle, in birth order; for tests and tools.
  void Positions(std::vector<Vec3>& out) const;

  void EmitQuads(QuadSink& sink, const Camera& camera) override;
  bool IsAnimating() const override { return _playing || !_particles.empty(); }
  bool RoundByDefault() const override { return true; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float age;
    float lifetime;
    float size;
    float rotation;
    float spin;
  };
  void Spawn();

  std::vector<Particle> _particles;
  Random _random;
  float _time = 0;
  float _rateCarry = 0;
  size_t _nextBurst = 0;
  bool _playing = false;
};

}  // namespace engine
