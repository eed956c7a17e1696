/*
 * Registers bindings on the static event buses, raises events and compares the recorded calls,
 * their order and the log. Each event type has its own bus, which outlives a single test. The
 * exact binding counts therefore rely on bindings leaving their bus when they go out of scope.
 */
#include "core/sdk/EventBus.h"

#include <stdexcept>

#include "CoreFixture.h"
#include "core/sdk/AdEvents.h"

namespace core {
namespace {

using EventBusTest = testing::CoreTest;
using Bus = EventBus<AdImpressionEvent>;

// The throw ends only the typed handler: the same binding's no-argument handler still runs, then
// the second binding.
TEST_F(EventBusTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  std::vector<std::string> calls;
  EventBinding<AdImpressionEvent> first([&](const AdImpressionEvent&) {
    calls.push_back("first typed");
    throw std::runtime_error("boom");
  });
  auto firstNoArgs = first.Add([&] { calls.push_back("first no-args"); });
  EventBinding<AdImpressionEvent> second([&](const AdImpressionEvent& e) { calls.push_back("second " + e.position); });
  Bus::Register(first);
  Bus::Register(second);
  Bus::Raise({.adUnit = "u", .format = AdFormat::Interstitial, .position = "win"});
  EXPECT_EQ(calls, (std::vector<std::string>{"first typed", "first no-args", "second win"}));
  EXPECT_EQ(LogCount("error: Error in event handler for AdImpressionEvent: boom\nstd::runtime_error"), 1u);
}

TEST_F(EventBusTest, ChangesDuringARaiseTakeEffectForBindingsNotYetReachedOrNextRaise) {
  std::vector<std::string> calls;
  EventBinding<AdImpressionEvent> late([&] { calls.push_back("late"); });
  EventBinding<AdImpressionEvent> third([&] { calls.push_back("third"); });
  // Declared after the two bindings its handler captures by reference. During the first raise it
  // removes third before its turn and adds late, which has to wait for the next raise.
  EventBinding<AdImpressionEvent> first([&](const AdImpressionEvent&) {
    calls.push_back("first");
    Bus::Deregister(third);
    Bus::Register(late);
    Bus::Deregister(first);  // its own no-argument handlers still run in this raise
  });
  auto firstNoArgs = first.Add([&] { calls.push_back("first no-args"); });
  Bus::Register(first);
  Bus::Register(third);
  Bus::Raise({});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first no-args"}));
  calls.clear();
  // Both first and third are gone by now, so late alone answers.
  Bus::Raise({});
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, RegisteringTwiceCallsOnceAndADestroyedBindingLeavesTheBus) {
  int calls = 0;
  EventBinding<AdImpressionEvent> binding([&](const AdImpressionEvent&) { ++calls; });
  Bus::Register(binding);
  Bus::Register(binding);
  Bus::Raise({});
  EXPECT_EQ(calls, 1);
  {
    // The bus holds two bindings inside this block, as the double registration counts once, and
    // one after it, with no Deregister call.
    EventBinding<AdImpressionEvent> shortLived([&] { ++calls; });
    Bus::Register(shortLived);
    EXPECT_EQ(Bus::BindingCount(), 2u);
  }
  EXPECT_EQ(Bus::BindingCount(), 1u);
  Bus::Deregister(binding);
  Bus::Deregister(binding);  // not registered: ignored
  Bus::Raise({});
  EXPECT_EQ(calls, 1);
}

TEST_F(EventBusTest, AHandlerMayDestroyItsOwnBinding) {
  int calls = 0;
  std::unique_ptr<EventBinding<MaxInitializedEvent>> binding;
  // The handler destroys the binding that holds it while the raise is still under way, so the bus
  // must not touch that binding afterwards.
  binding = std::make_unique<EventBinding<MaxInitializedEvent>>([&](const MaxInitializedEvent&) { binding.reset(); });
  auto noArgs = binding->Add([&] { ++calls; });
  EventBus<MaxInitializedEvent>::Register(*binding);
  EventBus<MaxInitializedEvent>::Raise({});
  EXPECT_EQ(binding, nullptr);
  EXPECT_EQ(calls, 0);  // its no-argument handlers went with it
  EXPECT_EQ(EventBus<MaxInitializedEvent>::BindingCount(), 0u);
}

TEST_F(EventBusTest, RegistryListsAndClearsTheGivenBusesWithTheirLogLines) {
  EventBinding<AdPaidEvent> paid([] {});
  EventBus<AdPaidEvent>::Register(paid);
  // Only paid is registered, yet both buses are listed and logged as cleared, so an empty bus gets
  // its line too.
  EventBusRegistry::Initialize<AdPaidEvent, AdClickEvent>();
  EXPECT_EQ(EventBusRegistry::EventTypes(), (std::vector<std::string>{"AdPaidEvent", "AdClickEvent"}));
  EventBusRegistry::ClearAllBuses();
  EXPECT_EQ(EventBus<AdPaidEvent>::BindingCount(), 0u);
  for (const char* line : {"info: Initialized EventBus<AdPaidEvent>", "info: Clearing all buses...",
                           "info: Clearing AdPaidEvent bindings", "info: Clearing AdClickEvent bindings"})
    EXPECT_EQ(LogCount(line), 1u) << line;
}

}  // namespace
}  // namespace core
