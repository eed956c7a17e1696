#pragma once
// The counters the fly effects land on, and the small motions they share. A counter shows what the fly system
// tells it; it reads nothing on its own but the lives count for its unlimited-time display.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace presentation {

class IPlayerData;

// A springy kick of the object's scale that settles back on 1: the bounce of a counter when something lands on
// it. Runs in real time and allocates nothing; a new kick restarts from scale 1.
class ScalePunch final : public engine::Component {
 public:
  // Kicks the scale by amount on each axis, swinging vibrato times over duration seconds.
  void Play(float amount = 0.1f, float duration = 0.4f, int vibrato = 10);
  bool Playing() const { return _time >= 0; }
  // Ends a kick at scale 1.
  void Stop();

 protected:
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  float _time = -1;  // seconds into the kick, -1 when still
  float _amount = 0, _duration = 0;
  int _vibrato = 10;
};

// Kicks object's scale (adding the punch the first time).
void PunchScale(engine::GameObject& object, float amount = 0.1f, float duration = 0.4f);

// The coin counter: its icon is where coins land, its text the number shown.
class MoneyView final : public engine::Component {
 public:
  engine::Weak<engine::Image> icon;
  engine::Weak<engine::Text> text;

  engine::RectTransform* IconTransform() const;
  // Shows value, with thousands grouped.
  void SetMoney(int64_t value);
  int64_t Shown() const { return _shown; }
  // The text bounces, not the icon.
  void Bounce();

 protected:
  // While coins fly to this counter it keeps showing what has landed, whatever else writes its text meanwhile.
  void LateUpdate() override;

 private:
  int64_t _shown = -1;
};

// The lives counter: the lives count, or the unlimited time left while there is some.
class EnergyView final : public engine::Component {
 public:
  engine::Weak<engine::Image> icon;
  engine::Weak<engine::Text> text;
  float currentInfTime = 0;   // seconds of unlimited lives shown
  float lastRefreshTime = 0;  // game time of the last refresh
  // Where the lives count comes from; empty: the fly system's player data.
  IPlayerData* playerData = nullptr;

  engine::RectTransform* IconTransform() const;
  // The unlimited time ("12m:05s", "1h:02m") while above 0, else the lives count.
  void Refresh();
  void SetInfTime(float seconds);
  void Bounce();

 protected:
  // Refreshes once more than a second of game time has passed since the last.
  void Update() override;
};

// A developer read-out of the fly system's player data, a line for each count.
class DemoPanel final : public engine::Component {
 public:
  engine::Weak<engine::Text> playerDataText;
  IPlayerData* playerData = nullptr;  // empty: the fly system's

 protected:
  void Update() override;
};

// Marks a widget that bounces under a fly effect; it does nothing by itself.
class BounceUI final : public engine::Component {};

}  // namespace presentation
