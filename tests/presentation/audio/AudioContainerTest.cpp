/*
 * Checks how audio containers choose their next entry, how pools lend out and take back source
 * objects, and how scene events start sounds. Selection runs on bare containers without playing
 * anything. The pool tests go through the shared AudioPoolManager, either directly or by way of
 * creator objects in the tree. The trigger tests go through AudioController and read what was
 * played from its list of played sounds, which has to be given a few frames to fill.
 */
#include <gtest/gtest.h>

#include <set>

#include "AudioFixture.h"
#include "presentation/audio/EventBasedAudioTriggerer.h"

namespace presentation::testing {
namespace {

class AudioContainerTest : public AudioTest {
 protected:
  // The entries carry no clip, since choosing an index needs just the list and its weights.
  // Entries({0, 1, 1}) gives e0, e1 and e2 with those weights in that order.
  std::vector<AudioEntry> Entries(std::vector<float> weights) {
    std::vector<AudioEntry> entries;
    entries.reserve(weights.size());
    for (size_t i = 0; i < weights.size(); ++i) entries.push_back({"e" + std::to_string(i), nullptr, weights[i]});
    return entries;
  }
  // One container serves the whole run, because a rule's memory of earlier picks lives in it. A
  // new one for each call keeps that memory from leaking into the next sequence.
  std::vector<int> Picks(SelectNextType rule, const std::vector<AudioEntry>& entries, int count) {
    MusicContainer container;
    container.audioContainerGlobalSettingsData.selectNextType = rule;
    std::vector<int> picks;
    picks.reserve(size_t(count));
    for (int i = 0; i < count; ++i) picks.push_back(container.SelectNext(entries));
    return picks;
  }
};

TEST_F(AudioContainerTest, SequentialWrapsAndEmptyListsPickNothing) {
  EXPECT_EQ(Picks(SelectNextType::SequentialType, Entries({1, 1, 1}), 5), (std::vector<int>{0, 1, 2, 0, 1}));
  // With nothing to choose from, the index is -1 under each of these rules, so a caller must test
  // it before using it on the list.
  for (auto rule : {SelectNextType::SequentialType, SelectNextType::RandomType, SelectNextType::RandomButPickOnce,
                    SelectNextType::RandomWeightedType, SelectNextType::RandomDynamicWeightForFairness})
    EXPECT_EQ(Picks(rule, {}, 1), std::vector<int>{-1});
}

// Every random rule: one entry is always that entry, and two entries alternate (never the same twice running).
TEST_F(AudioContainerTest, RandomRulesTakeTheOnlyEntryAndNeverRepeatOfTwo) {
  for (auto rule : {SelectNextType::RandomType, SelectNextType::RandomButPickOnce, SelectNextType::RandomWeightedType,
                    SelectNextType::RandomDynamicWeightForFairness}) {
    SCOPED_TRACE(int(rule));
    EXPECT_EQ(Picks(rule, Entries({1}), 4), (std::vector<int>{0, 0, 0, 0}));
    auto two = Picks(rule, Entries({1, 1}), 40);
    // Asserting stops at the first repeat; otherwise one broken rule could report up to 39
    // failures.
    for (size_t i = 1; i < two.size(); ++i) ASSERT_NE(two[i], two[i - 1]);
  }
}

TEST_F(AudioContainerTest, PickOnceCoversEveryEntryEachPassWithoutRepeatingAtTheSeam) {
  auto picks = Picks(SelectNextType::RandomButPickOnce, Entries({1, 1, 1, 1}), 40);
  for (size_t pass = 0; pass < 10; ++pass) {
    // Forty picks over four entries make ten passes. Pass 2 covers picks 8 to 11, which must be
    // four different entries, and its seam compares pick 8 with pick 7.
    std::set<int> seen(picks.begin() + long(pass * 4), picks.begin() + long(pass * 4 + 4));
    EXPECT_EQ(seen.size(), 4u) << "pass " << pass;
    if (pass > 0) EXPECT_NE(picks[pass * 4], picks[pass * 4 - 1]);
  }
}

TEST_F(AudioContainerTest, WeightedRulesFollowTheWeights) {
  // An entry of weight 0 is never picked while another can be.
  for (int pick : Picks(SelectNextType::RandomWeightedType, Entries({0, 1, 1}), 60)) EXPECT_NE(pick, 0);
  // Shares follow the weights. Entry 2 of weight 8 can sound at most every other time (never twice running) and
  // then nearly always does: close to half the picks, against a quarter for each of the others.
  std::vector<int> counts(3);
  // An entry that cannot follow itself gets at most 450 of 900 picks, so the bound of 400 sits
  // just under that ceiling and leaves some room for chance.
  for (int pick : Picks(SelectNextType::RandomWeightedType, Entries({1, 1, 8}), 900)) ++counts[size_t(pick)];
  EXPECT_GT(counts[2], 400);
  EXPECT_LT(counts[1], 300);
  // Fairness: nobody waits long, whatever the draw.
  auto fair = Picks(SelectNextType::RandomDynamicWeightForFairness, Entries({1, 1, 1, 1}), 200);
  for (int entry = 0; entry < 4; ++entry) {
    int waited = 0, longest = 0;
    // Counts the picks since this entry was last chosen and keeps the longest gap. For entry 0 the
    // picks 1, 2, 0 give waits of 1, 2 and 0, so the longest is 2. The gaps before the first and
    // after the last appearance count too.
    for (int pick : fair) waited = pick == entry ? 0 : waited + 1, longest = std::max(longest, waited);
    EXPECT_LT(longest, 16) << "entry " << entry;
  }
}

TEST_F(AudioContainerTest, PoolGrowsByItsSizeAndHandsOutFirstInFirstOut) {
  auto& pools = AudioPoolManager::Instance();
  pools.CreatePool("AudioSource", pools.gameObject(), 2);
  AudioPoolObjectHolder* pool = pools.Find("AudioSource");
  engine::GameObject* a = pools.GetObject("AudioSource", true);
  engine::GameObject* b = pools.GetObject("AudioSource", true);
  // Both copies of the pool of two are out, so this request makes two more: one is handed over and
  // one stays idle.
  engine::GameObject* c = pools.GetObject("AudioSource", true);
  EXPECT_EQ(pool->IdleCount(), 1u) << "the third request made two more copies";
  EXPECT_NE(c, a);
  // The queue now holds the spare copy, then b, then a. The requests below must empty it in
  // exactly that order.
  pools.ReturnObject(*b);
  pools.ReturnObject(*a);
  EXPECT_FALSE(a->ActiveSelf());
  pools.GetObject("AudioSource", true);  // the idle copy made on growth
  EXPECT_EQ(pools.GetObject("AudioSource", true), b);
  EXPECT_EQ(pools.GetObject("AudioSource", true), a);
}

// The three settings that used to fail: a pool of size 0, an empty pool name, an unknown one.
TEST_F(AudioContainerTest, PoolSizeZeroGrowsByOneAndAnEmptyNameIsTheDefaultPool) {
  // The template's builder adds nothing, so copies from this pool are bare objects; the test is
  // about counting them.
  runtime.world().RegisterTemplate("QuietSource", [](engine::GameObject&) {});
  auto& pools = AudioPoolManager::Instance();
  pools.CreatePool("QuietSource", pools.gameObject(), 0);
  AudioPoolObjectHolder* quiet = pools.Find("QuietSource");
  EXPECT_EQ(quiet->PoolSize(), 1);
  // A size of 0 is raised to 1. Growing by one, the pool hands out each copy it makes straight
  // away, so nothing is idle after three requests.
  for (int i = 0; i < 3; ++i) ASSERT_NE(pools.GetObject("QuietSource", true), nullptr);
  EXPECT_EQ(quiet->IdleCount(), 0u);

  engine::GameObject* fallback = pools.GetObject("", true);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->Name(), AudioPoolManager::DefaultTemplate);
  EXPECT_NE(fallback->Get<engine::AudioSource>(), nullptr);

  // An unknown name gives null and a log entry instead of the default pool; just the empty name
  // falls back.
  EXPECT_EQ(pools.GetObject("NoSuchPool", true), nullptr);
  EXPECT_EQ(LogCount("There is no audio pool 'NoSuchPool'"), 1u);

  // A container that names no pool plays from the default one.
  SoundEffectContainer container;
  container.audioContainerGlobalSettingsData.overrideTemplate = true;
  container.audioContainerGlobalSettingsData.audioSourceTemplate = "";
  EXPECT_EQ(container.TemplateName(), AudioPoolManager::DefaultTemplate);
}

// Pools declared in the tree by creators, a second creator of the same name ignored.
TEST_F(AudioContainerTest, CreatorChildrenDeclareThePools) {
  auto& pools = AudioPoolManager::Instance();
  // Both creators declare a pool under the same name. The first one's size of 3 stands, and the 7
  // is not added to it.
  for (int size : {3, 7}) {
    auto& creator = engine::GameObject::Create("creator", &pools.gameObject()).Add<AudioPoolObjectCreator>();
    creator.size = size;
  }
  // The size is set after Add, so the declaring has to happen later; this frame gives the creators
  // time for it.
  Frames(1);
  ASSERT_NE(pools.Find("AudioSource"), nullptr);
  EXPECT_EQ(pools.Find("AudioSource")->IdleCount(), 3u);
}

class EventTriggerTest : public AudioTest {
 protected:
  EventTriggerTest() {
    AddEffect("sfx_pop");
    AudioController::Instance().Initialize(true, true);
  }
  // The entry is pushed after the component was added, so it is not there yet for anything that
  // happens during Add.
  EventBasedAudioTriggerer& Triggerer(EventEntry entry) {
    auto& t = engine::GameObject::Create("trigger").Add<EventBasedAudioTriggerer>();
    t.eventEntries.push_back(std::move(entry));
    return t;
  }
};

TEST_F(EventTriggerTest, DestroyMomentPlaysAndAttachedEntriesNeedALoadedKey) {
  // No trigger type is given, and the entry then waits for the object's destruction: two frames of
  // ordinary life must leave the list empty.
  auto& onDestroy = Triggerer({.audioName = "sfx_pop"});
  Frames(2);
  EXPECT_TRUE(AudioController::TakePlayedSounds().empty());
  engine::Destroy(onDestroy.gameObject());
  // The sound starts through the awaited path, which takes a few frames and must finish although
  // the object that asked is gone.
  Frames(3);
  EXPECT_EQ(AudioController::TakePlayedSounds(), std::vector<std::string>{"sfx_pop"});

  AddEffect("sfx_later");
  auto& attached = Triggerer(
      {.triggerType = EventEntry::TriggerType::Enable, .audioName = "sfx_later", .attackOnThisTransform = true});
  // Switching the object off and on raises the enable moment again, this time with the entry in
  // place. The template is registered but was not loaded by an earlier play, and an attached play
  // does not load it.
  attached.gameObject().SetActive(false);
  attached.gameObject().SetActive(true);
  EXPECT_GE(LogCount("The audio entry does not exists for the key sfx_later"), 1u);
  EXPECT_TRUE(AudioController::TakePlayedSounds().empty());
}

}  // namespace
}  // namespace presentation::testing
