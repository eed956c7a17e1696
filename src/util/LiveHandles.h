#pragma once
// Quiet setters through weak handles, for views that may outlive the objects they point at: each does nothing
// once the handle's object has gone. (util::SetActive, by contrast, logs a missing target.) A file brings them in
// with `using util::live::SetText;` and `using util::live::SetActive;`.
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace util::live {

// Writes the text only when it differs from what the label holds, so a countdown that sets it every frame copies
// nothing while it stays the same.
void SetText(const engine::Weak<engine::Text>& text, std::string_view value);
void SetActive(const engine::Weak<engine::GameObject>& object, bool active);
// Switches the button's own object.
void SetActive(const engine::Weak<engine::Button>& button, bool active);

}  // namespace util::live
