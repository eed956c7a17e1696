// The object templates and sounds that the game asks for by name, written out here rather than read from the
// code's own constants, so that a key renamed, dropped or never registered fails here before it fails in play:
// every template builds, in the real game, with what its callers take from it, and every sound plays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/box/TutorialBlockEntity.h"
#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "core/pool/PoolManager.h"
#include "core/ui/Toast.h"
#include "engine/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "presentation/audio/AudioController.h"
#include "presentation/audio/AudioLibrary.h"
#include "presentation/audio/SoundEffect.h"

namespace app {
namespace {

using nlohmann::json;
using Check = std::function<bool(engine::GameObject&)>;

template <class T>
Check Carries() {
  return [](engine::GameObject& object) { return object.GetInChildren<T>(true) != nullptr; };
}
// A template that draws or holds something: a component or a child at least.
bool NotEmpty(engine::GameObject& object) { return object.ChildCount() > 0 || !object.Components().empty(); }

struct TemplateKeys {
  std::vector<const char*> keys;
  Check check;
  const char* what;
};

std::vector<TemplateKeys> PromisedTemplates() {
  return {
      {{"Grid"}, Carries<board::GridEntity>(), "the grid entity"},
      {{"GridSlot"}, Carries<board::GridEntitySlot>(), "a slot"},
      {{"GridGate1"}, Carries<board::GridGateEntity>(), "a gate"},
      {{"ColorItem"}, Carries<board::ColorItemEntity>(), "a cup"},
      {{"GridAdGroup"}, Carries<board::GridAdGroupEntity>(), "the ad tiles' entity"},
      {{"BlocksJoinedGroup"}, Carries<board::BlocksJoinedGroupEntity>(), "a joined group"},
      {{"One", "Two", "Three", "L", "ReverseL", "ShortL", "Plus", "TwoSquare", "ShortT", "ThreeSquare", "Z", "ReverseZ",
        "Rectangle", "U"},
       Carries<board::BlockEntity>(),
       "a box"},
      {{"Three_Tut"}, Carries<board::TutorialBlockEntity>(), "the tutorial box"},
      {{"GridGateIceCounterText", "BlockIceCounterText", "BlockLockedCounterText", "BlockBombCounterText"},
       Carries<engine::TextRenderer>(),
       "a counter's text"},
      {{"BlockIceBreakEffect", "BlockIceLightBreakEffect", "BlockLockBreakEffect", "BlockKeyClearedEffect",
        "BlockScrewdriverClearedEffect", "BlockBombHammerBreakEffect", "BlockBombTimeEndExplodedEffect", "vfx_box_fly",
        "vfx_clear", "vfx_box_hit", "vfx_box_break"},
       Carries<engine::ParticleSystem>(),
       "particles"},
      {{"GridBlockade",         "OuterCornerGridBorder", "InnerCornerGridBorder", "StraightGridBorder",
        "BorderAds_Module00",   "BorderAds_Module01",    "BorderAds_Module02",    "BorderAds_Module03",
        "BorderAds_Module04",   "BorderAds_Module05",    "BlockKeyObject",        "BlockScrewdriverObject",
        "MoveBasedBomb",        "BlockTopJoined",        "BlockDownJoined",       "BlockLeftJoined",
        "BlockRightJoined",     "BlockTopRightJoined",   "BlockTopLeftJoined",    "BlockBottomRightJoined",
        "BlockBottomLeftJoined"},
       NotEmpty,
       "any part"},
      {{"toast_text"}, Carries<core::Toast>(), "a toast"},
  };
}

// Every sound effect key, including the two the game declares and never plays.
constexpr const char* PromisedSounds[] = {
    "sfx_click_button",
    "sfx_coin",
    "sfx_receive_coin",
    "sfx_lose_game",
    "sfx_win_game",
    "sfx_booster_freezer_start",
    "sfx_booster_freezer_end",
    "sfx_booster_hammer_hit",
    "sfx_booster_magnet_trigger",
    "sfx_cup_in",
    "sfx_clear_block",
    "sfx_place_block",
    "sfx_slide_block",
    "sfx_block_ice_break",
    "sfx_booster_appear",
    "sfx_collect_booster",
    "sfx_warning_hard_level",
    "sfx_new_mechanic_unlock",
    "sfx_grid_gate_open_close",
    "sfx_grid_click_rock_block",
    "sfx_block_screwdriver_cleared",
    "sfx_block_lock_open",
    "sfx_block_layer_cleared",
    "sfx_block_key_cleared",
    "sfx_block_bomb_exploded",
    "sfx_time_warning",
};
constexpr const char* PromisedMusic = "music_background";
constexpr const char* PromisedScene = "GameScene";

class AssetKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    auto folder = std::filesystem::path(::testing::TempDir()) / "vantorel-asset-keys";
    std::filesystem::remove_all(folder);
    auto made = GameHost::Create({.dataFolder = folder, .headless = true});
    ASSERT_TRUE(made) << made.Message();
    host = std::move(made.Value());
    driver = std::make_unique<drive::GameDriver>(*host);
    ASSERT_TRUE(Run("until ready")["ok"].get<bool>());
    Run("state");  // what the start-up played and faulted is not ours
  }
  void TearDown() override {
    if (driver) driver->EndOfInput();
  }
  json Run(const std::string& command) { return json::parse(driver->Execute(command)); }
  // An object of the key as its callers get one: from the pool, which builds the template on first use.
  engine::GameObject* Take(const char* key) {
    auto get = core::PoolManager::Instance().Get(key);
    for (int frame = 0; frame < 10 && !get.IsDone(); ++frame) Run("wait 0.02");
    return get.IsDone() ? get.Result() : nullptr;
  }
  engine::World& World() { return host->runtime().world(); }

  std::unique_ptr<GameHost> host;
  std::unique_ptr<drive::GameDriver> driver;
};

TEST_F(AssetKeys, EveryNamedTemplateBuildsWithWhatItsCallersTake) {
  engine::World& world = World();
  EXPECT_TRUE(world.HasScene(PromisedScene));
  EXPECT_EQ(world.ActiveScene().Key(), PromisedScene);
  for (const TemplateKeys& group : PromisedTemplates())
    for (const char* key : group.keys) {
      SCOPED_TRACE(key);
      engine::GameObject* object = world.HasTemplate(key) ? Take(key) : nullptr;
      if (!object) {
        ADD_FAILURE() << "no template";  // and the next key: every missing one is listed
        continue;
      }
      EXPECT_TRUE(group.check(*object)) << "it holds no " << group.what;
      core::PoolManager::Instance().Return(*object);
    }
  Run("wait 0.5");
  EXPECT_EQ(Run("state")["faults"], json::array());
}

TEST_F(AssetKeys, EveryNamedSoundLoadsAndPlaysByItsKey) {
  engine::World& world = World();
  for (const char* key : PromisedSounds) {
    SCOPED_TRACE(key);
    engine::GameObject* object = world.HasTemplate(key) ? Take(key) : nullptr;
    if (!object) {
      ADD_FAILURE() << "no template";
      continue;
    }
    auto* effect = object->Get<presentation::SoundEffect>();
    ASSERT_NE(effect, nullptr);
    const auto& entries = effect->soundEffectContainer.soundEntries;
    ASSERT_FALSE(entries.empty());
    ASSERT_NE(entries.front().audioFile, nullptr);
    EXPECT_GT(entries.front().audioFile->Length(), 0.05f);
    core::PoolManager::Instance().Return(*object);
  }
  const auto& music = presentation::Library().Music();
  EXPECT_TRUE(std::any_of(music.begin(), music.end(), [](const presentation::MusicClip& clip) {
    return clip.name == PromisedMusic && clip.clip && clip.clip->Length() > 0;
  }));

  // Through the game's own road: each key played once is reported once, in the order played.
  auto& audio = presentation::AudioController::Instance();
  audio.SetSoundEffectStatus(true);
  for (const char* key : PromisedSounds) audio.PlaySoundEffect(key);
  Run("wait 0.2");
  json state = Run("state");
  json expected = json::array();
  for (const char* key : PromisedSounds) expected.push_back(key);
  EXPECT_EQ(state["sounds"], expected);
  EXPECT_EQ(state["faults"], json::array());
}

}  // namespace
}  // namespace app
