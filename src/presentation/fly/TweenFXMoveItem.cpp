/*
 * Flies a group of icons from a point to a target, with callbacks as each sets out and lands. The
 * Play overloads build a Config and end in Begin, which lays out one Flight per icon; Update then
 * advances the shared clock and Step moves each flight through its rise and its move. Finish ends
 * the play and may return the item to its pool, and OnDisable lands whatever is left. Positions
 * are in the item's own space. Callbacks can start another play on the same item, so code that
 * calls them compares _play before and after.
 */
#include "presentation/fly/TweenFXMoveItem.h"

#include <algorithm>
#include <cmath>

#include "core/Live.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "ui/UiServices.h"
#include "util/MiscUtil.h"

namespace presentation {

using engine::Vec2;

namespace {

// The label fades in for 0.2 s, holds for 0.6 s and fades out for 0.2 s, one second in all.
constexpr float labelFade = 0.2f, labelHold = 0.6f;
constexpr float referenceWidth = 1080;    // the width the icons' sizes are drawn for
constexpr float referenceFrame = 0.016f;  // the frame time the move speed is given at

float CurvedMove(const engine::Curve& curve, float p) { return curve.Empty() ? p : curve.Evaluate(p); }

void SetAlpha(engine::Graphic& graphic, float alpha) { graphic.color.a = std::clamp(alpha, 0.0f, 1.0f); }

}  // namespace

// Icons keep their share of the screen's width. The canvas already follows the width on screens taller than the
// design; on wider ones it keeps the design's height, and the icons grow with the extra width.
float TweenFXMoveItem::ScreenScale() const {
  auto* rect = Get<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  // A canvas 1620 units wide gives 1.5; without a canvas the icons keep their plain size.
  return canvas ? canvas->Size().x / referenceWidth : 1;
}

// The move speed holds at the reference frame time; longer frames stretch the move, so a slow device still shows
// the whole flight rather than a jump or two. Before any frame has been timed it is the plain speed.
float TweenFXMoveItem::MoveTime(float distance) const {
  float frame = engine::Time().smoothDeltaTime;
  // At a speed of 2000, a distance of 1000 takes 0.5 s at the reference frame and 1 s at 0.032 s
  // frames. Shorter frames shorten the move in the same way. The speed is held to at least 1 to
  // keep the division valid.
  float pace = frame > 0 ? frame / referenceFrame : 1;
  return distance / float(std::max(1, moveSpeed)) * pace;
}

Vec2 TweenFXMoveItem::ScreenToOwn(Vec2 screen) const {
  auto* rect = Get<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  Vec2 own{0};
  // The conversion needs a canvas and an invertible transform; otherwise the item's own origin is
  // used.
  if (!canvas || !rect->ToCanvas().InverseApply(canvas->ScreenToCanvas(screen), own)) return {0, 0};
  return own;
}

// Read afresh at every call, so a target that moves is followed. Without a live target the icons
// head back to the origin of the play.
Vec2 TweenFXMoveItem::TargetInOwn() const {
  engine::RectTransform* target = core::LiveOrNull(_config.moveTo);
  return target ? ScreenToOwn(target->ScreenRect().Center()) : _origin;
}

engine::Image* TweenFXMoveItem::IconFor(size_t index) {
  // Icons are handed out in order, so index i takes the i-th pooled icon; the pool grows only past its size.
  while (fxItems.size() <= index) {
    if (!makeIcon) return nullptr;
    fxItems.emplace_back(makeIcon(gameObject()));
    // A new icon stays hidden until Step reaches its start time.
    fxItems.back()->SetEnabled(false);
  }
  return core::LiveOrNull(fxItems[index]);
}

int TweenFXMoveItem::ShownIcons() const {
  int shown = 0;
  for (const auto& icon : fxItems)
    if (engine::Image* image = core::LiveOrNull(icon); image && image->Enabled()) ++shown;
  return shown;
}

float TweenFXMoveItem::GetWarmUpDuration() const {
  // The last icon sets the length: five icons with an emitDelay of 0.05 add 0.2 s to the rise and
  // the delay.
  return moveDelay + std::max(scaleUpDuration, fadeInDuration) + emitDelay * float(std::max(0, _config.count - 1));
}

float TweenFXMoveItem::GetDuration() const {
  // An estimate measured from the common origin at the time of the call; each icon's real move
  // time is fixed in Step from its own scatter point.
  return GetWarmUpDuration() + MoveTime(glm::length(TargetInOwn() - _origin));
}

void TweenFXMoveItem::Play(Config config) {
  engine::RectTransform* from = core::LiveOrNull(config.moveFrom);
  // A live moveFrom wins over moveFromPos. The origin is converted before the config is moved
  // away, and is not updated if the source moves later.
  Vec2 origin = ScreenToOwn(from ? from->ScreenRect().Center() : config.moveFromPos);
  Begin(std::move(config), origin, true);
}

namespace {

TweenFXMoveItem::Config Request(engine::RectTransform* moveTo, int count, std::function<void(int)> onStarted,
                                std::function<void(int)> onFinished, engine::Sprite icon, std::string displayValue,
                                engine::Vec3 sizeIcon, float additionalModeDelay) {
  TweenFXMoveItem::Config config;
  // A null target leaves the reference empty, which TargetInOwn handles.
  if (moveTo) config.moveTo = *moveTo;
  config.count = count;
  config.onStarted = std::move(onStarted);
  config.onFinished = std::move(onFinished);
  config.icon = icon;
  config.displayValue = std::move(displayValue);
  config.sizeIcon = sizeIcon;
  config.additionalModeDelay = additionalModeDelay;
  return config;
}

}  // namespace

void TweenFXMoveItem::Play(engine::RectTransform* moveFrom, engine::RectTransform* moveTo, int count,
                           std::function<void(int)> onStarted, std::function<void(int)> onFinished, engine::Sprite icon,
                           std::string displayValue, engine::Vec3 sizeIcon, float additionalModeDelay) {
  Config config = Request(moveTo, count, std::move(onStarted), std::move(onFinished), icon, std::move(displayValue),
                          sizeIcon, additionalModeDelay);
  if (moveFrom) config.moveFrom = *moveFrom;
  Play(std::move(config));
}

void TweenFXMoveItem::Play(Vec2 moveFromPos, engine::RectTransform* moveTo, int count,
                           std::function<void(int)> onStarted, std::function<void(int)> onFinished, engine::Sprite icon,
                           std::string displayValue, engine::Vec3 sizeIcon, float additionalModeDelay) {
  Config config = Request(moveTo, count, std::move(onStarted), std::move(onFinished), icon, std::move(displayValue),
                          sizeIcon, additionalModeDelay);
  config.moveFromPos = moveFromPos;
  Play(std::move(config));
}

void TweenFXMoveItem::Play() {
  // Built as a fresh config without callbacks, so a replay is for show and counts nothing again.
  // It starts from the stored origin and does not go back to the pool.
  Config replay;
  replay.moveTo = _config.moveTo;
  replay.count = _config.count;
  replay.displayValue = _config.displayValue;
  replay.sizeIcon = _config.sizeIcon;
  Begin(std::move(replay), _origin, false);
}

void TweenFXMoveItem::SetUIPositionToMatch(const engine::RectTransform& target) {
  auto* rect = Get<engine::RectTransform>();
  engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
  Vec2 wanted{0};
  if (!parent || !parent->ScreenToLocal(target.ScreenRect().Center(), wanted)) return;
  // Adds the difference between the wanted point and the present one, so the anchors need not be
  // known: if the item's origin is at x 110 in the parent and 150 is wanted, anchoredPosition.x
  // grows by 40.
  rect->anchoredPosition += wanted - rect->ToParent().Apply({0, 0});
}

void TweenFXMoveItem::Begin(Config config, Vec2 origin, bool returnsToPool) {
  // Tells any Step, Update or OnDisable further up the call stack that its flights have been
  // replaced.
  ++_play;
  // The whole pool is hidden, as the previous play may have used more icons than this one will.
  for (auto& icon : fxItems)
    if (engine::Image* image = core::LiveOrNull(icon)) image->SetEnabled(false);
  _config = std::move(config);
  _config.count = std::max(0, _config.count);
  _origin = origin;
  _returnsToPool = returnsToPool;
  _time = 0;
  _moving = true;
  _emitting = _config.count > 0;

  if (engine::Text* label = core::LiveOrNull(txtValue)) {
    bool shown = !_config.displayValue.empty();
    label->SetEnabled(shown);
    if (shown) {
      label->text = _config.displayValue;
      SetAlpha(*label, 0);
      label->rectTransform().anchoredPosition = _origin + Vec2(0, startYOffset * 0.5f);
      label->gameObject().SetAsLastSibling();
    }
  }

  int count = _config.count;
  // The spread grows with the count: at 20 per particle five icons get a radius of 100, while a
  // single icon stays on the origin.
  float radius = count < 2 ? 0 : radiusPerParticle * float(count);
  float minimum = _config.sizeIcon.x > 0 ? _config.sizeIcon.x * 0.5f : radiusPerParticle;
  // The loop below indexes this by flight, so it relies on one point for each icon.
  std::vector<Vec2> points = util::GenerateRandomPositions(count, radius, minimum, 100);
  _flights.assign(size_t(count), Flight{});
  float rise = std::max(scaleUpDuration, fadeInDuration);
  for (size_t i = 0; i < _flights.size(); ++i) {
    Flight& flight = _flights[i];
    // The start lies startYOffset below the random point and the rise adds it back: with an offset
    // of 100, point (30, 20) starts at (30, -80) and ends the rise at (30, 20).
    flight.scatter = points[i] - Vec2(0, startYOffset);
    flight.start = emitDelay * float(i);
    // With an emitDelay of 0.05, a rise of 0.3, a moveDelay of 0.2 and no additional delay, the
    // icon at index 2 appears at 0.1 s and moves off at 0.6 s.
    flight.moveStart = flight.start + rise + moveDelay + _config.additionalModeDelay;
    engine::Image* image = IconFor(i);
    // A flight without an image still runs its time and makes its callbacks, so the counts stay
    // right.
    if (!image) continue;
    flight.image = *image;
    if (_config.icon.IsValid()) {
      image->sprite = _config.icon;
      image->preserveAspect = true;
    }
  }
  // An empty play ends at once, so onPlayDone may run before Play returns.
  if (count == 0) Finish();
}

Vec2 TweenFXMoveItem::MovePoint(Vec2 from, Vec2 to, float progress) const {
  // The two axes have their own curves, which lets a path bend even in the straight move type.
  float a = CurvedMove(posXOverMoveTime, progress), b = CurvedMove(posYOverMoveTime, progress);
  switch (moveType) {
    case MoveType::Liner:
      return {from.x + a * (to.x - from.x), from.y + b * (to.y - from.y)};
    case MoveType::SphericalLinear: {
      // Spherical interpolation of the two points as vectors from the own origin, unclamped.
      auto slerp = [&](float t) {
        float lengthFrom = glm::length(from), lengthTo = glm::length(to);
        // A vector of almost no length has no usable direction, so the path falls back to a
        // straight line.
        if (lengthFrom < 1e-4f || lengthTo < 1e-4f) return from + (to - from) * t;
        float cosine = std::clamp(glm::dot(from / lengthFrom, to / lengthTo), -1.0f, 1.0f);
        float angle = std::acos(cosine);
        float length = lengthFrom + (lengthTo - lengthFrom) * t;
        // Nearly parallel vectors would make the division by the sine below blow up; a straight
        // line is as good there.
        if (angle < 1e-4f) return from + (to - from) * t;
        Vec2 direction =
            (std::sin((1 - t) * angle) * from / lengthFrom + std::sin(t * angle) * to / lengthTo) / std::sin(angle);
        return direction * length;
      };
      return {slerp(a).x, slerp(b).y};
    }
    case MoveType::Jump: {
      a = std::clamp(a, 0.0f, 1.0f);
      b = std::clamp(b, 0.0f, 1.0f);
      float lift = glm::length(to - from);
      // The control point is pushed right and up by the full distance: from (0, 0) to (300, 400)
      // the lift is 500 and the control (650, 700), so halfway the icon is at (400, 450) instead
      // of (150, 200).
      Vec2 control = (from + to) * 0.5f + Vec2(lift, lift);
      auto bezier = [](float p0, float p1, float p2, float t) {
        float u = 1 - t;
        return u * u * p0 + 2 * u * t * p1 + t * t * p2;
      };
      return {bezier(from.x, control.x, to.x, a), bezier(from.y, control.y, to.y, b)};
    }
  }
  return to;
}

void TweenFXMoveItem::Step(Flight& flight, size_t index) {
  if (flight.landed || _time < flight.start) return;
  engine::Image* image = core::LiveOrNull(flight.image);
  if (!flight.started) {
    flight.started = true;
    // Timed as the icon sets out, from its scatter point before the rise to where the target is then.
    flight.moveDuration = MoveTime(glm::length(TargetInOwn() - (_origin + flight.scatter)));
    if (image) {
      image->SetEnabled(true);
      image->gameObject().SetAsFirstSibling();
    }
    if (_config.onStarted) _config.onStarted(int(index));
  }
  float local = _time - flight.start;
  float scale = ScreenScale();
  Vec2 position;
  if (_time < flight.moveStart) {
    // A duration of zero counts as already finished, which avoids dividing by it.
    float grow =
        scaleUpDuration > 0 ? engine::Evaluate(engine::DefaultEase, std::min(1.0f, local / scaleUpDuration)) : 1;
    float fade = fadeInDuration > 0 ? engine::Evaluate(engine::DefaultEase, std::min(1.0f, local / fadeInDuration)) : 1;
    // The rise follows the fade and not the growth, so the height is reached when the icon is
    // fully opaque.
    position = _origin + flight.scatter + Vec2(0, startYOffset * fade);
    if (image) {
      image->transform().SetLocalScale(grow * scale);
      SetAlpha(*image, fade);
    }
  } else {
    float progress = flight.moveDuration > 0 ? std::min(1.0f, (_time - flight.moveStart) / flight.moveDuration) : 1;
    float eased = engine::Evaluate(engine::DefaultEase, progress);
    // Starts where the rise ends, so there is no jump between phases. The target is looked up
    // every frame, while the duration stays as set at the start.
    position = MovePoint(_origin + flight.scatter + Vec2(0, startYOffset), TargetInOwn(), eased);
    if (image) {
      image->transform().SetLocalScale((scaleOverMoveTime.Empty() ? 1 : scaleOverMoveTime.Evaluate(eased)) * scale);
      SetAlpha(*image, 1);
    }
    if (progress >= 1) {
      // Marked before the callback: if that disables the item, OnDisable skips this flight and
      // does not report it twice.
      flight.landed = true;
      if (image) image->SetEnabled(false);
      ui::UiServices::Current().PlaySound("sfx_booster_appear");
      uint32_t play = _play;
      if (_config.onFinished) _config.onFinished(int(index));
      // Begin has refilled _flights by then, so neither this flight nor its image may be touched
      // any more.
      if (play != _play) return;  // the callback started another play
    }
  }
  if (image) image->rectTransform().anchoredPosition = position;
}

void TweenFXMoveItem::Update() {
  if (!_moving) return;
  _time += engine::Time().deltaTime;
  uint32_t play = _play;
  bool allRisen = true, allLanded = true;
  for (size_t i = 0; i < _flights.size(); ++i) {
    Step(_flights[i], i);
    // Leaves the loop if a callback began another play, or if it disabled the item and so finished
    // this one.
    if (play != _play || !_moving) return;
    allRisen = allRisen && _time >= _flights[i].start + fadeInDuration;
    allLanded = allLanded && _flights[i].landed;
  }
  if (allRisen) _emitting = false;
  if (engine::Text* label = core::LiveOrNull(txtValue); label && label->Enabled()) {
    // At 0.1 s the alpha is 0.5, from 0.2 to 0.8 s it is 1, and at 0.9 s it is 0.5 again.
    float alpha = _time < labelFade               ? _time / labelFade
                  : _time < labelFade + labelHold ? 1
                                                  : 1 - (_time - labelFade - labelHold) / labelFade;
    SetAlpha(*label, alpha);
    if (_time >= 2 * labelFade + labelHold) label->SetEnabled(false);
  }
  if (allLanded) Finish();
}

void TweenFXMoveItem::Finish() {
  // The flags drop before onPlayDone, so an owner that deactivates the item there does not set off
  // the landing in OnDisable, and one that starts a new play keeps its flags.
  _moving = false;
  _emitting = false;
  if (_returnsToPool && onPlayDone) onPlayDone(*this);
}

void TweenFXMoveItem::OnDisable() {
  if (!_moving) return;
  // A play cut short lands what is still in the air, so every counter still reaches its total.
  uint32_t play = _play;
  for (size_t i = 0; i < _flights.size(); ++i) {
    Flight& flight = _flights[i];
    if (flight.landed) continue;
    // Set before the callback, as in Step, so each flight reports its landing once.
    flight.landed = true;
    if (engine::Image* image = core::LiveOrNull(flight.image)) image->SetEnabled(false);
    if (_config.onFinished) _config.onFinished(int(i));
    if (play != _play) return;
  }
  // Also reached when disabled midway, so a pooled item still goes back through onPlayDone.
  Finish();
}

}  // namespace presentation
