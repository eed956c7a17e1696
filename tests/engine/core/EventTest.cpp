#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Event, HandlersMayUnsubscribeThemselvesAndOthersDuringADispatch) {
  Event<int> event;
  std::vector<std::string> calls;
  Subscription a, b, c;
  a = event.Subscribe([&](int) {
    calls.push_back("a");
    a.Reset();  // itself
    c.Reset();  // one not yet called
  });
  b = event.Subscribe([&](int) {
    calls.push_back("b");
    // Added during the dispatch: waits for the next one.
    static_cast<void>(event.Subscribe([&](int) { calls.push_back("late"); }));
  });
  c = event.Subscribe([&](int) { calls.push_back("c"); });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));  // the late handler's subscription was dropped at once
}

TEST(Event, AHandlerMayDestroyTheEventItIsCalledFrom) {
  auto event = std::make_unique<Event<>>();
  int calls = 0;
  Subscription first = event->Subscribe([&] {
    ++calls;
    event.reset();
  });
  Subscription second = event->Subscribe([&] { ++calls; });
  event->Raise();
  EXPECT_EQ(calls, 2);  // the dispatch finishes on its own copy of the list
  first.Reset();        // harmless after the event is gone
}

TEST(Event, SubscriptionsEndWithTheirOwner) {
  Event<> event;
  int calls = 0;
  {
    SubscriptionBag bag;
    bag += event.Subscribe([&] { ++calls; });
    event.Raise();
  }
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 17);
    EXPECT_EQ(x, b.Range(0, 17));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 17);
    differs |= x != c.Range(0, 17);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace engine
