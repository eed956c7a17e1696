#include "content/kit/TextInput.h"

#include "content/kit/Skin.h"
#include "engine/ui/RectTransform.h"

namespace content::kit {

void TextInputView::LateUpdate() {
  engine::InputField* input = field.Get();
  engine::Text* text = label.Get();
  if (!input || !text) return;
  std::string shown = input->IsShowingPlaceholder() && !input->IsFocused() ? input->placeholder : input->Text();
  // The caret sits after the text: the field only ever types at its end from a tap, and a bar that is always
  // drawn keeps the text from shifting as it blinks.
  if (input->IsFocused()) shown += input->IsCaretVisible() ? "|" : " ";
  if (text->text != shown) text->text = std::move(shown);
  text->color = input->IsShowingPlaceholder() && !input->IsFocused() ? placeholderColor : textColor;
}

GameObject& TextInput(GameObject& parent, const TextInputOptions& options) {
  const Theme& theme = Skin::Current().theme();
  // A light field with a rim, so that it reads as a place to type rather than as a picture's well.
  GameObject& object = Node(parent, "TextInput", options.size);
  AddSprite(object, "list_row");
  auto& field = object.Add<engine::InputField>();
  field.placeholder = options.placeholder;
  field.characterLimit = options.characterLimit;
  Weak<engine::Text> text;
  GameObject& label = Label(object, {.text = options.placeholder,
                                     .size = theme.fonts.heading * 0.8f,
                                     .ink = Ink::Dark,
                                     .box = {options.size.x - 80, options.size.y - 20},
                                     .out = &text});
  label.SetName("Text");
  if (engine::Text* t = text.Get()) {
    t->horizontal = engine::HorizontalAlign::Left;
    t->richText = false;
    t->wrap = false;
  }
  auto& view = object.Add<TextInputView>();
  view.field = field;
  view.label = text;
  view.textColor = theme.ink;
  view.placeholderColor = theme.inkSoft;
  if (options.out) *options.out = field;
  return object;
}

Part TextInput(TextInputOptions options) {
  return [options = std::move(options)](GameObject& parent) { TextInput(parent, options); };
}

}  // namespace content::kit
