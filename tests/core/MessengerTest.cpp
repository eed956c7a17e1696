/*
 * Checks how published messages reach handlers, using a one-field message. Handlers registered
 * with Subscribe run in order on the publisher's own call, and each stays registered until its
 * MessageRegistration is disposed or destroyed. The tests then cover the hard cases: handlers that
 * change the list while it is being walked, a handler that throws, and a registration that
 * outlives the runtime.
 */
#include "core/Messenger.h"

#include <stdexcept>

#include "CoreFixture.h"

namespace core {
namespace {

struct Ping {
  int value = 0;
};

using MessengerTest = testing::CoreTest;

TEST_F(MessengerTest, PublishingWithNoSubscriberDoesNothing) {
  Messenger::Publish(Ping{1});
  EXPECT_TRUE(MessageOf<MessageHandlers<Ping>>().IsEmpty());
}

TEST_F(MessengerTest, TheSameHandlerTwiceRunsTwiceAndOneDisposeRemovesOne) {
  int calls = 0;
  auto handler = [&](const Ping& p) { calls += p.value; };
  MessageRegistration first = Messenger::Subscribe<Ping>(handler);
  MessageRegistration second = Messenger::Subscribe<Ping>(handler);
  Messenger::Publish(Ping{1});
  EXPECT_EQ(calls, 2);
  first.Dispose();
  first.Dispose();  // a second dispose does nothing
  Messenger::Publish(Ping{1});
  EXPECT_EQ(calls, 3);
  {
    // Moving hands over the registration, and the end of this block disposes it, so the next
    // publish leaves calls at 3.
    MessageRegistration scoped = std::move(second);
  }
  Messenger::Publish(Ping{1});
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(MessageOf<MessageHandlers<Ping>>().IsEmpty());
}

TEST_F(MessengerTest, ChangesDuringAPublish) {
  std::vector<std::string> calls;
  MessageRegistration late, victim;
  // It subscribes first, so victim is still waiting its turn when it is disposed here and is
  // skipped in the same publish.
  MessageRegistration first = Messenger::Subscribe<Ping>([&](const Ping&) {
    calls.push_back("first");
    victim.Dispose();
    if (!late.Active()) late = Messenger::Subscribe<Ping>([&](const Ping&) { calls.push_back("late"); });
  });
  victim = Messenger::Subscribe<Ping>([&](const Ping&) { calls.push_back("victim"); });
  Messenger::Publish(Ping{});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));  // a late subscriber is called at once
}

TEST_F(MessengerTest, AFailureEndsThePublishAndReachesThePublisher) {
  int later = 0;
  auto failing = Messenger::Subscribe<Ping>([](const Ping&) { throw std::runtime_error("no"); });
  auto after = Messenger::Subscribe<Ping>([&](const Ping&) { ++later; });
  EXPECT_THROW(Messenger::Publish(Ping{}), std::runtime_error);
  EXPECT_EQ(later, 0);
  failing.Dispose();
  Messenger::Publish(Ping{});
  EXPECT_EQ(later, 1);
}

TEST(MessengerLifetime, ARegistrationMayOutliveItsRuntime) {
  MessageRegistration kept;
  {
    engine::Runtime runtime;
    kept = Messenger::Subscribe<Ping>([](const Ping&) {});
  }
  EXPECT_FALSE(kept.Active());
  kept.Dispose();
}

}  // namespace
}  // namespace core
