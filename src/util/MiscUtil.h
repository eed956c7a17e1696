#pragma once
// Assorted helpers: scattered points in a disc, a smooth curve through control points, mesh merging, image border
// fixes, point and tree tests, and list-style operations on vectors and maps that hand back new vectors. The
// random draws use the runtime's own source. Equality is the element type's operator==.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "util/Bounds.h"
#include "util/Utilities.h"

namespace engine {
class GameObject;
class Image;
struct Material;
}  // namespace engine

namespace util {

// count points in the disc of radius around the origin. Each point is drawn until it lies at least minDistance
// from those before it, at most safeLoops + 1 times; points that never manage it are added unchecked at the end,
// so there are always count points (none for count <= 0).
std::vector<engine::Vec2> GenerateRandomPositions(int count, float radius, float minDistance, int safeLoops);
// Points along the Bezier curve with the given control points: their number times smoothness (at least 1,
// rounded half to even), from the first control point to the last.
std::vector<engine::Vec3> MakeSmoothCurve(std::span<const engine::Vec3> arrayToCurve, float smoothness);
// Merges the meshes of the objects' mesh renderers, each placed by its world transform, into one mesh drawn with
// material on combined (made at the scene root when null). The originals are switched off, or destroyed.
void CombineMeshes(std::span<engine::GameObject* const> meshObjects, std::shared_ptr<engine::Material> material,
                   engine::GameObject*& combined, bool destroyOriginal);
// A sliced image narrower (or lower) than its sprite draws its borders smaller by that factor, else at scale 1;
// each change is logged. Other images are left alone. The object forms apply it to the first image of every
// object in each subtree.
void PerfectRatioImagesByWidth(engine::Image* image);
void PerfectRatioImageByHeight(engine::Image* image);
void PerfectRatioImagesByWidth(std::span<engine::GameObject* const> objects);
void PerfectRatioImagesByHeight(std::span<engine::GameObject* const> objects);

// Inside the box's x and y range, edges included; z is not looked at.
inline bool InsideBounds(engine::Vec2 position, const Bounds& bounds) {
  engine::Vec3 lo = bounds.Min(), hi = bounds.Max();
  return position.x >= lo.x && position.x <= hi.x && position.y >= lo.y && position.y <= hi.y;
}
inline engine::Vec3 ToVector3(glm::ivec3 value) { return engine::Vec3(value); }
inline engine::Vec2 ToVector3(glm::ivec2 value) { return engine::Vec2(value); }
// Sorts by ascending distance to position (an exchange sort; ties keep no particular order).
void SortByDistanceToPosition(std::vector<engine::Vec3>& positions, engine::Vec3 position);
// Whether parent is an ancestor of item at any depth; an object is not its own child.
bool IsChildOfParent(const engine::GameObject& item, const engine::GameObject* parent);

template <class T>
std::vector<T> ToList(std::span<const T> array) {
  return std::vector<T>(array.begin(), array.end());
}
template <class T>
bool Contain(std::span<const T> array, const T& value) {
  return std::find(array.begin(), array.end(), value) != array.end();
}
template <class T, class Match>
bool Exists(std::span<const T> array, Match match) {
  return std::any_of(array.begin(), array.end(), match);
}
// The first (or last) element that matches, else the default value.
template <class T, class Match>
T Find(std::span<const T> array, Match match) {
  for (const T& item : array)
    if (match(item)) return item;
  return T{};
}
template <class T, class Match>
T FindLast(std::span<const T> array, Match match) {
  for (size_t i = array.size(); i > 0; --i)
    if (match(array[i - 1])) return array[i - 1];
  return T{};
}
template <class T, class Match>
std::vector<T> FindAll(std::span<const T> array, Match match) {
  std::vector<T> found;
  for (const T& item : array)
    if (match(item)) found.push_back(item);
  return found;
}
template <class T>
int IndexOf(std::span<const T> array, const T& value) {
  auto found = std::find(array.begin(), array.end(), value);
  return found == array.end() ? -1 : int(found - array.begin());
}
template <class T, class Match>
int FindIndex(std::span<const T> array, Match match) {
  auto found = std::find_if(array.begin(), array.end(), match);
  return found == array.end() ? -1 : int(found - array.begin());
}
// output = array followed by value (or by array2).
template <class T>
void Add(std::span<const T> array, const T& value, std::vector<T>& output) {
  std::vector<T> result(array.begin(), array.end());
  result.push_back(value);
  output = std::move(result);
}
template <class T>
void AddRange(std::span<const T> array1, std::span<const T> array2, std::vector<T>& output) {
  std::vector<T> result(array1.begin(), array1.end());
  result.insert(result.end(), array2.begin(), array2.end());
  output = std::move(result);
}
// output = array without every element equal to value (or matching).
template <class T, class Match>
void RemoveAll(std::span<const T> array, Match match, std::vector<T>& output) {
  std::vector<T> result;
  for (const T& item : array)
    if (!match(item)) result.push_back(item);
  output = std::move(result);
}
template <class T>
void Remove(std::span<const T> array, const T& value, std::vector<T>& output) {
  RemoveAll(array, [&](const T& item) { return item == value; }, output);
}
// output = array without the element at index; an index outside throws std::out_of_range, output untouched.
template <class T>
void RemoveAt(std::span<const T> array, int index, std::vector<T>& output) {
  if (index < 0 || index >= int(array.size())) throw std::out_of_range("RemoveAt index outside the array");
  std::vector<T> result(array.begin(), array.begin() + index);
  result.insert(result.end(), array.begin() + index + 1, array.end());
  output = std::move(result);
}

// Removes every null entry in place.
template <class T>
std::vector<T*>& RemoveNull(std::vector<T*>& list) {
  std::erase(list, nullptr);
  return list;
}
// Removes repeated values so that each keeps its last occurrence: 1, 2, 1, 3, 1 becomes 2, 3, 1.
template <class T>
void RemoveDuplicated(std::vector<T>& list) {
  std::set<T> seen;
  std::vector<T> repeats;
  for (const T& item : list)
    if (!seen.insert(item).second) repeats.push_back(item);
  for (const T& repeat : repeats) list.erase(std::find(list.begin(), list.end(), repeat));
}
// Exchanges two elements; nothing for equal indexes or ones outside the list.
template <class T>
void Swap(std::vector<T>& list, int index1, int index2) {
  int count = int(list.size());
  if (index1 == index2 || index1 < 0 || index2 < 0 || index1 >= count || index2 >= count) return;
  std::swap(list[size_t(index1)], list[size_t(index2)]);
}
template <class V>
bool ContainsKey(const std::vector<std::pair<int, V>>& list, int key) {
  return std::any_of(list.begin(), list.end(), [&](const auto& pair) { return pair.first == key; });
}
// Removes the last pair with key (only that one).
template <class V>
void Remove(std::vector<std::pair<int, V>>& list, int key) {
  for (size_t i = list.size(); i > 0; --i)
    if (list[i - 1].first == key) {
      list.erase(list.begin() + std::ptrdiff_t(i - 1));
      return;
    }
}

// Adds every count of counts to source, creating missing keys. Map is any map from key to a number.
template <class Map>
void Add(Map& source, const Map& counts) {
  for (const auto& [key, count] : counts) source[key] += count;
}
// Subtracts every count of counts from the keys source has, then removes every key at 0 or below.
template <class Map>
void MinusAndRemove(Map& source, const Map& counts) {
  for (const auto& [key, count] : counts)
    if (auto found = source.find(key); found != source.end()) found->second -= count;
  for (auto at = source.begin(); at != source.end();) at = at->second <= 0 ? source.erase(at) : std::next(at);
}
template <class Map, class Key, class Value>
void AddOrSet(Map& source, const Key& key, Value&& value) {
  source[key] = std::forward<Value>(value);
}
template <class Map>
void Remove(Map& source, const std::vector<typename Map::key_type>& keys) {
  for (const auto& key : keys) source.erase(key);
}
template <class Map>
std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> ToKeyValuePairs(const Map& source) {
  return {source.begin(), source.end()};
}
// A key drawn with the engine's random source; an empty map throws std::out_of_range.
template <class Map>
typename Map::key_type RandomKey(const Map& source) {
  if (source.empty()) throw std::out_of_range("RandomKey of an empty map");
  auto at = source.begin();
  std::advance(at, EngineRandom().Range(0, int(source.size())));
  return at->first;
}
// A random key among those whose value is below minValue; the default key when none is.
template <class Map>
typename Map::key_type RandomKey(const Map& source, const typename Map::mapped_type& minValue) {
  std::vector<typename Map::key_type> keys;
  for (const auto& [key, value] : source)
    if (value < minValue) keys.push_back(key);
  if (keys.empty()) return {};
  return keys[size_t(EngineRandom().Range(0, int(keys.size())))];
}
// A random key among those holding the smallest value; an empty map throws std::out_of_range.
template <class Map>
typename Map::key_type RandomKeyHasLowestValue(const Map& source) {
  if (source.empty()) throw std::out_of_range("RandomKeyHasLowestValue of an empty map");
  auto lowest = source.begin()->second;
  for (const auto& entry : source)
    if (entry.second < lowest) lowest = entry.second;
  std::vector<typename Map::key_type> keys;
  for (const auto& [key, value] : source)
    if (!(value < lowest) && !(lowest < value)) keys.push_back(key);
  return keys[size_t(EngineRandom().Range(0, int(keys.size())))];
}

// Calls the action when there is one.
inline void Raise(const std::function<void()>& action) {
  if (action) action();
}
template <class T>
void Raise(const std::function<void(T)>& action, T value) {
  if (action) action(std::move(value));
}
// An independent copy: records are values here, so copying is a deep copy.
template <class T>
  requires std::copy_constructible<T>
T Clone(const T& source) {
  return T(source);
}

}  // namespace util
