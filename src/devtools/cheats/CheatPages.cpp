/*
 * Builds the table of cheat pages at compile time; DebugManager walks it in this order when it
 * adds the pages.
 */
#include "devtools/cheats/CheatPages.h"

#include "engine/scene/GameObject.h"

namespace devtools {

namespace {

// An abstract class, or one not derived from DebugBehavior, fails to compile here.
template <class T>
  requires IsValidDebugBehaviourType<T>
constexpr DebugBehaviorType Entry(std::string_view name) {
  // The lambda captures nothing, so it converts to the plain function pointer the entry stores.
  return {name, [](engine::GameObject& object) -> DebugBehavior& { return object.Add<T>(); }};
}

constexpr DebugBehaviorType types[] = {
    Entry<DebugCheatLevel>("DebugCheatLevel"),
    Entry<DebugResource>("DebugResource"),
    Entry<DebugCheatBattlePass>("DebugCheatBattlePass"),
    Entry<DebugMirrowRace>("DebugMirrowRace"),
    Entry<DebugCheatBalloonStreak>("DebugCheatBalloonStreak"),
    Entry<DebugCheatDTP>("DebugCheatDTP"),
    Entry<DebugUser>("DebugUser"),
    Entry<DebugCheckIAP>("DebugCheckIAP"),
    Entry<DebugUI>("DebugUI"),
    Entry<DebugCheatSDKl>("DebugCheatSDKl"),
};

}  // namespace

std::span<const DebugBehaviorType> DebugBehaviorTypes() { return types; }

}  // namespace devtools
