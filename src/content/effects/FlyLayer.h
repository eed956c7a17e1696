#pragma once
// The reward fly effects' layer over the whole game: its own canvas above every screen and modal, holding the fly
// module with its dimmer, default start, pooled fly templates and sparkles, and the reward chest popup.
#include "content/screens/LevelScreens.h"
#include "engine/scene/GameObject.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "presentation/fly/RewardChest.h"

namespace content {

inline constexpr int FlyLayerSortOrder = 5000;

struct FlyLayer {
  presentation::VorlaxSystem& module;
  presentation::VorlaxUIFxSystem& fx;
  presentation::PopupRewardChest& chest;
};

// Builds the layer as a scene object of its own and sets the fly module's pictures from the skin.
FlyLayer BuildFlyLayer();
// Flies the menu's coin gains to its coin counter (through the menu's collect-effect hook; the menu counts them),
// lands hearts on its lives widget (when there is one) and boosters on its play button.
void BindFlyTargets(FlyLayer& layer, const GameUi& ui, engine::GameObject* livesWidget);
// A reward's picture over its amount, as the chest and the ladders show it.
presentation::ItemRewardUI& BuildRewardView(engine::GameObject& parent);

}  // namespace content
