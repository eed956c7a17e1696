#pragma once
// Ready-made objects carrying an audio source, so that no source is made while sounds play. One pool per template
// name; every copy keeps its template's name while it is out, which is how it finds its pool again.
//
// A copy is made from the world's template of that name. The default pool, "AudioSource", needs no template: its
// copies are plain objects with an AudioSource. Main thread only.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/GameObject.h"

namespace presentation {

class AudioPoolManager;

// One pool: idle copies of one template, first in first out.
class AudioPoolObjectHolder {
 public:
  // Copies go under parent; poolSize below 1 counts as 1, so a pool can always grow.
  AudioPoolObjectHolder(std::string templateName, engine::GameObject& parent, int poolSize);

  // Makes poolSize more idle copies.
  void CreatePool();
  // The front idle copy, set active or not; when none is idle the pool first grows by its size. Null only when
  // the template makes no object (logged).
  engine::GameObject* GetObject(bool isActive);
  // Deactivates the object (silencing its source) and queues it at the back; it keeps its parent.
  void ReturnObject(engine::GameObject& object);
  // Destroys every idle copy.
  void CleanPool();

  const std::string& TemplateName() const { return _templateName; }
  int PoolSize() const { return _poolSize; }
  size_t IdleCount() const { return _poolObjects.size(); }

 private:
  engine::GameObject* MakeCopy();
  std::string _templateName;
  engine::Weak<engine::GameObject> _parentTransform;
  int _poolSize;
  std::deque<engine::Weak<engine::GameObject>> _poolObjects;
};

// Declares a pool when the pool manager is made: place it on a child of the manager's object.
class AudioPoolObjectCreator : public engine::Component {
 public:
  std::string templateName = "AudioSource";
  int size = 8;
  virtual void Init(AudioPoolManager& manager);
};

class AudioPoolManager final : public core::PersistentSingleton<AudioPoolManager> {
 public:
  static constexpr std::string_view DefaultTemplate = "AudioSource";
  static constexpr int DefaultPoolSize = 8;

  // Makes the pool of templateName unless one exists; its copies go under parent.
  void CreatePool(std::string templateName, engine::GameObject& parent, int poolSize);
  // An object of the pool of that name, set active or not. An empty name means the default pool. A name without a
  // pool gets one of DefaultPoolSize copies when it is the default or a world template; otherwise the error is
  // logged and the answer is null.
  engine::GameObject* GetObject(std::string_view name, bool isActive);
  // Puts the object back into the pool of its name; an object of no pool is only deactivated.
  void ReturnObject(engine::GameObject& object);
  AudioPoolObjectHolder* Find(std::string_view name);

 protected:
  // Pools declared by creator children: those present when the manager is made, and, for a tree built in code
  // after it, those present at its first frame.
  void OnCreate() override;
  void Start() override { CreateDeclaredPools(); }

 private:
  void CreateDeclaredPools();
  std::vector<std::unique_ptr<AudioPoolObjectHolder>> _pools;
};

}  // namespace presentation
