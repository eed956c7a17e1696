/*
 * Each setter resolves its weak handle once per call and works through that one pointer; the
 * button overload reaches the active flag through the button's game object.
 */
#include "util/LiveHandles.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace util::live {

void SetText(const engine::Weak<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.Get(); t && t->text != value) t->text = value;
}

void SetActive(const engine::Weak<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetActive(const engine::Weak<engine::Button>& button, bool active) {
  if (engine::Button* b = button.Get()) b->gameObject().SetActive(active);
}

}  // namespace util::live
