/*
 * Queues pointer, wheel, text and key events as they are pushed and delivers them in that order
 * during the EarlyUpdate phase. Each event is offered to the capture first, if one is set; what it
 * takes changes no pointer state and reaches no listener.
 */
#include "engine/input/Input.h"

namespace engine {

Input::Input() {
  _queue.reserve(64);
  _dispatching.reserve(64);
  _pointers.reserve(10);
}

void Input::PushPointer(int id, PointerPhase phase, Vec2 position) {
  Queued& q = _queue.emplace_back();
  q.kind = Kind::Pointer;
  q.pointer = {id, phase, position};
}

void Input::PushWheel(Vec2 delta, Vec2 position) {
  Queued& q = _queue.emplace_back();
  q.kind = Kind::Wheel;
  q.pointer = {0, PointerPhase::Move, position};
  q.wheelDelta = delta;
}

void Input::PushText(std::string_view utf8) {
  Queued& q = _queue.emplace_back();
  q.kind = Kind::Text;
  // The event holds an index into the separate text list, so the two lists must be swapped and
  // cleared together.
  q.textIndex = uint32_t(_texts.size());
  _texts.emplace_back(utf8);
}

void Input::PushKey(int32_t code, bool down, bool repeat) {
  Queued& q = _queue.emplace_back();
  q.kind = Kind::Key;
  q.key = {code, down, repeat};
}

// Finds the pointer's entry or adds one. Adding may move the others, so don't hold the reference
// across another call.
PointerState& Input::StateOf(int id) {
  for (auto& p : _pointers)
    if (p.id == id) return p;
  PointerState& state = _pointers.emplace_back();
  state.id = id;
  return state;
}

Vec2 Input::PointerPosition(int id) const {
  for (auto& p : _pointers)
    if (p.id == id) return p.position;
  // An id not seen yet gets the last position delivered from any pointer.
  return _lastPosition;
}

bool Input::IsPointerDown(int id) const {
  for (auto& p : _pointers)
    if (p.id == id) return p.down;
  return false;
}

bool Input::AnyPointerDown() const {
  for (auto& p : _pointers)
    if (p.down) return true;
  return false;
}

bool Input::IsPointerOverUI() const { return IsPointerOverUI(_lastPosition); }

bool Input::IsPointerOverUI(Vec2 position) const { return _overUI ? _overUI(position) : true; }

void Input::OnPhase(FramePhase phase) {
  if (phase == FramePhase::EarlyUpdate) Dispatch();
}

void Input::Dispatch() {
  // Swap out the queue so that events pushed by handlers wait for the next frame.
  std::swap(_queue, _dispatching);
  std::swap(_texts, _dispatchingTexts);
  for (const Queued& q : _dispatching) {
    switch (q.kind) {
      case Kind::Pointer: {
        // This break leaves the switch, so only the taken event is skipped.
        if (_capture && _capture->TakePointer(q.pointer)) break;
        PointerState& state = StateOf(q.pointer.id);
        // State is updated before the event is raised, so a handler that queries the pointer
        // already sees the new position and button state.
        state.position = q.pointer.position;
        if (q.pointer.phase == PointerPhase::Down) state.down = true;
        if (q.pointer.phase == PointerPhase::Up || q.pointer.phase == PointerPhase::Cancel) state.down = false;
        _lastPosition = q.pointer.position;
        pointer.Raise(q.pointer);
        break;
      }
      case Kind::Wheel:
        if (_capture && _capture->TakeWheel(q.wheelDelta, q.pointer.position)) break;
        wheel.Raise(q.wheelDelta, q.pointer.position);
        break;
      case Kind::Text:
        if (_capture && _capture->TakeText(_dispatchingTexts[q.textIndex])) break;
        text.Raise(_dispatchingTexts[q.textIndex]);
        break;
      case Kind::Key:
        if (_capture && _capture->TakeKey(q.key)) break;
        key.Raise(q.key);
        break;
    }
  }
  _dispatching.clear();
  _dispatchingTexts.clear();
}

}  // namespace engine
