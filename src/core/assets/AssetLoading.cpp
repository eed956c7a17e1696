/*
 * Looks pictures up in the UI system one frame after the request and hands them over by callback
 * or as a task result. The atlas path logs a missing key and ends quietly, while the loader path
 * throws to its awaiter. The loader adds a cache that lives in the scene singleton, so it is
 * reached through Instance() at each use.
 */
#include "core/assets/AssetLoading.h"

#include <stdexcept>

#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

const engine::Sprite* FindSprite(std::string_view key) {
  auto* ui = engine::Runtime::Current().FindSystem<engine::UiSystem>();
  return ui ? ui->FindSprite(key) : nullptr;
}

// The loading of one picture: found on the next frame, as an asset load would be.
engine::Task<engine::Sprite> LoadSprite(std::string key, engine::CancellationToken token) {
  co_await engine::NextFrame(engine::FramePhase::Update, token);
  const engine::Sprite* sprite = FindSprite(key);
  if (!sprite) throw std::runtime_error("No picture has the key '" + key + "'");
  co_return *sprite;
}

// The key and callback are taken by value because the coroutine outlives the call that started it.
engine::Task<> DeliverAtlas(std::string key, std::function<void(const engine::Sprite&)> onSucceeded,
                            engine::CancellationToken token) {
  co_await engine::NextFrame(engine::FramePhase::Update, token);
  const engine::Sprite* sprite = FindSprite(key);
  if (!sprite) {
    engine::LogError("Cannot find SpriteAtlas with key '{}'.", key);
    co_return;
  }
  if (onSucceeded) onSucceeded(*sprite);
}

}  // namespace

// With a start of 0 and a step of 0.2, progress receives 0.1 at once and 0.3 a frame later.
engine::Task<> AddressablesManager::UpdateCatalogsAsync(float progressStart, float progressStep,
                                                        std::function<void(float)> progress) {
  // The packed game has no remote catalogues: the check finds no update.
  progressStart += progressStep * 0.5f;
  if (progress) progress(progressStart);
  co_await engine::NextFrame();
  if (progress) progress(progressStart + progressStep);
}

void AddressablesManager::OnAtlasRequested(std::string key, std::function<void(const engine::Sprite&)> onSucceeded,
                                           const engine::CancellationToken& owner) {
  engine::Spawn(DeliverAtlas(std::move(key), std::move(onSucceeded), owner), owner);
}

void SpriteAssetsLoader::OnCreate() {
  SceneSingleton::OnCreate();
  _spriteAssetsDictionary.clear();
}

engine::Task<engine::Sprite> SpriteAssetsLoader::LoadAsset(std::string assetId,
                                                           engine::CancellationToken cancellationToken) {
  {
    // The block ends this reference and the iterator before the co_await, since neither may be
    // used once the loader has gone.
    auto& cache = Instance()._spriteAssetsDictionary;
    if (auto found = cache.find(assetId); found != cache.end()) co_return found->second;
  }
  // A throw here skips the caching, so a later request tries the key again. Overlapping requests
  // for one key each load it, and try_emplace keeps the first result.
  engine::Sprite sprite = co_await LoadSprite(assetId, cancellationToken);
  // Reached through Instance again: the loader may have gone with its scene while the picture loaded.
  Instance()._spriteAssetsDictionary.try_emplace(assetId, sprite);
  co_return sprite;
}

}  // namespace core
