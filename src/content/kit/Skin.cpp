/*
 * Hands out the UI system's sprites by key, as copies rather than pointers, and fetches the skin
 * itself from the current runtime.
 */
#include "content/kit/Skin.h"

#include "engine/ui/UiSystem.h"

namespace content::kit {

Skin::Skin(engine::UiSystem& ui, engine::Font* font, const Theme& theme) : _ui(ui), _font(font), _theme(&theme) {}

engine::Sprite Skin::Sprite(std::string_view key) const {
  const engine::Sprite* sprite = _ui.FindSprite(key);
  return sprite ? *sprite : engine::Sprite{};
}

Skin& Skin::Current() { return engine::Runtime::Current().Get<Skin>(); }

}  // namespace content::kit
