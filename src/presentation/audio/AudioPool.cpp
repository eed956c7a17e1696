/*
 * Lends out objects that carry an audio source and takes them back for reuse. The manager maps a
 * name to a holder, making the holder on demand when the name is usable, and the holder keeps a
 * queue of idle copies. A copy leaves the queue when lent and is tracked again only once
 * ReturnObject brings it back, matched by its object name. Renaming a lent object therefore cuts
 * it off from its pool.
 */
#include "presentation/audio/AudioPool.h"

#include <algorithm>

#include "core/Live.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace presentation {

AudioPoolObjectHolder::AudioPoolObjectHolder(std::string templateName, engine::GameObject& parent, int poolSize)
    : _templateName(std::move(templateName)), _parentTransform(parent), _poolSize(std::max(poolSize, 1)) {}

engine::GameObject* AudioPoolObjectHolder::MakeCopy() {
  engine::World& world = engine::Runtime::Current().world();
  engine::GameObject* parent = core::LiveOrNull(_parentTransform);
  engine::GameObject* copy = nullptr;
  // A world template is preferred even for the default name; the plain object is only the
  // fallback. Any other name without a template yields null.
  if (world.HasTemplate(_templateName)) {
    copy = world.Instantiate(_templateName, parent);
  } else if (_templateName == AudioPoolManager::DefaultTemplate) {
    copy = &engine::GameObject::Create(_templateName, parent);
  }
  if (!copy) return nullptr;
  copy->SetName(_templateName);
  copy->GetOrAdd<engine::AudioSource>();
  copy->SetActive(false);
  return copy;
}

void AudioPoolObjectHolder::CreatePool() {
  for (int i = 0; i < _poolSize; ++i) {
    engine::GameObject* copy = MakeCopy();
    // Copies made before a failure stay queued, so the pool may hold fewer than _poolSize.
    if (!copy) return;
    _poolObjects.push_back(*copy);
  }
}

engine::GameObject* AudioPoolObjectHolder::GetObject(bool isActive) {
  while (!_poolObjects.empty() && !core::LiveOrNull(_poolObjects.front())) _poolObjects.pop_front();
  // Dead handles have just been dropped from the front only; those further back are dropped when
  // they get there. Past this block the front is live, either checked above or newly made.
  if (_poolObjects.empty()) {
    CreatePool();
    if (_poolObjects.empty()) {
      engine::LogError("The audio pool '{}' made no object", _templateName);
      return nullptr;
    }
  }
  engine::GameObject& object = *_poolObjects.front();
  _poolObjects.pop_front();
  object.SetActive(isActive);
  return &object;
}

void AudioPoolObjectHolder::ReturnObject(engine::GameObject& object) {
  object.SetActive(false);
  engine::Weak<engine::GameObject> handle(object);
  // An object returned twice must be queued once, or two callers would later be lent the same
  // source.
  if (std::find(_poolObjects.begin(), _poolObjects.end(), handle) == _poolObjects.end()) _poolObjects.push_back(handle);
}

void AudioPoolObjectHolder::CleanPool() {
  // Lent copies aren't in the queue, so they survive this.
  for (auto& handle : _poolObjects)
    if (engine::GameObject* object = core::LiveOrNull(handle)) engine::Destroy(*object);
  _poolObjects.clear();
}

void AudioPoolObjectCreator::Init(AudioPoolManager& manager) { manager.CreatePool(templateName, gameObject(), size); }

void AudioPoolManager::OnCreate() {
  PersistentSingleton::OnCreate();
  // Without this return a duplicate manager would build pools under an object that is going away.
  if (gameObject().IsDestroying()) return;  // a duplicate
  CreateDeclaredPools();
}

// Running this from both OnCreate and Start is harmless, since CreatePool ignores a name that
// already has a pool.
void AudioPoolManager::CreateDeclaredPools() {
  for (engine::GameObject* child : gameObject().Children())
    if (child->ActiveSelf())
      if (auto* creator = child->Get<AudioPoolObjectCreator>(); creator && creator->Enabled()) creator->Init(*this);
}

AudioPoolObjectHolder* AudioPoolManager::Find(std::string_view name) {
  for (auto& pool : _pools)
    if (pool->TemplateName() == name) return pool.get();
  return nullptr;
}

void AudioPoolManager::CreatePool(std::string templateName, engine::GameObject& parent, int poolSize) {
  if (templateName.empty()) templateName = DefaultTemplate;
  // The first declaration of a name wins, and a later one changes neither its parent nor its size.
  if (Find(templateName)) return;
  _pools.push_back(std::make_unique<AudioPoolObjectHolder>(std::move(templateName), parent, poolSize));
  _pools.back()->CreatePool();
}

engine::GameObject* AudioPoolManager::GetObject(std::string_view name, bool isActive) {
  if (name.empty()) name = DefaultTemplate;
  AudioPoolObjectHolder* pool = Find(name);
  if (!pool) {
    // Checking before creating keeps a mistyped name from leaving an empty pool in the list.
    bool known = name == DefaultTemplate || engine::Runtime::Current().world().HasTemplate(name);
    if (!known) {
      engine::LogError("There is no audio pool '{}'", name);
      return nullptr;
    }
    CreatePool(std::string(name), gameObject(), DefaultPoolSize);
    // CreatePool lists the holder before making copies, so this finds it even if no copy could be
    // made.
    pool = Find(name);
  }
  return pool->GetObject(isActive);
}

void AudioPoolManager::ReturnObject(engine::GameObject& object) {
  if (AudioPoolObjectHolder* pool = Find(object.Name())) {
    pool->ReturnObject(object);
    return;
  }
  object.SetActive(false);
}

}  // namespace presentation
