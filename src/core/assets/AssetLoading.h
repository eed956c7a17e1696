#pragma once
// Helpers over the game's assets: pictures by key from the UI system's atlas, cached by a scene singleton, and
// the catalogue and atlas calls of the asset layer. Everything is packed with the game, so there are no remote
// catalogues to update; the calls keep their progress and failure contracts. Main thread only.
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>

#include "core/Singleton.h"
#include "engine/async/Task.h"
#include "engine/ui/Image.h"

namespace core {

struct AddressablesManager {
  // Reports progressStart + progressStep / 2 once the catalogue check is done, then progressStart +
  // progressStep * 1.5 when every update is in. Never fails: a failure is logged and the final value reported.
  static engine::Task<> UpdateCatalogsAsync(float progressStart, float progressStep,
                                            std::function<void(float)> progress);
  // Calls back on a later frame with the picture under key; a key that is not loaded logs
  // "Cannot find SpriteAtlas with key '<key>'." and never calls back. The call ends with owner.
  static void OnAtlasRequested(std::string key, std::function<void(const engine::Sprite&)> onSucceeded,
                               const engine::CancellationToken& owner = {});
  // The number of elements, counted by walking once.
  template <class C>
  static size_t Count(const C& collection) {
    size_t n = 0;
    for (auto it = std::begin(collection); it != std::end(collection); ++it) ++n;
    return n;
  }
};

// Pictures by key, loaded on a later frame and cached for the life of the loader's scene.
class SpriteAssetsLoader final : public SceneSingleton<SpriteAssetsLoader> {
 public:
  // The cached picture at once, else the one loaded on the next frame; fails with std::runtime_error for a key
  // that is not loaded (and caches nothing), and with TaskCanceled when the token is cancelled first.
  static engine::Task<engine::Sprite> LoadAsset(std::string assetId, engine::CancellationToken cancellationToken = {});
  size_t CachedCount() const { return _spriteAssetsDictionary.size(); }

 protected:
  void OnCreate() override;

 private:
  std::unordered_map<std::string, engine::Sprite> _spriteAssetsDictionary;
};

}  // namespace core
