/*
 * Plays the boosters' models, sounds and particle bursts: hammer, bomb and rocket as coroutines
 * the caller awaits, the magnet as a pair of show and hide calls. A Showing holds each awaited
 * model, and its scope decides when the model vanishes: bomb and rocket go before their blast, the
 * hammer after its burst has started. Models and effects are weak references; an empty one is
 * skipped and the rest of the show goes on.
 */
#include "board/mechanics/BoosterVisuals.h"

#include "board/mechanics/MechanicFeedback.h"
#include "engine/async/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"
#include "util/TweenExtensions.h"

namespace board {

using namespace engine;

namespace {

constexpr std::string_view HammerHitSound = "sfx_booster_hammer_hit";
constexpr std::string_view BoosterBlastSound = "sfx_booster_magnet_trigger";

// Shows a model for its lifetime and hides it on every exit, so a show cut short by the level's end leaves nothing.
class Showing {
 public:
  explicit Showing(const Weak<GameObject>& model) : _model(model) {
    if (auto* m = _model.Get()) m->SetActive(true);
  }
  ~Showing() {
    if (auto* m = _model.Get()) m->SetActive(false);
  }
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;
  GameObject* Get() const { return _model.Get(); }

 private:
  Weak<GameObject> _model;
};

void Burst(const Weak<ParticleSystem>& vfx, Vec3 at) {
  if (auto* system = vfx.Get()) {
    system->transform().SetPosition(at);
    system->Play();
  }
}

}  // namespace

Task<> BoosterVisuals::PlayHammerSwing(Vec3 position, Color tint, CancellationToken token) {
  Showing hammer(hammerObject);
  if (auto* system = hammerVfx.Get()) system->settings.colorA = system->settings.colorB = tint;
  GameObject* model = hammer.Get();
  if (model) {
    model->transform().SetPosition(position + hammerOffset);
    // Raised back, then brought down onto the box in the second half of the swing.
    model->transform().SetRotation(EulerDegrees(0, 0, 35));
    TweenRotate(model->transform(), Vec3(0, 0, 70), hammerSwingDuration * 0.5f, Space::World)
        .SetEase(Ease::OutQuad)
        .SetToken(token);
    // With 0.6 s the first stroke takes 0.3 s, and the delay holds this one back until it is over,
    // since both turn the same transform.
    TweenRotate(model->transform(), Vec3(0, 0, -20), hammerSwingDuration * 0.5f, Space::World)
        .SetDelay(hammerSwingDuration * 0.5f)
        .SetEase(Ease::InBack)
        .SetToken(token);
  }
  float elapsed = 0;
  bool sounded = false;
  // Time is counted by hand, so the sound comes and the caller waits even without a model. With
  // the defaults it sounds once, on the first frame past 0.45 s.
  while (elapsed < hammerSwingDuration) {
    elapsed += Time().deltaTime;
    if (!sounded && elapsed > hammerSwingDuration - hammerHitSoundLead) {
      sounded = true;
      PlayMechanicSound(HammerHitSound);
    }
    co_await NextFrame(FramePhase::Update, token);
  }
  Burst(hammerVfx, position + Vec3(0, 0, -1));
}

Task<> BoosterVisuals::PlayBombDrop(Vec3 from, Vec3 target, CancellationToken token) {
  Vec3 end = target + bombOffset;
  {
    // The inner scope hides the bomb before the blast. Without a model there is no hop to wait for
    // and the blast follows at once.
    Showing bomb(bomberObject);
    if (GameObject* model = bomb.Get()) {
      model->transform().SetPosition(from);
      co_await util::TweenJump(model->transform(), end, {0, 1, 0}, 1, 1)
          .SetEase(Ease::InSine)
          .SetToken(token)
          .Completion(token);
    }
  }
  PlayMechanicSound(BoosterBlastSound);
  Burst(bomberVfx, end);
}

Task<> BoosterVisuals::PlayRocketFlight(Vec3 from, Vec3 target, Vec3 arc, CancellationToken token) {
  Vec3 end = target + rocketOffset;
  {
    Showing rocket(rocketObject);
    GameObject* model = rocket.Get();
    float t = 0;
    Vec3 current = from;
    if (model) model->transform().SetPosition(from);
    while (model && t < rocketFlightDuration) {
      t += Time().smoothDeltaTime;
      float r = t / rocketFlightDuration;
      Vec3 position = util::CalcJumpVector(from, end, r, arc, rocketFlyHigh);
      // k is 0 at both ends and 1 where e is 0.5, at r = 2/3, so the scale goes from 0.5 to 0.7
      // and back. The last step can take r past 1, where the clamp keeps k from going negative.
      float e = 1 - std::cos(r * Pi * 0.5f);
      float k = std::clamp(4 * e - 4 * e * e, 0.0f, 1.0f);
      model->transform().SetLocalScale(Vec3(0.5f + 0.2f * k));
      // Measured from the previous frame's position. Normalising a zero step would give no valid
      // direction, so a rocket that has not moved keeps its rotation.
      Vec3 heading = position - current;
      // The rocket's nose (its up axis) points along its motion.
      if (glm::length(heading) > 1e-5f) model->transform().SetRotation(Quat(Vec3(0, 1, 0), glm::normalize(heading)));
      current = position;
      model->transform().SetPosition(position);
      co_await NextFrame(FramePhase::Update, token);
      // The model may be destroyed during the wait, so the raw pointer is fetched afresh; null
      // ends the flight, and the blast still follows.
      model = rocket.Get();
    }
  }
  PlayMechanicSound(BoosterBlastSound);
  Burst(rocketVfx, end);
}

void BoosterVisuals::PlayBoxBreak(Vec3 position) { Burst(boxBreakVfx, position); }

void BoosterVisuals::ShowMagnet(Vec3 position, const CancellationToken& token) {
  GameObject* model = magnetObject.Get();
  if (!model) return;
  // No Showing here: the magnet outlives this call and the token stops only its tweens, so each
  // show needs a HideMagnet.
  model->SetActive(true);
  Transform& t = model->transform();
  t.SetPosition(position);
  t.SetRotation(EulerDegrees(0, 0, -12));
  t.SetLocalScale(Vec3(0.01f));
  TweenScale(t, 1.0f, 0.3f).SetEase(Ease::OutBack).SetToken(token);
  // A pull to and fro while it works: it tips over and settles back upright.
  TweenRotate(t, Vec3(0, 0, 12), magnetAnimationDuration * 0.5f, Space::World).SetEase(Ease::InOutSine).SetToken(token);
  TweenRotate(t, Vec3(0, 0, 0), magnetAnimationDuration * 0.5f, Space::World)
      .SetDelay(magnetAnimationDuration * 0.5f)
      .SetEase(Ease::OutBack)
      .SetToken(token);
}

void BoosterVisuals::HideMagnet() {
  if (GameObject* model = magnetObject.Get()) model->SetActive(false);
}

}  // namespace board
