/*
 * Computes eased progress for a given ease and t, and looks eases up by text. Evaluate pins both
 * ends, then splits the enum value into a family and a variant; In holds one formula per family,
 * and the out and in-out variants are mirrored or halved from it. Evaluate and ParseEase both
 * depend on the declaration order of Ease.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float BackOvershoot = 1.70158f;

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The "in" half of each family; out and in-out are derived from it.
float In(Ease family, float t) {
  switch (family) {
    case Ease::InSine:
      return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::InQuad:
      return t * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::InExpo:
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::InCirc:
      return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::InBack:
      return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
    case Ease::InElastic:
      // At t = 0 the formula gives about -0.0005, not 0, so the ends are pinned.
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * Pi / 3.0f));
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    default:
      return t;
  }
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // NaN too
  if (t >= 1.0f) return 1.0f;
  if (ease == Ease::Linear) return t;
  // After Linear the enum runs in groups of in, out, in-out. OutCubic is 8, so index is 7, family
  // is 7 (InCubic) and 7 % 3 = 1 picks the out variant.
  int index = int(ease) - 1;
  auto family = Ease(1 + (index / 3) * 3);
  switch (index % 3) {
    case 0:
      return In(family, t);
    case 1:
      return 1.0f - In(family, 1.0f - t);
    default:
      // Two half-size copies meet at 0.5, the second turned round. InOutQuad gives 0.125 at 0.25
      // and 0.875 at 0.75.
      return t < 0.5f ? In(family, 2.0f * t) * 0.5f : 1.0f - In(family, 2.0f - 2.0f * t) * 0.5f;
  }
}

bool ParseEase(std::string_view name, Ease& out) {
  // The position in this list is the enum value, so a new ease must go in the same place in both.
  static constexpr std::array<std::string_view, 31> names = {
      "linear",    "insine",     "outsine",    "inoutsine",    "inquad",     "outquad",   "inoutquad",  "incubic",
      "outcubic",  "inoutcubic", "inquart",    "outquart",     "inoutquart", "inquint",   "outquint",   "inoutquint",
      "inexpo",    "outexpo",    "inoutexpo",  "incirc",       "outcirc",    "inoutcirc", "inback",     "outback",
      "inoutback", "inelastic",  "outelastic", "inoutelastic", "inbounce",   "outbounce", "inoutbounce"};
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].size() != name.size()) continue;
    bool same = true;
    for (size_t c = 0; c < name.size() && same; ++c)
      same = std::tolower(static_cast<unsigned char>(name[c])) == names[i][c];
    if (same) {
      out = Ease(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine
