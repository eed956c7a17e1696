#pragma once
// What the widget kit draws with: the theme of the season, the font, and the UI system's sprites. Add it after the
// UI system, once its fonts and sprites are loaded: `runtime.AddSystem<content::kit::Skin>(ui, &ui.FindFont(...))`.
// Changing the theme affects widgets built afterwards; screens are rebuilt when the season changes.
#include <string_view>

#include "content/Theme.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"

namespace engine {
class Font;
class UiSystem;
}  // namespace engine

namespace content::kit {

class Skin final : public engine::System {
 public:
  // ui and font must outlive the skin; font may be null (labels are then laid out but not drawn).
  Skin(engine::UiSystem& ui, engine::Font* font, const Theme& theme = StandardTheme());

  const Theme& theme() const { return *_theme; }
  void SetTheme(const Theme& theme) { _theme = &theme; }
  engine::Font* font() const { return _font; }
  // The sprite under key; an invalid sprite (a plain rectangle) when it was never loaded, so that a missing
  // picture shows as a flat patch rather than failing the screen.
  engine::Sprite Sprite(std::string_view key) const;

  // The skin of the current runtime; it must have been added.
  static Skin& Current();

 private:
  engine::UiSystem& _ui;
  engine::Font* _font;
  const Theme* _theme;
};

}  // namespace content::kit
