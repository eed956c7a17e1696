#pragma once
// Fonts by key, all rasterising into one atlas. A later font under the same key hides the earlier one.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

class FontSet {
 public:
  // The atlas must outlive the set.
  explicit FontSet(Atlas& atlas) : _atlas(atlas) {}

  // From files; throws when a file cannot be read or is not a font.
  Font& Load(std::string key, const std::string& regularPath, const std::string& boldPath = {}) {
    return Keep(std::move(key), std::make_unique<Font>(_atlas, regularPath, boldPath));
  }
  // From file bytes; bold may be empty.
  Font& Add(std::string key, std::vector<uint8_t> regular, std::vector<uint8_t> bold = {}) {
    auto font = std::make_unique<Font>(_atlas, std::move(regular), std::move(bold), key);
    return Keep(std::move(key), std::move(font));
  }
  template <class Visit>
  void ForEach(Visit visit) {
    for (auto& [key, font] : _fonts) visit(*font);
  }
  Font* Find(std::string_view key) const {
    for (auto it = _fonts.rbegin(); it != _fonts.rend(); ++it)
      if (it->first == key) return it->second.get();
    return nullptr;
  }

 private:
  Font& Keep(std::string key, std::unique_ptr<Font> font) {
    Font& ref = *font;
    _fonts.emplace_back(std::move(key), std::move(font));
    return ref;
  }

  Atlas& _atlas;
  std::vector<std::pair<std::string, std::unique_ptr<Font>>> _fonts;
};

}  // namespace engine
