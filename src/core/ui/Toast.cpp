/*
 * Shows toasts from per-kind pools of idle views. Show starts a task that waits a frame on a
 * kind's first use, takes a live idle view or instantiates one, and hands it to Init with an end
 * callback. Finishing runs that callback, which puts the view back in its pool through ReturnPool.
 */
#include "core/ui/Toast.h"

#include <stdexcept>

#include "core/Live.h"
#include "engine/async/Scheduler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace core {

// Both kinds share one template, yet their views are pooled apart.
std::string_view ToastTemplateKey(ToastVisualType /*type*/) { return "toast_text"; }

void Toast::Init(std::string_view message, ToastVisualType type, engine::GameObject& position,
                 std::function<void(Toast&)> onEnd) {
  if (auto* group = gameObject().Get<engine::CanvasGroup>()) group->alpha = 1;
  gameObject().SetParent(&position);
  transform().SetPosition(position.transform().Position());
  gameObject().SetActive(true);
  gameObject().SetAsLastSibling();
  _onEnd = std::move(onEnd);
  _type = type;
  if (auto* text = displayText.Get()) text->text = std::string(message);
}

void Toast::Finishing() {
  // The callback files the view by its VisualType, so _type must still be the kind it was shown
  // as.
  if (_onEnd) _onEnd(*this);
  gameObject().SetActive(false);
}

ToastManager::Queue* ToastManager::Find(ToastVisualType type) {
  for (auto& queue : _queues)
    if (queue.type == type) return &queue;
  return nullptr;
}

Toast* ToastManager::MakeView(ToastVisualType type) {
  engine::GameObject* object = engine::Runtime::Current().world().Instantiate(ToastTemplateKey(type), &gameObject());
  if (!object) return nullptr;
  object->SetActive(false);  // Init activates it, which starts its animation
  Toast* toast = object->Get<Toast>();
  if (!toast) {
    // Removes the instance before throwing, so a bad template leaves no stray object behind.
    engine::Destroy(*object);
    throw std::runtime_error("the toast template has no Toast on its root");
  }
  return toast;
}

engine::Task<> ToastManager::ShowAsync(engine::Weak<ToastManager> self, std::string message, ToastVisualType type) {
  if (!self->Find(type)) {
    co_await engine::NextFrame(engine::FramePhase::Update, self->DestroyToken());  // the template's load
    if (!engine::Runtime::Current().world().HasTemplate(ToastTemplateKey(type)))
      throw std::runtime_error("no toast template '" + std::string(ToastTemplateKey(type)) + "'");
    // Looked up again because another toast of this kind may have added the queue during the wait.
    // A missing template throws before this, so the next call retries.
    if (!self->Find(type)) self->_queues.push_back({type, {}});
  }
  ToastManager& manager = *self;
  // push_back on _queues can move its elements, so this reference is taken after the last wait and
  // used without suspending.
  Queue& queue = *manager.Find(type);
  Toast* view = nullptr;
  while (!view && !queue.idle.empty()) {
    view = queue.idle.front().Get();
    queue.idle.pop_front();
    // Pooled handles are weak; a view destroyed while idle is dropped and the next one tried.
    if (!IsLive(view)) view = nullptr;
  }
  if (!view) view = manager.MakeView(type);
  if (!view) co_return;
  engine::Weak<engine::GameObject> position =
      type == ToastVisualType::Text ? manager.textPosition : manager.questCompletePosition;
  engine::GameObject& at = LiveOrNull(position) ? *position : manager.gameObject();
  // The callback holds the manager weakly, so a toast that outlives it skips the return.
  view->Init(message, type, at, [self](Toast& toast) {
    if (auto* owner = self.Get()) owner->ReturnPool(toast);
  });
}

void ToastManager::Show(std::string message) {
  // Drops the oldest message at 32, so the log cannot grow when nobody takes it.
  if (_shown.size() == 32) _shown.erase(_shown.begin());
  _shown.push_back(message);
  Run(ShowAsync(*this, std::move(message), ToastVisualType::Text));
}

void ToastManager::ShowQuestCompleted(std::string message) {
  Run(ShowAsync(*this, std::move(message), ToastVisualType::QuestComplete));
}

void ToastManager::ReturnPool(Toast& toast) {
  Queue* queue = Find(toast.VisualType());
  if (!queue) return;
  engine::Weak<Toast> handle(toast);
  for (auto& idle : queue->idle)
    if (idle == handle) return;
  queue->idle.push_back(handle);
}

size_t ToastManager::IdleCount(ToastVisualType type) const {
  for (auto& queue : _queues)
    if (queue.type == type) return queue.idle.size();
  return 0;
}

}  // namespace core
