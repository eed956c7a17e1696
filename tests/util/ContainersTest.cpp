/*
 * Checks a stack that also allows removal from its middle and a queue that keeps its arrival
 * order. They differ on empty input: the stack answers with a default value, while the queue
 * throws.
 */
#include "util/Containers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace util;

namespace {

using Items = std::vector<std::string>;

TEST(ItsAlmostAStackTest, PopsFromTheTopAndRemovesFromTheBottomUp) {
  ItsAlmostAStack<std::string> stack;
  EXPECT_EQ(stack.Pop(), "");
  EXPECT_EQ(stack.Peek(), "");
  EXPECT_EQ(stack.Count(), 0);

  for (const char* item : {"A", "B", "A"}) stack.Push(item);
  stack.Remove(std::string("A"));  // the bottom A goes: B, then A on top
  EXPECT_EQ(stack.items, (Items{"B", "A"}));
  EXPECT_EQ(stack.Peek(), "A");
  stack.Remove(std::string("Z"));
  EXPECT_EQ(stack.Count(), 2);

  stack.Push("C");
  // An int selects removal by index, counted from the bottom: B, A, C loses A. Index 2 is then
  // equal to the size and throws.
  stack.Remove(1);
  EXPECT_EQ(stack.items, (Items{"B", "C"}));
  EXPECT_THROW(stack.Remove(2), std::out_of_range);
  EXPECT_THROW(stack.Remove(-1), std::out_of_range);
  EXPECT_TRUE(stack.Contains("B"));
  EXPECT_EQ(stack.Pop(), "C");
  EXPECT_EQ(stack.Pop(), "B");
  EXPECT_FALSE(stack.Contains("B"));
}

TEST(ListQueueTest, FirstInFirstOutAndRefusesReordering) {
  ListQueue<std::string> queue;
  EXPECT_THROW(queue.Dequeue(), std::out_of_range);
  EXPECT_THROW(queue.Peek(), std::out_of_range);
  EXPECT_EQ(queue.Count(), 0);

  for (const char* item : {"A", "B", "C"}) queue.Enqueue(item);
  EXPECT_EQ(queue.Dequeue(), "A");
  EXPECT_EQ(queue.Peek(), "B");

  std::vector<std::string> more{"X"};
  // Calls that could break the arrival order throw logic_error, and the check after them shows
  // that the contents stayed B, C.
  EXPECT_THROW(queue.Add("X"), std::logic_error);
  EXPECT_THROW(queue.AddRange(more), std::logic_error);
  EXPECT_THROW(queue.Insert(0, "X"), std::logic_error);
  EXPECT_THROW(queue.InsertRange(0, more), std::logic_error);
  EXPECT_THROW(queue.Reverse(), std::logic_error);
  EXPECT_THROW(queue.Reverse(0, 2), std::logic_error);
  EXPECT_THROW(queue.Sort(), std::logic_error);
  EXPECT_THROW(queue.Sort(std::greater<>()), std::logic_error);
  EXPECT_THROW(queue.Sort(0, 2, std::greater<>()), std::logic_error);
  EXPECT_EQ(Items(queue.begin(), queue.end()), (Items{"B", "C"}));

  EXPECT_EQ(queue.IndexOf("C"), 1);
  // Taking an item out by value is allowed, since the rest keep their order. The result tells
  // whether it was found.
  EXPECT_TRUE(queue.Remove("B"));
  EXPECT_FALSE(queue.Remove("B"));
  EXPECT_EQ(queue.Dequeue(), "C");
  EXPECT_TRUE(queue.empty());
}

}  // namespace
