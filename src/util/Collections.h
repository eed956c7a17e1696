#pragma once
// Small operations on vectors, spans and maps that the game repeats everywhere. "The default value" below is T{}.
// The random draws go through the runtime's sources (see Utilities).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "util/Enums.h"
#include "util/Utilities.h"

namespace util {

// The first element that passes, else the default value.
template <class T, class Predicate>
T First(std::span<const T> list, Predicate predicate) {
  for (const T& item : list)
    if (predicate(item)) return item;
  return T{};
}
template <class T, class Predicate>
T First(const std::vector<T>& list, Predicate predicate) {
  return First(std::span<const T>(list), predicate);
}

// The index of the first element that passes, else -1.
template <class T, class Predicate>
int FirstIndex(const std::vector<T>& list, Predicate predicate) {
  for (size_t i = 0; i < list.size(); ++i)
    if (predicate(list[i])) return int(i);
  return -1;
}

// The element at index; an index equal to the count appends one default element first. A larger one throws
// std::out_of_range after appending.
template <class T>
T& GetSafe(std::vector<T>& list, int index) {
  if (index >= int(list.size())) list.emplace_back();
  return list.at(size_t(index));
}

// A copy in which element i stands at (i + n) mod length; n must not be negative.
template <class T>
std::vector<T> Shift(std::span<const T> items, int n) {
  if (n < 0) throw std::out_of_range("Shift by a negative count");
  std::vector<T> shifted(items.size());
  for (size_t i = 0; i < items.size(); ++i) shifted[(i + size_t(n)) % items.size()] = items[i];
  return shifted;
}
template <class T>
std::vector<T> Shift(const std::vector<T>& items, int n) {
  return Shift(std::span<const T>(items), n);
}

// How many elements pass.
template <class T, class Predicate>
int Count(std::span<const T> list, Predicate predicate) {
  int count = 0;
  for (const T& item : list) count += predicate(item) ? 1 : 0;
  return count;
}
template <class T, class Predicate>
int Count(const std::vector<T>& list, Predicate predicate) {
  return Count(std::span<const T>(list), predicate);
}

// A random index in [0, count) from the collection source; 0 for an empty list.
template <class T>
int RandomIndex(std::span<const T> list) {
  return Shared().CollectionRandom().Range(0, int(list.size()));
}
template <class T>
int RandomIndex(const std::vector<T>& list) {
  return RandomIndex(std::span<const T>(list));
}
// A random element; an empty list throws std::out_of_range.
template <class T>
const T& RandomElement(const std::vector<T>& list) {
  return list.at(size_t(RandomIndex(list)));
}

// On a list whose elements fail the predicate up to some index and pass from there on, and are in ascending
// order, the first passing element; the default value when none passes.
template <class T, class Predicate>
T BinarySearch(const std::vector<T>& list, Predicate predicate) {
  int lo = 0, hi = int(list.size()) - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    if (predicate(list[size_t(mid)])) {
      if (mid == 0 || !predicate(list[size_t(mid - 1)])) return list[size_t(mid)];
      hi = mid - 1;
    } else if (list[size_t(hi)] < list[size_t(mid)]) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return T{};
}

// A new list with the same elements in the same order.
template <class T>
std::vector<T> Copy(const std::vector<T>& source) {
  std::vector<T> copy;
  copy.reserve(source.size());
  copy.insert(copy.end(), source.begin(), source.end());
  return copy;
}
// Appends every element of source to to, in order, and returns to.
template <class T>
std::vector<T>& Copy(std::vector<T>& to, const std::vector<T>& source) {
  to.insert(to.end(), source.begin(), source.end());
  return to;
}

// Removes and returns the last element; the default value when empty.
template <class T>
T Deque(std::vector<T>& list) {
  if (list.empty()) return T{};
  T last = std::move(list.back());
  list.pop_back();
  return last;
}
// Removes and returns the first element; the default value when empty.
template <class T>
T Pop(std::vector<T>& list) {
  if (list.empty()) return T{};
  T first = std::move(list.front());
  list.erase(list.begin());
  return first;
}
// The first element, not removed; the default value when empty.
template <class T>
T Peek(const std::vector<T>& list) {
  return list.empty() ? T{} : list.front();
}

// Moves the element at oldIndex so that it lands in front of what stood at newIndex before the move (at the end
// for newIndex equal to the count). Indexes outside the list throw std::out_of_range.
template <class T>
void Move(std::vector<T>& list, int oldIndex, int newIndex) {
  if (oldIndex < 0 || oldIndex >= int(list.size()) || newIndex < 0 || newIndex > int(list.size()))
    throw std::out_of_range("Move index outside the list");
  T item = std::move(list[size_t(oldIndex)]);
  list.erase(list.begin() + oldIndex);
  int at = oldIndex < newIndex ? newIndex - 1 : newIndex;
  list.insert(list.begin() + at, std::move(item));
}
// The same for the first element equal to item; nothing when there is none.
template <class T>
void MoveItem(std::vector<T>& list, const T& item, int newIndex) {
  auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) Move(list, int(found - list.begin()), newIndex);
}

// Whether the bit numbered by the low five bits of layer is set in layerMask.
inline bool Contains(int layerMask, int layer) { return (uint32_t(layerMask) >> (uint32_t(layer) & 31u)) & 1u; }

// Shuffles in place with random: while n > 1, swap the elements at Range(0, n) and n - 1.
template <class T>
void Shuffle(std::span<T> items, engine::Random& random) {
  for (size_t n = items.size(); n > 1;) {
    size_t k = size_t(random.Range(0, int(n)));
    --n;
    std::swap(items[k], items[n]);
  }
}
// With the shared list source.
template <class T>
void Shuffle(std::vector<T>& list) {
  Shuffle(std::span<T>(list), Shared().ListRandom());
}
// Reseeds the shared list source with seed first, so later unseeded shuffles go on from it.
template <class T>
void Shuffle(std::vector<T>& list, int seed) {
  Shared().ReseedList(uint64_t(uint32_t(seed)));
  Shuffle(list);
}
// With a fresh source of its own; the shared one is left alone.
template <class T, size_t N>
void Shuffle(std::array<T, N>& items) {
  engine::Random random = Shared().FreshRandom();
  Shuffle(std::span<T>(items), random);
}

// An element at the engine's random index; an empty list throws std::out_of_range.
template <class T>
const T& GetRandomFromList(const std::vector<T>& list) {
  if (list.empty()) throw std::out_of_range("Random element of an empty list");
  return list[size_t(EngineRandom().Range(0, int(list.size())))];
}

// A declared value from the shared enumeration source (the same sequence in every run).
template <NamedEnum T>
T RandomEnumValue() {
  return RandomEnumValue<T>(Shared().EnumRandom());
}
// A declared value from a fresh source.
template <NamedEnum T>
T GetRandomEnumValue() {
  engine::Random random = Shared().FreshRandom();
  return RandomEnumValue<T>(random);
}

// The value under key, else fallback. Map is any map with find.
template <class Map, class Key, class Value>
typename Map::mapped_type GetOrDefault(const Map& map, const Key& key, const Value& fallback) {
  auto found = map.find(key);
  return found == map.end() ? typename Map::mapped_type(fallback) : found->second;
}
// Removes key when present, then adds it with value.
template <class Map, class Key, class Value>
void Replace(Map& map, const Key& key, Value&& value) {
  map.erase(key);
  map.emplace(key, std::forward<Value>(value));
}

}  // namespace util
