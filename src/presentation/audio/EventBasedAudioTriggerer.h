#pragma once
// Plays music or sound effects through the AudioController when its own object reaches given moments of its
// life. The entries are walked in list order at each moment.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace presentation {

enum class AudioType : uint8_t { Music = 0, SFX = 1 };

struct EventEntry {
  enum class TriggerType : uint8_t {
    Awake = 0,  // the component is created
    Start = 1,  // its first frame
    Enable = 2,
    Disable = 3,
    Destroy = 4,
    TriggerEnter = 5,  // contacts: raised by whoever owns the physics, through Raise
    TriggerExit = 6,
    CollisionEnter = 7,
    CollisionExit = 8,
    ApplicationQuit = 9,
  };
  TriggerType triggerType = TriggerType::Destroy;
  AudioType audioType = AudioType::SFX;
  std::string audioName;               // the music name or the sound key; music: empty picks by the container's rule
  bool isDynamic = false;              // music: a dynamic entry
  bool attackOnThisTransform = false;  // sound: follow the triggerer's own object
  engine::Weak<engine::GameObject> attackToTransform{};  // sound: follow this object
  bool playOnPosition = false;                           // sound: play at playPosition (world units)
  engine::Vec3 playPosition{0};

  // Plays the entry; self is the triggerer's own object.
  void PlayAudio(engine::GameObject& self) const;
};

class EventBasedAudioTriggerer final : public engine::Component {
 public:
  std::vector<EventEntry> eventEntries;

  // Plays every entry of that moment, in list order; nothing without a live AudioController.
  void Raise(EventEntry::TriggerType moment);

 protected:
  void OnCreate() override { Raise(EventEntry::TriggerType::Awake); }
  void Start() override { Raise(EventEntry::TriggerType::Start); }
  void OnEnable() override { Raise(EventEntry::TriggerType::Enable); }
  void OnDisable() override { Raise(EventEntry::TriggerType::Disable); }
  void OnDestroy() override { Raise(EventEntry::TriggerType::Destroy); }
  void OnApplicationQuit() override { Raise(EventEntry::TriggerType::ApplicationQuit); }
};

}  // namespace presentation
