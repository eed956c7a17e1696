/*
 * Edits a single line of UTF-8 text while focused. Activate subscribes to the input system's text,
 * key and pointer events, and Deactivate drops those subscriptions and raises endEdit. Typed and
 * pasted text both pass through Insert, which filters it, respects characterLimit and raises
 * valueChanged. The caret counts characters (code points), not bytes, so every edit converts it
 * with ByteOffset before touching the string. LateUpdate copies the result to the label.
 */
#include "engine/ui/InputField.h"

#include <SDL_keycode.h>

#include <cmath>

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CountCharacters(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// The byte offset of character index in s (its size when index is past the end).
size_t ByteOffset(std::string_view s, size_t index) {
  // The index drops only on lead bytes, so the result never falls inside a character: in "aé" (3
  // bytes), index 1 gives byte 1 and index 2 gives 3, the size.
  size_t i = 0;
  for (; i < s.size(); ++i)
    if (!IsContinuation(s[i]) && index-- == 0) return i;
  return s.size();
}

// s without control characters (line breaks, tabs, escapes) and cut to at most room characters.
std::string Clean(std::string_view s, size_t room) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) continue;
    if (!IsContinuation(s[i])) {
      // Tested only at the start of a character, so the last one that fits keeps its continuation
      // bytes.
      if (characters == room) break;
      ++characters;
    }
    out += s[i];
  }
  return out;
}

}  // namespace

size_t InputField::Length() const { return CountCharacters(_text); }

void InputField::SetTextWithoutNotify(std::string_view text) {
  _text = Clean(text, characterLimit ? characterLimit : size_t(-1));
  _caret = Length();
}

void InputField::SetText(std::string_view text) {
  std::string before = _text;
  SetTextWithoutNotify(text);
  // Compared after cleaning, so text that differs only in stripped or cut characters raises
  // nothing, though the caret still moves to the end.
  if (_text != before) valueChanged.Raise(_text);
}

void InputField::SetCaretIndex(size_t index) {
  _caret = std::min(index, Length());
  RestartBlink();
}

void InputField::Activate() {
  if (_focused) return;
  _focused = true;
  _caret = Length();
  RestartBlink();
  if (Input* input = Runtime::Current().FindSystem<Input>()) {
    _textInput = input->text.Subscribe([this](std::string_view utf8) { OnTextInput(utf8); });
    _keyInput = input->key.Subscribe([this](const KeyInput& key) { OnKey(key.key, key.down); });
    _pointerInput = input->pointer.Subscribe([this](const PointerInput& pointer) {
      auto* rect = gameObject().Get<RectTransform>();
      if (pointer.phase == PointerPhase::Down && rect && !rect->ContainsScreenPoint(pointer.position)) Deactivate();
    });
  }
}

void InputField::Deactivate() {
  if (!_focused) return;
  // Cleared before endEdit is raised, so a handler that calls Deactivate again returns at once.
  _focused = false;
  _textInput.Reset();
  _keyInput.Reset();
  _pointerInput.Reset();
  endEdit.Raise(_text);
}

bool InputField::IsCaretVisible() const {
  if (!_focused) return false;
  if (caretBlinkInterval <= 0) return true;
  // With an interval of 0.5 the period is 1: shown from 0 to 0.5, hidden from 0.5 to 1.
  return std::fmod(_blinkTime, 2 * caretBlinkInterval) < caretBlinkInterval;
}

bool InputField::Insert(std::string_view utf8) {
  size_t length = Length();
  // Text already over the limit gets room 0 rather than an unsigned wrap. With limit 10 and length
  // 8, pasting "abc" inserts "ab".
  size_t room = characterLimit == 0 ? size_t(-1) : (characterLimit > length ? characterLimit - length : 0);
  std::string piece = Clean(utf8, room);
  if (piece.empty()) return false;
  _text.insert(ByteOffset(_text, _caret), piece);
  _caret += CountCharacters(piece);
  RestartBlink();
  valueChanged.Raise(_text);
  return true;
}

void InputField::OnTextInput(std::string_view utf8) {
  if (_focused) Insert(utf8);
}

void InputField::OnKey(int32_t key, bool down) {
  // Recorded before the early return below, which would otherwise swallow the key's release.
  if (key == SDLK_LCTRL) _leftControl = down;
  if (key == SDLK_RCTRL) _rightControl = down;
  if (!_focused || !down) return;
  size_t length = Length();
  switch (key) {
    case SDLK_BACKSPACE:
    case SDLK_DELETE: {
      // Both keys erase character at - 1. In "abc" with the caret at 1, backspace removes "a" and
      // delete removes "b".
      size_t at = key == SDLK_BACKSPACE ? _caret : _caret + 1;
      if (at == 0 || at > length) return;
      size_t from = ByteOffset(_text, at - 1);
      _text.erase(from, ByteOffset(_text, at) - from);
      _caret = at - 1;
      RestartBlink();
      valueChanged.Raise(_text);
      return;
    }
    case SDLK_LEFT:
      SetCaretIndex(_caret > 0 ? _caret - 1 : 0);
      return;
    case SDLK_RIGHT:
      SetCaretIndex(_caret + 1);
      return;
    case SDLK_HOME:
      SetCaretIndex(0);
      return;
    case SDLK_END:
      SetCaretIndex(length);
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
      Deactivate();
      return;
    case SDLK_v:
      if ((_leftControl || _rightControl) && clipboard) Insert(clipboard());
      return;
    default:
      return;
  }
}

void InputField::Update() {
  if (_focused) _blinkTime += Time().unscaledDeltaTime;
}

void InputField::LateUpdate() {
  // Assigned only on a difference, so an unchanged label is not written every frame.
  if (engine::Text* view = label.Get(); view && view->text != DisplayText()) view->text = DisplayText();
}

void InputField::OnDisable() {
  Deactivate();
  _leftControl = _rightControl = false;
}

}  // namespace engine
