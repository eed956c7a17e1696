#pragma once
// The kit's text box: a recessed well holding one line of typed text, left-aligned, with a blinking caret while
// it is being edited and a soft placeholder while it is empty. A tap on it starts editing. What is typed is shown
// as plain text, never as markup.
#include <string>

#include "content/kit/Kit.h"
#include "engine/ui/InputField.h"

namespace content::kit {

// Draws a field's text, placeholder and caret into its label each frame.
class TextInputView final : public engine::Component {
 public:
  Weak<engine::InputField> field;
  Weak<engine::Text> label;
  engine::Color textColor, placeholderColor;

 protected:
  void LateUpdate() override;
};

struct TextInputOptions {
  std::string placeholder{};
  Vec2 size{700, 130};
  size_t characterLimit = 24;
  Weak<engine::InputField>* out = nullptr;
};
GameObject& TextInput(GameObject& parent, const TextInputOptions& options);
Part TextInput(TextInputOptions options);

}  // namespace content::kit
