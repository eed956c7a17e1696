#pragma once
// One fly effect on the UI: icons burst out around a start point, rise and fade in, then travel one after another
// along a curved or straight path to a target, where each vanishes with a pop and a callback; a value label
// fades in and out beside them. The fly queue takes a copy from its pool for each request and gets it back when
// the last icon has landed.
//
// Positions are the effect's own canvas units; start and target may sit on any canvas of the same screen. Icons
// are pooled children, shown and hidden by enabling their images (switching objects off and on is not free), and
// the motion is computed each frame, so a flight allocates nothing once started.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Curve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace presentation {

enum class MoveType : uint8_t { Liner = 0, SphericalLinear = 1, Jump = 2 };

// Marks an icon object of a move item.
class TweenFXItem final : public engine::Component {};

class TweenFXMoveItem final : public engine::Component {
 public:
  struct Config {
    engine::Weak<engine::RectTransform> moveFrom;  // empty: moveFromPos
    engine::Vec2 moveFromPos{0};                   // screen pixels from the top left
    engine::Weak<engine::RectTransform> moveTo;
    int count = 1;
    std::function<void(int)> onStarted;   // an icon's sequence starts
    std::function<void(int)> onFinished;  // an icon lands
    engine::Sprite icon;                  // invalid: the icons keep their own picture
    std::string displayValue;             // empty: no label
    engine::Vec3 sizeIcon{0};             // only x: the icons' size at the start, to space them; 0: none
    float additionalModeDelay = 0;        // seconds more before the icons move (the queue's stagger)
  };

  // The icons, children of this object anchored at its pivot; makeIcon adds one when a request needs more
  // (none: the extra icons land unseen).
  std::vector<engine::Weak<engine::Image>> fxItems;
  std::function<engine::Image&(engine::GameObject& parent)> makeIcon;
  engine::Weak<engine::Text> txtValue;
  float radiusPerParticle = 10;
  float startYOffset = 100;
  float scaleUpDuration = 0.2f;
  float fadeInDuration = 0.3f;
  float moveDelay = 0.5f;
  int moveSpeed = 2000;  // units per second
  float emitDelay = 0.1f;
  MoveType moveType = MoveType::Liner;
  // Over the move's progress 0..1; empty: straight progress, and scale 1.
  engine::Curve posXOverMoveTime, posYOverMoveTime, scaleOverMoveTime;
  // Runs when the last icon of a play has landed; the pool sets it to take the copy back.
  std::function<void(TweenFXMoveItem&)> onPlayDone;

  // Starts a play from moveFrom (or moveFromPos); a play still running is dropped where it is (its remaining
  // callbacks never run). The copy goes back to its pool when the last icon has landed.
  void Play(Config config);
  // The same, the request given field by field: from a rectangle, or from a screen point (pixels, top left).
  void Play(engine::RectTransform* moveFrom, engine::RectTransform* moveTo, int count,
            std::function<void(int)> onStarted, std::function<void(int)> onFinished, engine::Sprite icon,
            std::string displayValue, engine::Vec3 sizeIcon, float additionalModeDelay);
  void Play(engine::Vec2 moveFromPos, engine::RectTransform* moveTo, int count, std::function<void(int)> onStarted,
            std::function<void(int)> onFinished, engine::Sprite icon, std::string displayValue, engine::Vec3 sizeIcon,
            float additionalModeDelay);
  // Plays the last request again from the same point, with no callbacks, no icon of its own and no extra delay;
  // the copy stays out of its pool.
  void Play();
  // Moves this object over the screen point of target, in its parent's rectangle.
  void SetUIPositionToMatch(const engine::RectTransform& target);
  // The time until the last icon starts to move.
  float GetWarmUpDuration() const;
  // The warm-up plus the move time of a straight path from the start to the target.
  float GetDuration() const;
  // From the start of a play until its last icon has landed.
  bool Moving() const { return _moving; }
  // From the start of a play until its last icon has risen.
  bool Emitting() const { return _emitting; }
  int Count() const { return _config.count; }
  // Icons shown now.
  int ShownIcons() const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Flight {
    engine::Weak<engine::Image> image;
    engine::Vec2 scatter{0};  // own units from the start
    float start = 0;          // seconds after the play began
    float moveStart = 0;
    float moveDuration = 0;
    bool started = false, landed = false;
  };
  engine::Image* IconFor(size_t index);
  engine::Vec2 ScreenToOwn(engine::Vec2 screen) const;
  engine::Vec2 TargetInOwn() const;
  engine::Vec2 MovePoint(engine::Vec2 from, engine::Vec2 to, float progress) const;
  float ScreenScale() const;
  float MoveTime(float distance) const;
  void Begin(Config config, engine::Vec2 origin, bool returnsToPool);
  void Step(Flight& flight, size_t index);
  void Finish();

  Config _config;
  engine::Vec2 _origin{0};  // the start in own units
  std::vector<Flight> _flights;
  float _time = 0;
  bool _moving = false, _emitting = false;
  bool _returnsToPool = true;
  uint32_t _play = 0;  // counts plays, so a callback can tell when it started another
};

}  // namespace presentation
