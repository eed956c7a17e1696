#pragma once
// Helpers on game objects and their components for the UI code: a guarded show/hide switch, list-based item
// pools, searches over an object's children, sizing of images to their sprites and a smooth fill.
//
// An item pool is a vector of weak handles owned by the caller (usually the component that shows the list). An
// item is free while its object is switched off; the pool keeps no other record and never destroys an item. An
// item destroyed by someone else reads as empty and is skipped. New items are made from a template key registered
// with the world, since objects are made by their builders and not copied.
#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {
class SpriteRenderer;
}

namespace util {

template <class T>
using Pool = std::vector<engine::Weak<T>>;

// Switches the target's object on or off. A missing or destroyed target is written to the error log and
// otherwise ignored, so a hide call never stops its caller.
void SetActive(engine::Component* target, bool value);
void SetActive(engine::GameObject* target, bool value);
// The same through a weak handle, which also catches a target freed in an earlier frame.
template <class T>
void SetActive(const engine::Weak<T>& target, bool value) {
  SetActive(target.Get(), value);
}
// The target object's own active flag; false (after an error entry) for a missing or destroyed target.
bool IsActive(engine::Component* target);
// Keeps the colour's red, green and blue.
void SetAlpha(engine::Graphic& graphic, float alpha);
// Moves the target's object under parent (null: the scene root), keeping its world placement.
void SetParent(engine::Component& target, engine::GameObject* parent);
// A number naming the object for tween ids; differs between live objects.
int GameObjectId(const engine::Object& target);
template <class T>
T& GetOrAddComponent(engine::GameObject& gameObject) {
  return gameObject.GetOrAdd<T>();
}

// Hands out the first free item, moved under parent (keeping its world placement) with local position zero and
// still switched off; the caller switches it on. When every item is in use, a new one is made from templateKey
// under parent, named name (the template key when empty), and appended; it starts switched on.
engine::GameObject& Obtain(Pool<engine::GameObject>& pool, std::string_view templateKey, engine::GameObject& parent,
                           std::string_view name);
// The same without resetting the local position, the new item named after the template.
engine::GameObject& Obtain(Pool<engine::GameObject>& pool, std::string_view templateKey, engine::GameObject& parent);
// A pool capped at max items that keeps the items most recently handed out at its end: the last free item is
// handed out (local position zero, scale one) and moved to the end; when all are in use and the pool is full (or
// max is below 2) the last item is handed out again, untouched.
engine::GameObject& Obtain(Pool<engine::GameObject>& pool, std::string_view templateKey, engine::GameObject& parent,
                           int max, std::string_view name);
// The same for pools of a component type: the new item's T joins the pool (the template must give it one).
template <class T>
T& Obtain(Pool<T>& pool, std::string_view templateKey, engine::GameObject& parent, std::string_view name = {});

// Switches every item off (first moving it under parent, when given).
template <class T>
void Free(Pool<T>& pool, engine::GameObject* parent = nullptr);
// Makes count switched-off items from templateKey under parent, named name when not empty, and appends them.
void Prepare(Pool<engine::GameObject>& pool, std::string_view templateKey, engine::GameObject& parent, int count,
             std::string_view name = {});
template <class T>
void Prepare(Pool<T>& pool, std::string_view templateKey, engine::GameObject& parent, int count,
             std::string_view name = {});

// Every descendant in depth-first pre-order, the object itself left out.
std::vector<engine::GameObject*> GetAllChildren(engine::GameObject& parent);
// The first object in pre-order, root included, whose name equals (or with contain, contains) name, ignoring case.
engine::GameObject* FindChildObject(engine::GameObject& root, std::string_view name, bool contain = false);
// Appends every such object, comparing case-sensitively.
void FindChildObjects(engine::GameObject& root, std::string_view name, std::vector<engine::GameObject*>& output,
                      bool contain = false);
template <class T>
T* FindComponentInParent(engine::GameObject& root) {
  return root.GetInParent<T>();
}
// The root's T, else the first in its subtrees in pre-order; inactive objects included.
template <class T>
T* FindComponentInChildren(engine::GameObject& root) {
  return root.GetInChildren<T>(true);
}
// The first T of every object in pre-order, root included, inactive objects included.
template <class T>
std::vector<T*> FindComponentsInChildren(engine::GameObject& root);
// Every T of every object, in pre-order.
template <class T>
std::vector<T*> FindAllComponentsInChildren(engine::GameObject& root) {
  std::vector<T*> all;
  root.GetAllInChildren(all, true);
  return all;
}
// Among FindComponentsInChildren, the first whose object's name equals (or contains) childName, ignoring case.
template <class T>
T* FindComponentInChildren(engine::GameObject& root, std::string_view childName, bool containChildName);
// The element at index of FindComponentsInChildren; null outside the list.
template <class T>
T* FindComponentInChildrenWithIndex(engine::GameObject& root, int index) {
  std::vector<T*> found = FindComponentsInChildren<T>(root);
  return index >= 0 && index < int(found.size()) ? found[size_t(index)] : nullptr;
}
// The first element whose object's name is exactly name.
template <class T>
T* Find(std::span<T* const> list, std::string_view name) {
  for (T* item : list)
    if (item && item->gameObject().Name() == name) return item;
  return nullptr;
}
// A copy ordered by object name; equal names keep their order.
template <class T>
std::vector<T*> SortByName(std::span<T* const> objects);

// The sprite's own size (units).
inline engine::Vec2 NativeSize(const engine::Sprite& sprite) { return sprite.size; }
// Sizes the image's rectangle to preferredHeight keeping the sprite's aspect, or to the native size when
// preferNative and the sprite is smaller; returns the size. Without a sprite: (height, height), unchanged.
engine::Vec2 SketchByHeight(engine::Image& image, float preferredHeight, bool preferNative);
engine::Vec2 SketchByWidth(engine::Image& image, float preferredWidth, bool preferNative);
// Fits the sprite into preferredSize keeping its aspect (never past native size with preferNative).
engine::Vec2 Sketch(engine::Image& image, engine::Vec2 preferredSize, bool preferNative);
// Native size clamped per axis to maxSize; maxSize without a sprite.
engine::Vec2 SetNativeSize(engine::Image& image, engine::Vec2 maxSize);
// Grows the rectangle along one axis to the sprite's aspect; a sliced image instead scales its borders so that a
// sprite larger than the rectangle still fits.
void PerfectRatio(engine::Image* image);
// Animates the fill amount to fill over |change| * durationFull seconds (at least durationMin when that is above
// 0), in unscaled time with the default ease, replacing any fill animation running on the image.
void FillSmooth(engine::Image& image, float fill, float durationFull, float durationMin);

// Renumbers the sorting orders densely in the order of their values: 5, 5, 9, 20 become 0, 0, 1, 2.
void ReorderSortingOfSpriteRenderers(std::span<engine::SpriteRenderer* const> items);

namespace detail {
bool NameMatches(std::string_view name, std::string_view wanted, bool contain, bool ignoreCase);
engine::GameObject& Make(std::string_view templateKey, engine::GameObject& parent);
void Reuse(engine::GameObject& item, engine::GameObject& parent, bool resetPosition);
void Walk(engine::GameObject& root, std::vector<engine::GameObject*>& out);
inline engine::GameObject& ObjectOf(engine::GameObject& object) { return object; }
inline engine::GameObject& ObjectOf(engine::Component& component) { return component.gameObject(); }
}  // namespace detail

template <class T>
T& Obtain(Pool<T>& pool, std::string_view templateKey, engine::GameObject& parent, std::string_view name) {
  for (auto& item : pool)
    if (T* p = item.Get(); p && !p->gameObject().ActiveSelf()) {
      detail::Reuse(p->gameObject(), parent, true);
      return *p;
    }
  engine::GameObject& made = detail::Make(templateKey, parent);
  if (!name.empty()) made.SetName(std::string(name));
  T* component = made.GetInChildren<T>(true);
  if (!component) throw std::logic_error("The template '" + std::string(templateKey) + "' has no such component");
  pool.push_back(component);
  return *component;
}

template <class T>
void Free(Pool<T>& pool, engine::GameObject* parent) {
  for (auto& item : pool)
    if (T* p = item.Get()) {
      if (parent) detail::ObjectOf(*p).SetParent(parent, true);
      detail::ObjectOf(*p).SetActive(false);
    }
}

template <class T>
void Prepare(Pool<T>& pool, std::string_view templateKey, engine::GameObject& parent, int count,
             std::string_view name) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject& made = detail::Make(templateKey, parent);
    made.SetActive(false);
    if (!name.empty()) made.SetName(std::string(name));
    if constexpr (std::is_same_v<T, engine::GameObject>)
      pool.push_back(&made);
    else
      pool.push_back(made.GetInChildren<T>(true));
  }
}

template <class T>
std::vector<T*> FindComponentsInChildren(engine::GameObject& root) {
  std::vector<engine::GameObject*> objects{&root};
  detail::Walk(root, objects);
  std::vector<T*> found;
  for (engine::GameObject* object : objects)
    if (T* p = object->Get<T>()) found.push_back(p);
  return found;
}

template <class T>
T* FindComponentInChildren(engine::GameObject& root, std::string_view childName, bool containChildName) {
  for (T* p : FindComponentsInChildren<T>(root))
    if (detail::NameMatches(p->gameObject().Name(), childName, containChildName, true)) return p;
  return nullptr;
}

template <class T>
std::vector<T*> SortByName(std::span<T* const> objects) {
  std::vector<T*> sorted(objects.begin(), objects.end());
  // Insertion sort keeps equal names in order.
  for (size_t i = 1; i < sorted.size(); ++i)
    for (size_t j = i; j > 0 && sorted[j]->gameObject().Name() < sorted[j - 1]->gameObject().Name(); --j)
      std::swap(sorted[j], sorted[j - 1]);
  return sorted;
}

}  // namespace util
