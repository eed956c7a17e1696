/*
 * Implements the helpers on objects, pools, searches and images. The pool functions treat a
 * switched-off object as free, so the caller's switching is what takes an item and gives it back.
 * New items come from detail::Make and reused ones pass through detail::Reuse. The image functions
 * work out a size from the sprite and apply it through Resize, while FillSmooth runs a tween found
 * again by the image's id.
 */
#include "util/ComponentHelpers.h"

#include <cmath>
#include <exception>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

namespace util {

using engine::GameObject;
using engine::Vec2;

namespace {
// Tells a null target from one that is being destroyed, and names the calling helper in the log
// entry.
bool Usable(const engine::Object* target, const char* call) {
  if (target && !target->IsDestroying()) return true;
  engine::LogError("{}: the target is {}", call, target ? "destroyed" : "missing");
  return false;
}
}  // namespace

void SetActive(engine::Component* target, bool value) {
  if (!Usable(target, "SetActive")) return;
  SetActive(&target->gameObject(), value);
}

void SetActive(GameObject* target, bool value) {
  if (!Usable(target, "SetActive")) return;
  // Failures derived from std::exception end here as a log entry; anything else thrown still
  // reaches the caller.
  try {
    target->SetActive(value);
  } catch (const std::exception& failure) {
    engine::LogError("SetActive on '{}' failed: {}", target->Name(), failure.what());
  }
}

bool IsActive(engine::Component* target) {
  if (!Usable(target, "IsActive")) return false;
  return target->gameObject().ActiveSelf();
}

void SetAlpha(engine::Graphic& graphic, float alpha) { graphic.color = graphic.color.WithAlpha(alpha); }

void SetParent(engine::Component& target, GameObject* parent) { target.gameObject().SetParent(parent, true); }

int GameObjectId(const engine::Object& target) {
  engine::ObjectId id = target.Id();
  // Puts the generation above the low 20 bits: generation 1 with index 5 gives 1048576 ^ 5 =
  // 1048581. A slot used again under a new generation thus gets another number.
  return int((id.generation << 20) ^ id.index);
}

namespace detail {

// With contain, an empty wanted matches every name. Case is folded byte by byte on copies, so the
// names themselves stay as they are.
bool NameMatches(std::string_view name, std::string_view wanted, bool contain, bool ignoreCase) {
  if (!ignoreCase) return contain ? name.find(wanted) != std::string_view::npos : name == wanted;
  auto lower = [](std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  std::string a = lower(name), b = lower(wanted);
  return contain ? a.find(b) != std::string::npos : a == b;
}

GameObject& Make(std::string_view templateKey, GameObject& parent) {
  GameObject* made = engine::Runtime::Current().world().Instantiate(templateKey, &parent);
  if (!made) throw std::logic_error("No template has the key '" + std::string(templateKey) + "'");
  made->transform().SetLocalPosition({0, 0, 0});
  return *made;
}

void Reuse(GameObject& item, GameObject& parent, bool resetPosition) {
  item.SetParent(&parent, true);
  if (resetPosition) item.transform().SetLocalPosition({0, 0, 0});
}

// Leaves root itself out, so a caller that wants it puts it into out beforehand. Each child goes
// in ahead of its own subtree.
void Walk(GameObject& root, std::vector<GameObject*>& out) {
  for (GameObject* child : root.Children()) {
    out.push_back(child);
    Walk(*child, out);
  }
}

}  // namespace detail

// The item stays free until the caller switches it on, so a second call before that hands out the
// same one. The name is given to new items only; a reused one keeps its own.
GameObject& Obtain(Pool<GameObject>& pool, std::string_view templateKey, GameObject& parent, std::string_view name) {
  for (auto& item : pool)
    if (GameObject* p = item.Get(); p && !p->ActiveSelf()) {
      detail::Reuse(*p, parent, true);
      return *p;
    }
  GameObject& made = detail::Make(templateKey, parent);
  if (!name.empty()) made.SetName(std::string(name));
  pool.push_back(&made);
  return made;
}

GameObject& Obtain(Pool<GameObject>& pool, std::string_view templateKey, GameObject& parent) {
  for (auto& item : pool)
    if (GameObject* p = item.Get(); p && !p->ActiveSelf()) {
      detail::Reuse(*p, parent, false);
      return *p;
    }
  GameObject& made = detail::Make(templateKey, parent);
  pool.push_back(&made);
  return made;
}

GameObject& Obtain(Pool<GameObject>& pool, std::string_view templateKey, GameObject& parent, int max,
                   std::string_view name) {
  auto toEnd = [&](size_t index) -> GameObject& {
    // Copies the handle before the erase, which shifts or removes the element it came from.
    engine::Weak<GameObject> item = pool[index];
    pool.erase(pool.begin() + std::ptrdiff_t(index));
    pool.push_back(item);
    return *item;
  };
  // Searches from the back: with a and b free in [a, b, c], b is handed out and the pool becomes
  // [a, c, b].
  for (size_t i = pool.size(); i > 0; --i)
    if (GameObject* p = pool[i - 1].Get(); p && !p->ActiveSelf()) {
      detail::Reuse(*p, parent, true);
      p->transform().SetLocalScale(1.0f);
      return toEnd(i - 1);
    }
  // With max 3 and [a, b, c] all in use, c is handed out again. A pool whose last handle is empty
  // has nothing to repeat, so a new item is made.
  if (!pool.empty() && pool.back() && (max < 2 || int(pool.size()) >= max)) return toEnd(pool.size() - 1);
  GameObject& made = detail::Make(templateKey, parent);
  made.transform().SetLocalScale(1.0f);
  if (!name.empty()) made.SetName(std::string(name));
  pool.push_back(&made);
  return made;
}

void Prepare(Pool<GameObject>& pool, std::string_view templateKey, GameObject& parent, int count,
             std::string_view name) {
  // The explicit template argument picks the template; a plain call would prefer this very
  // overload and recurse without end.
  Prepare<GameObject>(pool, templateKey, parent, count, name);
}

std::vector<GameObject*> GetAllChildren(GameObject& parent) {
  std::vector<GameObject*> all;
  detail::Walk(parent, all);
  return all;
}

namespace {
GameObject* FindFirst(GameObject& object, std::string_view name, bool contain) {
  if (detail::NameMatches(object.Name(), name, contain, true)) return &object;
  for (GameObject* child : object.Children())
    if (GameObject* found = FindFirst(*child, name, contain)) return found;
  return nullptr;
}
void FindEvery(GameObject& object, std::string_view name, std::vector<GameObject*>& output, bool contain) {
  if (detail::NameMatches(object.Name(), name, contain, false)) output.push_back(&object);
  for (GameObject* child : object.Children()) FindEvery(*child, name, output, contain);
}
}  // namespace

GameObject* FindChildObject(GameObject& root, std::string_view name, bool contain) {
  return FindFirst(root, name, contain);
}

void FindChildObjects(GameObject& root, std::string_view name, std::vector<GameObject*>& output, bool contain) {
  FindEvery(root, name, output, contain);
}

namespace {
Vec2 Resize(engine::Image& image, Vec2 size) {
  image.rectTransform().SetSize(size);
  return size;
}
}  // namespace

Vec2 SketchByHeight(engine::Image& image, float preferredHeight, bool preferNative) {
  if (!image.sprite.IsValid()) return {preferredHeight, preferredHeight};
  Vec2 native = NativeSize(image.sprite);
  if (preferNative && native.y < preferredHeight) return Resize(image, native);
  // A 200 x 100 sprite at height 50 becomes 100 x 50; at height 200 it becomes 400 x 200, or stays
  // 200 x 100 with preferNative.
  return Resize(image, {native.x * preferredHeight / native.y, preferredHeight});
}

Vec2 SketchByWidth(engine::Image& image, float preferredWidth, bool preferNative) {
  if (!image.sprite.IsValid()) return {preferredWidth, preferredWidth};
  Vec2 native = NativeSize(image.sprite);
  if (preferNative && native.x < preferredWidth) return Resize(image, native);
  return Resize(image, {preferredWidth, preferredWidth / native.x * native.y});
}

Vec2 Sketch(engine::Image& image, Vec2 preferredSize, bool preferNative) {
  if (!image.sprite.IsValid()) return preferredSize;
  Vec2 native = NativeSize(image.sprite);
  // The smaller ratio keeps both sides inside: 200 x 100 into 300 x 300 gives min(1.5, 3) = 1.5,
  // so 300 x 150.
  float scale = std::min(preferredSize.x / native.x, preferredSize.y / native.y);
  if (preferNative && scale > 1) return Resize(image, native);
  return Resize(image, native * scale);
}

Vec2 SetNativeSize(engine::Image& image, Vec2 maxSize) {
  if (!image.sprite.IsValid()) return Resize(image, maxSize);
  Vec2 native = NativeSize(image.sprite);
  // Each axis is cut on its own, so the aspect can change: 200 x 100 with a maximum of 150 x 150
  // becomes 150 x 100.
  return Resize(image, {std::min(maxSize.x, native.x), std::min(maxSize.y, native.y)});
}

void PerfectRatio(engine::Image* image) {
  if (!image || !image->sprite.IsValid()) return;
  Vec2 native = NativeSize(image->sprite);
  Vec2 size = image->rectTransform().Size();
  if (image->type == engine::ImageType::Sliced) {
    // A sprite taller (or wider) than the rectangle draws its borders smaller by the same factor.
    float factor = 1;
    // Height decides first, and width counts only when the sprite is not taller than the
    // rectangle. A sprite 100 tall in a rectangle 50 tall gives factor 2 and a border scale of
    // 0.5.
    if (size.y > 0 && native.y > size.y)
      factor = native.y / size.y;
    else if (size.x > 0 && native.x > size.x)
      factor = native.x / size.x;
    image->borderScale = 1 / factor;
    return;
  }
  // An empty side would make the ratios below meaningless or divide by zero.
  if (size.x <= 0 || size.y <= 0) return;
  float spriteRatio = native.x / native.y, rectRatio = size.x / size.y;
  // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1, so the width grows to 200;
  // a 100 x 200 sprite makes the height grow instead.
  if (spriteRatio > rectRatio)
    Resize(*image, {native.x * size.y / native.y, size.y});
  else if (spriteRatio < rectRatio)
    Resize(*image, {size.x, native.y * size.x / native.x});
}

void FillSmooth(engine::Image& image, float fill, float durationFull, float durationMin) {
  if (durationFull <= 0 || image.fillAmount == fill) return;
  int id = GameObjectId(image);
  // Stops the earlier fill first, since two tweens would both write the fill amount.
  engine::Tweens().KillId(id);
  // From 0.25 to 0.75 with durationFull 2 takes 1 s; a durationMin of 1.5 raises that to 1.5 s.
  float duration = std::fabs(image.fillAmount - fill) * durationFull;
  if (durationMin > 0 && duration < durationMin) duration = durationMin;
  engine::Weak<engine::Image> weak(image);
  engine::TweenFloat(image.fillAmount, fill, duration, [weak](float value) { weak->fillAmount = value; })
      .SetTarget(image)
      .SetId(id)
      .SetUnscaled()
      .OnComplete([weak, fill] {
        if (weak) weak->fillAmount = fill;
      });
}

void ReorderSortingOfSpriteRenderers(std::span<engine::SpriteRenderer* const> items) {
  struct Entry {
    engine::SpriteRenderer* renderer;
    int order;
  };
  std::vector<Entry> entries;
  entries.reserve(items.size());
  // Reads every order before any is rewritten; the renderers must not be null.
  for (engine::SpriteRenderer* renderer : items) entries.push_back({renderer, renderer->SortingOrder()});
  // An insertion sort with a strict comparison, so renderers of equal order keep their given
  // sequence.
  for (size_t i = 1; i < entries.size(); ++i)
    for (size_t j = i; j > 0 && entries[j].order < entries[j - 1].order; --j) std::swap(entries[j], entries[j - 1]);
  int n = -1, last = -1;
  for (const Entry& entry : entries) {
    // Only a larger value moves the number on, so equal orders go on sharing one.
    if (entry.order > last) {
      last = entry.order;
      ++n;
    }
    entry.renderer->SetSortingOrder(n);
  }
}

}  // namespace util
