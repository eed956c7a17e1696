#pragma once
// Two small containers over a vector: a stack that also gives up items from its middle, and a first-in-first-out
// queue that is a list underneath but refuses the list calls that would break its order.
#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace util {

// Index 0 is the bottom (the oldest push), the last index the top.
template <class T>
class ItsAlmostAStack {
 public:
  int Count() const { return int(items.size()); }
  void Push(const T& item) { items.push_back(item); }
  // The top item, or the default value when empty.
  T Peek() const { return items.empty() ? T{} : items.back(); }
  // Takes the top item off; the default value, with nothing removed, when empty.
  T Pop() {
    if (items.empty()) return T{};
    T top = std::move(items.back());
    items.pop_back();
    return top;
  }
  // Removes the first item equal to e counted from the bottom; nothing when there is none.
  void Remove(const T& e) {
    auto found = std::find(items.begin(), items.end(), e);
    if (found != items.end()) items.erase(found);
  }
  // Removes the item at that index counted from the bottom; std::out_of_range outside 0..Count - 1. (A stack of
  // ints cannot tell the two Remove calls apart; it removes through its items.)
  void Remove(int itemAtPosition) {
    if (itemAtPosition < 0 || itemAtPosition >= Count()) throw std::out_of_range("no stack item at that position");
    items.erase(items.begin() + itemAtPosition);
  }
  bool Contains(const T& e) const { return std::find(items.begin(), items.end(), e) != items.end(); }

  std::vector<T> items;
};

// Index 0 is the front (the oldest), the last index the back. The list calls that would reorder it or put
// items anywhere but at the back exist only to refuse: each throws std::logic_error and changes nothing.
template <class T>
class ListQueue : private std::vector<T> {
  using List = std::vector<T>;

 public:
  void Enqueue(const T& item) { List::push_back(item); }
  // Takes the front item off; std::out_of_range when empty.
  T Dequeue() {
    if (List::empty()) throw std::out_of_range("Dequeue of an empty queue");
    T front = std::move(List::front());
    List::erase(List::begin());
    return front;
  }
  // The front item; std::out_of_range when empty.
  const T& Peek() const {
    if (List::empty()) throw std::out_of_range("Peek of an empty queue");
    return List::front();
  }

  [[noreturn]] void Add(const T& /*item*/) { Refuse("Add"); }
  [[noreturn]] void AddRange(std::span<const T> /*items*/) { Refuse("AddRange"); }
  [[noreturn]] void Insert(int /*index*/, const T& /*item*/) { Refuse("Insert"); }
  [[noreturn]] void InsertRange(int /*index*/, std::span<const T> /*items*/) { Refuse("InsertRange"); }
  [[noreturn]] void Reverse() { Refuse("Reverse"); }
  [[noreturn]] void Reverse(int /*index*/, int /*count*/) { Refuse("Reverse"); }
  [[noreturn]] void Sort() { Refuse("Sort"); }
  // A comparison or a comparer: any callable.
  template <class Compare>
  [[noreturn]] void Sort(Compare /*compare*/) {
    Refuse("Sort");
  }
  template <class Compare>
  [[noreturn]] void Sort(int /*index*/, int /*count*/, Compare /*compare*/) {
    Refuse("Sort");
  }

  // The rest of the list, unchanged.
  int Count() const { return int(List::size()); }
  const T& operator[](int index) const { return List::at(size_t(index)); }
  using List::begin;
  using List::empty;
  using List::end;
  void Clear() { List::clear(); }
  // Removes the first item equal to item; false when there is none.
  bool Remove(const T& item) {
    auto found = std::find(begin(), end(), item);
    if (found == end()) return false;
    List::erase(found);
    return true;
  }
  // std::out_of_range outside 0..Count - 1.
  void RemoveAt(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("no queue item at that index");
    List::erase(begin() + index);
  }
  bool Contains(const T& item) const { return std::find(begin(), end(), item) != end(); }
  int IndexOf(const T& item) const {
    auto found = std::find(begin(), end(), item);
    return found == end() ? -1 : int(found - begin());
  }

 private:
  [[noreturn]] static void Refuse(const char* call) {
    throw std::logic_error(std::string(call) + " is not supported on a queue");
  }
};

}  // namespace util
