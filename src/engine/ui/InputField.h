#pragma once
// A single-line text input. While focused it takes typed text and editing keys (from the Input system's text and
// key events): text goes in at the caret, Backspace and Delete remove a character, the arrows, Home and End move
// the caret, Ctrl+V pastes what the clipboard callback returns, and Enter (or Escape) ends editing. Line breaks
// and other control characters never enter the text. Lengths and the caret count characters (UTF-8 code points).
// A click on the field focuses it; while focused it listens to the runtime's Input system, when there is one, and
// a press anywhere outside its rectangle ends editing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Text;

class InputField : public Component, public PointerClickHandler {
 public:
  // The label that shows DisplayText, kept current each frame; empty: none.
  Weak<engine::Text> label;
  // Shown while the text is empty.
  std::string placeholder;
  // The most characters the text may hold; 0: no limit. Typed or pasted text is cut to fit.
  size_t characterLimit = 0;
  // Seconds per caret blink phase (on, then off); 0: always on.
  float caretBlinkInterval = 0.5f;
  // What Ctrl+V inserts: the system clipboard's text, supplied by the app. Without it Ctrl+V does nothing.
  std::function<std::string()> clipboard;

  const std::string& Text() const { return _text; }
  // Replaces the text (cut to the limit) and puts the caret at its end. Raises valueChanged when it changed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  size_t Length() const;
  // Characters before the caret.
  size_t CaretIndex() const { return _caret; }
  void SetCaretIndex(size_t index);

  bool IsFocused() const { return _focused; }
  // Starts editing (a tap on the field); the caret goes to the end.
  void Activate();
  // Ends editing and raises endEdit with the text; nothing when not focused.
  void Deactivate();

  bool IsShowingPlaceholder() const { return _text.empty(); }
  // What the field draws: the text, or the placeholder.
  const std::string& DisplayText() const { return _text.empty() ? placeholder : _text; }
  // Whether the caret is drawn this frame: focused and in the on phase of its blink.
  bool IsCaretVisible() const;

  // Typed text (UTF-8), from the Input system. Ignored unless focused.
  void OnTextInput(std::string_view utf8);
  // A key of the platform's key codes, pressed (down) or released. Ignored unless focused, except that the
  // state of the Ctrl keys is always followed.
  void OnKey(int32_t key, bool down);

  void OnPointerClick(const PointerEventData&) override { Activate(); }

  Event<std::string_view> valueChanged;
  Event<std::string_view> endEdit;

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Inserts at the caret what fits of utf8, without control characters; true when anything went in.
  bool Insert(std::string_view utf8);
  void RestartBlink() { _blinkTime = 0; }

  std::string _text;
  size_t _caret = 0;  // in characters
  float _blinkTime = 0;
  bool _focused = false;
  bool _leftControl = false, _rightControl = false;
  Subscription _textInput, _keyInput, _pointerInput;
};

}  // namespace engine
